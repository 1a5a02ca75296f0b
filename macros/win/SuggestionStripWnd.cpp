#include "macros/win/SuggestionStripWnd.h"

#include "framework/win/WideString.h"
#include "keyboard/win/KeyboardPictures.h"
#include "macros/MacroContentText.h"

#include <algorithm>
#include <utility>

namespace {

const wchar_t kSuggestionStripClass[] = L"GlyphwellSuggestions";
constexpr COLORREF kPressedFill = RGB(54, 62, 80);

bool SameSuggestions(const std::vector<gw::Suggestion>& a, const std::vector<gw::Suggestion>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.shown == y.shown && x.typing == y.typing && x.macroKey == y.macroKey;
    });
}

} // namespace

bool CSuggestionStripWnd::Create(HICON icon, std::function<void(std::size_t)> take) {
    take_ = std::move(take);
    RegisterWindowClass(kSuggestionStripClass, CS_HREDRAW | CS_VREDRAW,
                        ::LoadCursorW(nullptr, IDC_ARROW), nullptr, icon);
    return CreateEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kSuggestionStripClass, L"",
                    WS_POPUP, 0, 0, 100, 30, nullptr, nullptr);
}

bool CSuggestionStripWnd::SetSuggestions(const std::vector<gw::Suggestion>& suggestions) {
    if (SameSuggestions(suggestions, suggestions_))
        return false;
    suggestions_ = suggestions;
    pressed_ = -1;
    // Its text says what it shows, a suggestion a line, for screen readers (and tests).
    std::u16string text;
    for (const gw::Suggestion& suggestion : suggestions_)
        text += (text.empty() ? u"" : u"\n") + suggestion.shown;
    ::SetWindowTextW(GetSafeHwnd(), ToWide(text).c_str());
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    return true;
}

int CSuggestionStripWnd::CellAt(POINT at) const {
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    if (!::PtInRect(&client, at) || client.right <= 0)
        return -1;
    const int cell =
        static_cast<int>(at.x * static_cast<long long>(gw::kMostSuggestions) / client.right);
    return cell < static_cast<int>(suggestions_.size()) ? cell : -1;
}

void CSuggestionStripWnd::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    // Two heights: a word too wide for its cell at the first is drawn smaller before it is cut.
    const int height = std::max(8, static_cast<int>(client.bottom * 2 / 5));
    if (fontHeight_ != height) {
        for (int i = 0; i < 2; ++i) {
            fonts_[i].Reset(::CreateFontW(-(i == 0 ? height : height * 3 / 4), 0, 0, 0, FW_NORMAL,
                                          FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                          DEFAULT_PITCH | FF_SWISS, KeyboardFontFace()));
        }
        fontHeight_ = height;
    }
    const auto widthIn = [dc](std::u16string_view t) {
        const std::wstring wide = ToWide(t);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    HGDIOBJ oldFont = ::SelectObject(dc, fonts_[0].Get());
    ::SetBkMode(dc, TRANSPARENT);
    const int cells = static_cast<int>(gw::kMostSuggestions);
    for (int i = 0; i < cells; ++i) {
        const RECT cell{client.right * i / cells, 0, client.right * (i + 1) / cells, client.bottom};
        ::SetBkColor(dc, kKeyboardBorder);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
        const RECT inside{cell.left + 1, cell.top + 1, cell.right - (i + 1 == cells ? 1 : 0),
                          cell.bottom - 1};
        ::SetBkColor(dc, i == pressed_ ? kPressedFill : kKeyboardKeyFill);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &inside, nullptr, 0, nullptr);
        if (i >= static_cast<int>(suggestions_.size()))
            continue;
        const gw::Suggestion& suggestion = suggestions_[static_cast<std::size_t>(i)];
        const int room = std::max(0, static_cast<int>(inside.right - inside.left) - 4);
        ::SelectObject(dc, fonts_[0].Get());
        if (widthIn(suggestion.shown) > room - 4)
            ::SelectObject(dc, fonts_[1].Get());
        const std::wstring text =
            ToWide(gw::MacroContentDisplayText(suggestion.shown, room, widthIn));
        ::SetTextColor(dc,
                       suggestion.macroKey.empty() ? kKeyboardTapColour : kKeyboardActionColour);
        RECT textRect = inside;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SelectObject(dc, oldFont);
    ::EndPaint(GetSafeHwnd(), &paint);
}

LRESULT CSuggestionStripWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // A tap takes the suggestion it was pressed and released on; a press alone is shown.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = CellAt(at);
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        const int pressed = std::exchange(pressed_, -1);
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        if (pressed >= 0 && pressed == CellAt(at) && take_)
            take_(static_cast<std::size_t>(pressed));
        return 0;
    }
    default:
        return Default(message, wParam, lParam);
    }
}
