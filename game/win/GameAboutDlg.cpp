#include "game/win/GameAboutDlg.h"

#include "framework/win/ShellOpen.h"
#include "game/win/GameResource.h"

#include <utility>

CGameAboutDlg::CGameAboutDlg(HWND parent, std::wstring systemInfoProgram)
    : CDialog(IDD_GAME_ABOUT, parent), systemInfoProgram_(std::move(systemInfoProgram)) {}

bool CGameAboutDlg::OnInitDialog() {
    if (systemInfoProgram_.empty())
        ::ShowWindow(GetDlgItem(IDC_SYSTEM_INFO), SW_HIDE);
    return true;
}

INT_PTR CGameAboutDlg::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_SYSTEM_INFO && !systemInfoProgram_.empty()) {
        OpenWithShell(GetSafeHwnd(), systemInfoProgram_);
        return TRUE;
    }
    return CDialog::DialogProc(message, wParam, lParam);
}
