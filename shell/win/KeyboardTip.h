#pragma once
// A tip on the keyboard: a small top-most popup along the top of the keyboard's window with one
// message, in the system's tooltip colours. It never takes the activation; it goes after a few
// seconds or at a click.
#include "framework/win/Window.h"

#include <string>

class CKeyboardTip : public CWnd {
public:
    static constexpr UINT kShownMs = 8000;
    // Shows the text over the top edge of the window (created the first time).
    void Show(const std::u16string& text, HWND over);
    std::wstring Text() const { return text_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    static constexpr UINT_PTR kHideTimer = 1;
    static constexpr int kMargin = 4;
    std::wstring text_;
};
