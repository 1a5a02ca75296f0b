#pragma once
// What the keyboard can learn of the program it types into, from its window: whether the system
// drops the keyboard's synthesized input to it (a higher integrity level, unless the keyboard
// itself has UI access), and whether a copy of the hook library records its typing (not in a
// program above the keyboard's level, a console, a sandboxed app, a program of the other
// bitness, or anywhere without the hooks).
#include "shell/TargetReach.h"

#include <windows.h>

class CWin32TargetProcess final : public gw::TargetProcessPort {
public:
    CWin32TargetProcess() = default;
    ~CWin32TargetProcess() override;
    CWin32TargetProcess(const CWin32TargetProcess&) = delete;
    CWin32TargetProcess& operator=(const CWin32TargetProcess&) = delete;

    // Without the hooks installed no program reports its typing.
    void SetHooksInstalled(bool installed) { hooksInstalled_ = installed; }
    // Whether a hook helper reports the programs of the other bitness.
    void SetOtherBitnessReported(bool reported) { otherBitnessReported_ = reported; }

    gw::TargetReach ReachOf(std::uintptr_t window) override;
    // The window's title, or its program's file name when it has none.
    std::u16string TitleOf(std::uintptr_t window) override;
    // An edit control with the password style, or a window whose focused accessible object is
    // protected (the accessibility library is loaded the first time one is asked).
    bool IsPasswordField(std::uintptr_t focus) override;
    // A console window: Wine's takes no Unicode key events.
    static bool IsConsole(HWND window);

private:
    bool hooksInstalled_ = true;
    bool otherBitnessReported_ = false;
    HMODULE accessibility_ = nullptr;
};
