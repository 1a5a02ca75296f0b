#pragma once
// How the keyboard's typing reaches the window it types into, learnt once per window, the tip
// for a window it cannot type into, given once per such window, and whether the focus is in a
// password field, where typing is not watched.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace gw {

enum class TargetReach {
    kReported,    // the input arrives and a copy of the hook library there records it
    kSilent,      // the input arrives and nothing records it (a console, a sandboxed app, the
                  // other bitness)
    kUnreachable, // the system drops synthesized input to it: it runs at a higher integrity
                  // level (as administrator)
};

// What the keyboard learns of a target window's program.
class TargetProcessPort {
public:
    virtual ~TargetProcessPort() = default;
    virtual TargetReach ReachOf(std::uintptr_t window) = 0;
    virtual std::u16string TitleOf(std::uintptr_t window) = 0;
    // The window with the focus is a password field: an edit control with the password style,
    // or its focused accessible object is marked protected.
    virtual bool IsPasswordField(std::uintptr_t focus) = 0;
};

// "Glyphwell cannot type into <title>: it runs as administrator."
std::u16string CannotTypeIntoText(std::u16string_view title);

class TargetWatch {
public:
    explicit TargetWatch(TargetProcessPort& port) : port_(port) {}

    struct Typing {
        TargetReach reach = TargetReach::kReported;
        std::u16string tip; // to show, when not empty
    };
    // The keyboard types into the window (0: none known, taken as reported). The port is asked
    // only when the window differs from the last one.
    Typing OnTyping(std::uintptr_t window);

    // Typing into the focused window is not watched while it is a password field. Asked once
    // per window, and again once the focus may have moved inside it (a click, a focus change).
    bool Paused(std::uintptr_t focus);
    void FocusMayHaveMoved() { passwordKnown_ = false; }

private:
    TargetProcessPort& port_;
    std::uintptr_t focus_ = 0;
    bool passwordKnown_ = false;
    bool password_ = false;
    std::uintptr_t window_ = 0;
    TargetReach reach_ = TargetReach::kReported;
    std::unordered_set<std::uintptr_t> told_;
};

} // namespace gw
