#pragma once
// The game's About window: title, version, description, and "System Info..." to open the
// system's information program, hidden where the system has none.
#include "framework/win/Dialog.h"

#include <string>

class CGameAboutDlg : public CDialog {
public:
    // systemInfoProgram: the full path of the system's information program, empty for none.
    CGameAboutDlg(HWND parent, std::wstring systemInfoProgram);

protected:
    bool OnInitDialog() override;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring systemInfoProgram_;
};
