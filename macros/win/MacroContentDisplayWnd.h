#pragma once
// The macro content window: a top-most popup over the keyboard's menu bar that shows the
// content of the macro the typed key matches. A click on it recalls the macro: it is drawn
// pressed while the button is down, with the mouse captured (and the button watched, where the
// capture does not bring the release), and a release away from it recalls nothing. It never takes
// the activation, so the program being typed into keeps it.
#include "framework/win/Window.h"
#include "macros/MacroStore.h"

class CMacroContentDisplayWnd : public CWnd {
public:
    // Creates the window hidden; it shows the store's matched content.
    bool Create(gw::MacroStore& store, HICON icon);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void SetPressed(bool pressed);
    void OnRelease(POINT at);
    void EndPress();
    void WatchRelease();
    static constexpr UINT_PTR kReleaseWatch = 1;

    gw::MacroStore* store_ = nullptr;
    bool pressed_ = false;
    int releasedTicks_ = 0; // ticks of the release watch with the button up over the window
};
