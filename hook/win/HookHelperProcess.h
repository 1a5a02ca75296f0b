#pragma once
// The keyboard's side of the hook helper (GWHookHelper.exe): the program of the other bitness
// that sets the hook library's procedures in the programs the keyboard's own hooks cannot
// reach. It is started with the keyboard's process id and main window, ends by itself when the
// keyboard ends (killed included), and is asked to end at Exit.
#include "framework/win/Handles.h"

#include <string>

class CHookHelperProcess {
public:
    CHookHelperProcess() = default;
    ~CHookHelperProcess() { Stop(); }
    CHookHelperProcess(const CHookHelperProcess&) = delete;
    CHookHelperProcess& operator=(const CHookHelperProcess&) = delete;

    // Starts the helper program; false when it could not be started.
    bool Start(const std::wstring& program, HWND mainWindow);
    bool Started() const { return static_cast<bool>(process_); }
    // True once a started helper has ended (it failed, or was ended by someone else).
    bool HasEnded() const;
    // Asks the helper to end (WM_QUIT to its thread), gives it a second to remove its hooks,
    // then ends it. Does nothing when none runs.
    void Stop();

private:
    UniqueHandle process_;
    DWORD threadId_ = 0;
};
