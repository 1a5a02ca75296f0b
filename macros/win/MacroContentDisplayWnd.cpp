#include "macros/win/MacroContentDisplayWnd.h"

#include "framework/win/WideString.h"
#include "macros/MacroContentText.h"

#include <algorithm>

namespace {

const wchar_t kMacroContentClass[] = L"GlyphwellMacroContent";

int TextWidthIn(HDC dc, std::u16string_view text) {
    const std::wstring wide = ToWide(text);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void DrawFrame(HDC dc, const RECT& r, bool sunken) {
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF topLeft = sunken ? dark : light;
    const COLORREF bottomRight = sunken ? light : dark;
    auto line = [dc](COLORREF colour, int x, int y, int width, int height) {
        const RECT part{x, y, x + width, y + height};
        ::SetBkColor(dc, colour);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &part, nullptr, 0, nullptr);
    };
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    line(topLeft, r.left, r.top, width - 1, 1);
    line(topLeft, r.left, r.top, 1, height - 1);
    line(bottomRight, r.right - 1, r.top, 1, height);
    line(bottomRight, r.left, r.bottom - 1, width, 1);
}

} // namespace

bool CMacroContentDisplayWnd::Create(gw::MacroStore& store, HICON icon) {
    store_ = &store;
    RegisterWindowClass(kMacroContentClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                        ::LoadCursorW(nullptr, IDC_ARROW), nullptr, icon);
    return CreateEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kMacroContentClass, L"", WS_POPUP, 0, 0, 100,
                    100, nullptr, nullptr);
}

void CMacroContentDisplayWnd::SetPressed(bool pressed) {
    pressed_ = pressed;
    ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CMacroContentDisplayWnd::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    DrawFrame(dc, client, pressed_);

    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
    const std::u16string content = store_ ? store_->MatchedContent() : std::u16string();
    const std::wstring text = ToWide(gw::MacroContentDisplayText(
        content, client.right, [dc](std::u16string_view t) { return TextWidthIn(dc, t); }));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int offset = pressed_ ? 1 : 0;
    const int y =
        std::max(0, static_cast<int>((client.bottom - metrics.tmHeight) / 2 - 1 + offset));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutW(dc, 3 + offset, y, text.c_str(), static_cast<int>(text.size()));
    ::SelectObject(dc, oldFont);
    ::EndPaint(GetSafeHwnd(), &paint);
}

void CMacroContentDisplayWnd::EndPress() {
    ::KillTimer(GetSafeHwnd(), kReleaseWatch);
    SetPressed(false);
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
}

void CMacroContentDisplayWnd::OnRelease(POINT at) {
    const bool wasPressed = pressed_;
    EndPress();
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    if (wasPressed && ::PtInRect(&client, at) && store_)
        store_->RecallMacro(false, true);
}

// A release away from the window may never be reported to it: some systems (Wine among them)
// honour the capture only for the foreground window's thread, and this window never is one.
// Once the button is up and no release has come, the press ends without a recall; over the
// window the release is given one more tick to arrive.
void CMacroContentDisplayWnd::WatchRelease() {
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (::GetAsyncKeyState(button) & 0x8000) {
        releasedTicks_ = 0;
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(GetSafeHwnd(), &cursor);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    if (::PtInRect(&client, cursor) && ++releasedTicks_ < 2)
        return;
    EndPress();
}

LRESULT CMacroContentDisplayWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // As a button: the mouse is captured while pressed, so the release comes here wherever it
    // happens, and it recalls only over the window.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetCapture(GetSafeHwnd());
        ::SetTimer(GetSafeHwnd(), kReleaseWatch, 50, nullptr);
        releasedTicks_ = 0;
        SetPressed(true);
        return 0;
    case WM_LBUTTONUP:
        OnRelease({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_TIMER:
        if (wParam == kReleaseWatch)
            WatchRelease();
        return 0;
    case WM_CAPTURECHANGED:
        if (pressed_)
            EndPress();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}
