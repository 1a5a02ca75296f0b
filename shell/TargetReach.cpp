#include "shell/TargetReach.h"

namespace gw {

std::u16string CannotTypeIntoText(std::u16string_view title) {
    return u"Glyphwell cannot type into " + std::u16string(title) + u": it runs as administrator.";
}

TargetWatch::Typing TargetWatch::OnTyping(std::uintptr_t window) {
    if (window != window_) {
        window_ = window;
        reach_ = window != 0 ? port_.ReachOf(window) : TargetReach::kReported;
    }
    Typing typing{reach_, {}};
    if (reach_ == TargetReach::kUnreachable && told_.insert(window).second)
        typing.tip = CannotTypeIntoText(port_.TitleOf(window));
    return typing;
}

bool TargetWatch::Paused(std::uintptr_t focus) {
    if (focus == 0)
        return false;
    if (focus != focus_ || !passwordKnown_) {
        focus_ = focus;
        passwordKnown_ = true;
        password_ = port_.IsPasswordField(focus);
    }
    return password_;
}

} // namespace gw
