#pragma once
// The system's window events (focus, foreground, the caret's place and showing) as a second
// source of the frame's target tracking and caret steps, beside the hook library's records.
// They reach the programs no hook copy is loaded into: elevated and sandboxed programs, and
// those of the other bitness. This is what an event calls for, which changes the hook's records
// told already, which thread's caret is watched, and in what order the caret of a window
// without a system caret is asked for.
#include "keyboard/KeyboardModel.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace gw {

// Event and object numbers (Win32 values).
namespace winevent {
inline constexpr std::uint32_t kSystemForeground = 0x0003; // EVENT_SYSTEM_FOREGROUND
inline constexpr std::uint32_t kObjectShow = 0x8002;       // EVENT_OBJECT_SHOW
inline constexpr std::uint32_t kObjectFocus = 0x8005;      // EVENT_OBJECT_FOCUS
inline constexpr std::uint32_t kObjectLocationChange = 0x800B;
inline constexpr std::int32_t kCaretObject = -8; // OBJID_CARET
} // namespace winevent

// The events wait this long before the frame handles them: the hook's records of the same
// change are handed out first (after their own shorter rest), and a program given the focus has
// made its caret by then (the focus event comes before the control's WM_SETFOCUS).
constexpr unsigned kWindowEventRestMs = 10;

struct WindowEvent {
    std::uint32_t event = 0;
    std::uintptr_t window = 0;
    std::int32_t object = 0;
    std::uint32_t thread = 0; // the thread it came from
    bool operator==(const WindowEvent&) const = default;
};

// What the events gathered since the frame last handled them come to. Only the last focus or
// foreground change and the last caret change count: each step reads the state as it is then.
class WindowEventQueue {
public:
    // An event from the system's callback, which must do little: false for events of no use
    // here (dropped) and for those that join events already waiting; true when this one is the
    // first to wait, so the frame is to be woken.
    bool Add(const WindowEvent& event);

    struct Pending {
        std::optional<WindowEvent> focus; // focus or foreground
        std::optional<WindowEvent> caret; // caret shown or moved
    };
    // The events waiting, and none wait any more.
    Pending Take();

private:
    Pending pending_;
};

enum class WindowEventStep {
    kNone,
    kTrack,    // TrackForegroundWindow, then the caret step with the caret asked for
    kCaretStep // the caret step with the caret asked for
};

// What the frame tracked last, from the hook's records or from these events.
struct TrackedTarget {
    std::uintptr_t targetWindow = 0;
    std::uintptr_t focusedWindow = 0;
};

// Whether a window belongs to the keyboard's own process (a call to the system).
using OwnProcessCheck = std::function<bool(std::uintptr_t window)>;

// The step an event calls for. Nothing for a change the tracking holds already: a foreground
// window that is the target, a focus on the focused window (the hook's record of the same
// change was handed out first, or an earlier event told it); nor for the keyboard's own windows,
// which is asked only of the changes left. A caret hidden changes nothing, as a hook record
// without a caret.
WindowEventStep PlanWindowEvent(const WindowEvent& event, const TrackedTarget& tracked,
                                const OwnProcessCheck& ownProcess);

// Which thread's caret the events are watched for: the focused thread's, while "FollowCaret" is
// on (nothing else uses the caret) and no hook record has come from the focused window (the hook
// copy there tells the caret with its records). Each operation returns the thread to watch from
// now on when that changed (0: none). The watch is kept to the one thread: the caret's events
// come for every key typed, and the place changes of every window come with them.
class CaretWatch {
public:
    std::optional<std::uint32_t> SetEnabled(bool followCaret);
    std::optional<std::uint32_t> FocusTracked(std::uintptr_t focus, std::uint32_t thread);
    // Each hook record, before the frame acts on it; cheap, as it runs for every key.
    std::optional<std::uint32_t> HookRecord(std::uintptr_t window);

private:
    std::optional<std::uint32_t> Update();

    bool enabled_ = false;
    std::uintptr_t focus_ = 0;
    std::uint32_t thread_ = 0;
    std::uintptr_t hookWindow_ = 0; // of the last hook record
    bool hookTellsFocus_ = false;
    std::uint32_t watched_ = 0;
};

// A caret found: its top-left in client coordinates of its window, and that client area's
// top-left on the screen.
struct CaretAt {
    Point client;
    Point clientOrigin;
    bool operator==(const CaretAt&) const = default;
};

class CaretLookupPort {
public:
    virtual ~CaretLookupPort() = default;
    // The system caret of the focused window's thread (its GUI thread information).
    virtual std::optional<CaretAt> SystemCaret() = 0;
    // The focused window's accessible caret object.
    virtual std::optional<CaretAt> AccessibleCaret() = 0;
    // The text pattern of the focused element (UI Automation).
    virtual std::optional<CaretAt> TextPatternCaret() = 0;
};

// Asks for the caret of the focused window in that order, each only when the ones before found
// none: the accessible object is a call into the other program, and UI Automation wakes a
// browser's whole accessibility tree. The system caret is asked every time; the other two no
// more for a window where both found nothing, until the focus changes.
class CaretLookup {
public:
    std::optional<CaretAt> Find(CaretLookupPort& port);
    void FocusChanged() { accessibleFound_ = true; }

private:
    bool accessibleFound_ = true; // false: both found nothing for the focused window
};

} // namespace gw
