// The macro content window under Wine, clicked with real mouse input: a click recalls the
// macro, and a press released away from the window leaves it drawn raised, recalling nothing.
#include "macros/win/MacroContentDisplayWnd.h"
#include "tests/win/Screenshots.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kWait = 5000;

class NoApplication : public gw::MacroStorePort {
public:
    void OnMacroMatchChanged() override {}
    void OpenMacroScribe(std::uint8_t, const std::u16string&) override {}
};

// A system colour as the captured pixels hold it (red in the high byte).
std::uint32_t PixelOf(int systemColour) {
    const COLORREF colour = ::GetSysColor(systemColour);
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 |
           static_cast<std::uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

class MacroContentDisplayWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.ReplaceMacros({{u"btw", u"by the way"}});
        for (char16_t ch : std::u16string_view(u"btw"))
            store.OnTypedChar(ch);
        ASSERT_TRUE(store.MatchShown());
        ASSERT_TRUE(window.Create(store, nullptr));
        ::SetWindowPos(window.GetSafeHwnd(), HWND_TOPMOST, 200, 200, 240, 24,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::UpdateWindow(window.GetSafeHwnd());
    }
    void TearDown() override { ::DestroyWindow(window.GetSafeHwnd()); }

    // One real mouse event, taken by the window before the next one goes.
    static void Mouse(POINT at, DWORD flags) {
        wintest::SendMouse(at, flags);
        wintest::PumpFor(20);
    }
    bool DrawnPressed() {
        ::UpdateWindow(window.GetSafeHwnd());
        return wintest::OnScreen(window.GetSafeHwnd()).At(0, 0) == PixelOf(COLOR_BTNSHADOW);
    }
    bool DrawnRaised() {
        ::UpdateWindow(window.GetSafeHwnd());
        return wintest::OnScreen(window.GetSafeHwnd()).At(0, 0) == PixelOf(COLOR_BTNHIGHLIGHT);
    }

    NoApplication application;
    gw::MacroStore store{application};
    CMacroContentDisplayWnd window;
    const POINT centre{320, 212};
};

TEST_F(MacroContentDisplayWndTest, APressReleasedElsewhereLeavesItRaisedAndRecallsNothing) {
    EXPECT_TRUE(DrawnRaised());
    Mouse(centre, MOUSEEVENTF_MOVE);
    Mouse(centre, MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(wintest::PumpUntil([&] { return DrawnPressed(); }, kWait));
    EXPECT_EQ(::GetCapture(), window.GetSafeHwnd());

    const POINT away{700, 500};
    Mouse(away, MOUSEEVENTF_MOVE);
    Mouse(away, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(wintest::PumpUntil([&] { return DrawnRaised(); }, kWait));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(store.IsSending()) << "released away from it: no recall";

    // A click on it recalls (the store has nowhere to type here, so it only starts the send).
    Mouse(centre, MOUSEEVENTF_MOVE);
    Mouse(centre, MOUSEEVENTF_LEFTDOWN);
    Mouse(centre, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(wintest::PumpUntil([&] { return store.IsSending(); }, kWait));
    EXPECT_TRUE(DrawnRaised());
}

} // namespace
