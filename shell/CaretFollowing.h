#pragma once
// The main frame's handling of the hook events from other programs: which steps an event
// calls for (tracking the foreground window, minimizing, the click and caret steps), and caret
// following, which keeps the keyboard window just below the focused program's caret, centred
// on it, from when "FollowCaret" is switched on or the user docks the window there. Rectangles
// are screen pixels with right and bottom exclusive.
#include "keyboard/KeyboardModel.h"
#include "shell/DialogGeometry.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace gw {

// What the last typed character is, for whether the window may move sideways after it.
enum class CharacterClass { kLetterOrDigit, kSpaceOrPunctuation, kOther };
using CharacterClassifier = std::function<CharacterClass(char16_t)>;

// The steps one hook event calls for; the frame takes them in this order.
struct HookEventSteps {
    bool trackForeground = false; // TrackForegroundWindow, only if the event's window still exists
    bool minimize = false;        // WM_SYSCOMMAND SC_MINIMIZE to the frame
    bool clickStep = false;       // the click's own part; its closing caret step is caretStep
    bool caretStep = false;
    bool operator==(const HookEventSteps&) const = default;
};

// A WM_SETCURSOR record is a click only with a button going down (the mouse message in its
// lParam's high word): a pen passing over a window, or a program updating its cursor, moves no
// caret and leaves what was typed next to it.
constexpr bool SetCursorIsClick(std::uint32_t lParam) {
    const std::uint32_t mouseMessage = lParam >> 16;
    return mouseMessage == 0x0201 || mouseMessage == 0x0204 || mouseMessage == 0x0207;
}

// How far below the caret the window's top goes, and how close to that place the window must
// be dropped for following to engage. Pixels at 96 DPI, scaled by the screen's.
constexpr int kBelowCaret = 20;
constexpr int kDockDistance = 50;

// Looking again for the foreground window when a tracking found none: there is none for a
// moment while the system hands the foreground from one program to another. The frame looks by
// a timer, kForegroundLookMs apart and kForegroundLooks times at most, and a tracking asked for
// meanwhile joins the looks under way instead of starting its own: the user-interface thread
// never waits, so a burst of events while no window has the foreground cannot stall the keyboard.
constexpr unsigned kForegroundLookMs = 5;
constexpr int kForegroundLooks = 10;

class ForegroundLooks {
public:
    // A tracking found no foreground window: true when the timer is to start (no looks under
    // way yet).
    bool Start() {
        if (left_ > 0)
            return false;
        left_ = kForegroundLooks;
        return true;
    }
    // The timer fired and found a foreground window or not: true when the timer is to stop.
    bool Looked(bool found) {
        if (found || --left_ <= 0)
            left_ = 0;
        return left_ == 0;
    }
    // A tracking found a foreground window by itself: true when looks were under way and their
    // timer is to stop.
    bool Found() {
        const bool underWay = left_ > 0;
        left_ = 0;
        return underWay;
    }

private:
    int left_ = 0;
};

class CaretFollowing {
public:
    // Plans one event by its message number (Win32 values). WM_CHAR records its wParam as the
    // last typed character and plans nothing. On WM_KEYUP with following on and a key that
    // gives a character, the last typed character decides this event's caret step: none typed
    // plans nothing; otherwise classify (called only then) sets whether the window may move
    // sideways, and the character is forgotten. Every other event's caret step may move the
    // window sideways.
    HookEventSteps PlanEvent(std::uint32_t message, std::uint32_t wParam, bool followCaret,
                             bool keyGivesCharacter, const CharacterClassifier& classify);

    // False for an event's caret point that tells of no caret (both coordinates 0 or less).
    static bool CarriesCaret(Point eventPoint) { return eventPoint.x > 0 || eventPoint.y > 0; }

    // The caret step of the event planned last. eventPoint is the event's caret in client
    // coordinates of its window (both 0 or less: no caret, nothing changes), clientOrigin that
    // client area's top-left on the screen. Records caretPosition; while following is engaged
    // and the window not minimized, returns where to move the keyboard window (window) so that
    // it sits below the caret inside the work area horizontally, or ends following when that
    // would pass the bottom of the work area. Such a move is following's own: the frame keeps
    // it from docking and from being remembered as the window's place.
    std::optional<PixelRect> CaretStep(Point eventPoint, Point clientOrigin, bool followCaret,
                                       bool minimized, const PixelRect& window,
                                       const PixelRect& work);

    // After a move of the keyboard window that is not minimized: following engages when the
    // window sits just below the last caret, centred on it, and ends otherwise.
    void Dock(const PixelRect& window, bool followCaret);

    // "FollowCaret" switched (or on at start). On, following engages at once: the next caret
    // reported moves the window, with no need to drop it under a caret first. Off, following
    // ends; true when the caret step had moved the window away from its docked place, to which
    // it should now go back.
    bool Switch(bool followCaret);

    // Where an engaged window goes at the end of a resize by the border, if it has such a place.
    std::optional<Point> PlaceAfterResize() const;

    std::uint32_t lastTypedChar = 0; // 0 = none
    bool followEngaged = false;
    Point caretPosition;  // screen
    Point followPosition; // where an engaged window returns after a resize; (0, 0) = none
    DisplayScale scale;   // of the monitor the keyboard is on

private:
    bool wordBreak_ = false;
    bool moveSideways_ = true;
    // The caret step moved the window, and no other move has placed it since.
    bool leftDock_ = false;
};

} // namespace gw
