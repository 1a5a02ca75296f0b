#include "shell/win/KeyboardTip.h"

#include "framework/win/WideString.h"

#include <algorithm>

namespace {

const wchar_t kTipClass[] = L"GlyphwellTip";
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT;

HFONT TipFont() {
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

void CKeyboardTip::Show(const std::u16string& text, HWND over) {
    if (!GetSafeHwnd()) {
        RegisterWindowClass(kTipClass, CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                            nullptr, nullptr);
        if (!CreateEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTipClass, L"",
                      WS_POPUP | WS_BORDER, 0, 0, 100, 40, over, nullptr))
            return;
    }
    text_ = ToWide(text);
    RECT window{};
    ::GetWindowRect(over, &window);
    const int width = std::max(120, static_cast<int>(window.right - window.left));
    // The height the text takes, wrapped to the keyboard's width.
    RECT measure{0, 0, width - 2 * kMargin - 2, 0};
    HDC dc = ::GetDC(GetSafeHwnd());
    HGDIOBJ old = ::SelectObject(dc, TipFont());
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measure,
                kTextFormat | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(GetSafeHwnd(), dc);
    const int height = static_cast<int>(measure.bottom) + 2 * kMargin + 2;
    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, window.left, window.top, width, height,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
    ::SetTimer(GetSafeHwnd(), kHideTimer, kShownMs, nullptr);
}

void CKeyboardTip::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_INFOBK));
    HGDIOBJ old = ::SelectObject(dc, TipFont());
    ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    ::InflateRect(&client, -kMargin, -kMargin);
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &client, kTextFormat);
    ::SelectObject(dc, old);
    ::EndPaint(GetSafeHwnd(), &paint);
}

LRESULT CKeyboardTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONUP:
    case WM_TIMER:
        ::KillTimer(GetSafeHwnd(), kHideTimer);
        ::ShowWindow(GetSafeHwnd(), SW_HIDE);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
