#include "shell/WindowEvents.h"

namespace gw {

namespace {

bool IsFocusEvent(std::uint32_t event) {
    return event == winevent::kSystemForeground || event == winevent::kObjectFocus;
}

bool IsCaretEvent(const WindowEvent& event) {
    return (event.event == winevent::kObjectShow ||
            event.event == winevent::kObjectLocationChange) &&
           event.object == winevent::kCaretObject;
}

} // namespace

bool WindowEventQueue::Add(const WindowEvent& event) {
    const bool waiting = pending_.focus || pending_.caret;
    if (IsFocusEvent(event.event) && event.window != 0)
        pending_.focus = event;
    else if (IsCaretEvent(event))
        pending_.caret = event;
    else
        return false;
    return !waiting;
}

WindowEventQueue::Pending WindowEventQueue::Take() {
    Pending taken = pending_;
    pending_ = {};
    return taken;
}

WindowEventStep PlanWindowEvent(const WindowEvent& event, const TrackedTarget& tracked,
                                const OwnProcessCheck& ownProcess) {
    WindowEventStep step = WindowEventStep::kNone;
    if (event.window == 0)
        return step;
    if (event.event == winevent::kSystemForeground) {
        if (event.window != tracked.targetWindow)
            step = WindowEventStep::kTrack;
    } else if (event.event == winevent::kObjectFocus) {
        if (event.window != tracked.focusedWindow)
            step = WindowEventStep::kTrack;
    } else if (IsCaretEvent(event)) {
        step = WindowEventStep::kCaretStep;
    }
    return step != WindowEventStep::kNone && ownProcess(event.window) ? WindowEventStep::kNone
                                                                      : step;
}

std::optional<std::uint32_t> CaretWatch::SetEnabled(bool followCaret) {
    enabled_ = followCaret;
    return Update();
}

std::optional<std::uint32_t> CaretWatch::FocusTracked(std::uintptr_t focus, std::uint32_t thread) {
    if (focus == focus_ && thread == thread_)
        return std::nullopt;
    focus_ = focus;
    thread_ = thread;
    // The hook record that led to this tracking came from the window now focused.
    hookTellsFocus_ = focus != 0 && focus == hookWindow_;
    return Update();
}

std::optional<std::uint32_t> CaretWatch::HookRecord(std::uintptr_t window) {
    hookWindow_ = window;
    if (hookTellsFocus_ || window != focus_ || focus_ == 0)
        return std::nullopt;
    hookTellsFocus_ = true;
    return Update();
}

std::optional<std::uint32_t> CaretWatch::Update() {
    const std::uint32_t wanted = enabled_ && focus_ != 0 && !hookTellsFocus_ ? thread_ : 0;
    if (wanted == watched_)
        return std::nullopt;
    watched_ = wanted;
    return wanted;
}

std::optional<CaretAt> CaretLookup::Find(CaretLookupPort& port) {
    if (std::optional<CaretAt> caret = port.SystemCaret())
        return caret;
    if (!accessibleFound_)
        return std::nullopt;
    if (std::optional<CaretAt> caret = port.AccessibleCaret())
        return caret;
    if (std::optional<CaretAt> caret = port.TextPatternCaret())
        return caret;
    accessibleFound_ = false;
    return std::nullopt;
}

} // namespace gw
