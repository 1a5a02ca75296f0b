// The practice game started at 200 % scaling (192 DPI in the Wine prefix): the playing field,
// the pictures and the side panel are drawn at one scale, as large as the screen allows, and
// lie inside the window without overlapping.
#include "game/PracticeGame.h"
#include "game/win/GamePictures.h"
#include "game/win/GameResource.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/win/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kGameClass[] = L"GWGameWindow";
constexpr int kScreenDpi = 192;

// The smallest rectangle holding every pixel of the colour; empty without one.
RECT BoundsOf(const wintest::Image& image, COLORREF colour) {
    const std::uint32_t wanted = (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                                 (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                                 GetBValue(colour);
    RECT bounds{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != wanted)
                continue;
            bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                      std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
        }
    }
    return bounds;
}

// A child window's place in its parent's client area.
RECT ChildRect(HWND parent, HWND child) {
    RECT at{};
    ::GetWindowRect(child, &at);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&at), 2);
    return at;
}

bool Contains(const RECT& outer, const RECT& inner) {
    RECT both{};
    return ::IntersectRect(&both, &outer, &inner) && ::EqualRect(&both, &inner);
}

HWND FirstItemLabel(HWND game) {
    for (HWND child = ::GetWindow(game, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == IDC_ITEM_LABEL && ::IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

TEST(GameDpiE2E, AtTwoHundredPercentTheGameIsDrawnAtOneScaleInsideItsWindow) {
    e2e::ScreenDpi screenDpi(kScreenDpi);
    e2e::Process game(e2e::FullPath(L"Glyphwell\\GW Game.exe"), e2e::FullPath(L"Glyphwell"));
    ASSERT_TRUE(game.Started());
    HWND window = game.WaitForWindow(kGameClass, 15000);
    ASSERT_NE(window, nullptr);
    ::PostMessageW(window, WM_COMMAND, ID_GAME_START, 0);
    HWND item = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (item = FirstItemLabel(window)); }, 5000));
    ::Sleep(300); // let it paint

    RECT windowRect{};
    ::GetWindowRect(window, &windowRect);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(Contains(work, windowRect)) << "the whole window is on the screen";

    // The field as the screen shows it: its width tells the DPI its twips are converted at.
    RECT client{};
    ::GetClientRect(window, &client);
    const RECT field = BoundsOf(wintest::FromScreen(window), kFieldColour);
    ASSERT_LT(field.left, field.right);
    const gw::GameField rules;
    int dpi = 0;
    for (int d = gw::kBaseDpi; d <= kScreenDpi; ++d) {
        if (gw::TwipsToPixels(rules.width, d) == field.right - field.left)
            dpi = d;
    }
    ASSERT_GT(dpi, 144) << "a field " << field.right - field.left << " pixels wide";
    SCOPED_TRACE("drawn at " + std::to_string(dpi) + " DPI");
    if (dpi < kScreenDpi) {
        // Only where the screen is too small for the field at 200 %.
        EXPECT_TRUE(windowRect.bottom - windowRect.top > work.bottom - work.top - 8 ||
                    windowRect.right - windowRect.left > work.right - work.left - 8);
    }
    EXPECT_EQ(field.bottom - field.top,
              gw::TwipsToPixels(rules.height + gw::kItemHeightTwips, dpi));
    EXPECT_TRUE(Contains(client, field));
    EXPECT_TRUE(Contains(field, ChildRect(window, item))) << "the falling item";

    // The hearts and the panel at the same scale, beside the field and apart.
    const gw::DisplayScale scale{dpi};
    std::vector<std::pair<int, RECT>> panel;
    for (const int id :
         {IDC_HEART_FIRST, IDC_HEART_FIRST + 1, IDC_HEART_FIRST + 2, IDC_SCORE_CAPTION, IDC_SCORE,
          IDC_LAST_KEY, IDC_LANDED, IDC_START_BUTTON}) {
        SCOPED_TRACE("control " + std::to_string(id));
        HWND control = ::GetDlgItem(window, id);
        EXPECT_TRUE(::IsWindowVisible(control));
        const RECT at = ChildRect(window, control);
        EXPECT_TRUE(Contains(client, at));
        EXPECT_GE(at.left, field.right);
        for (const auto& [other, otherAt] : panel) {
            RECT overlap{};
            EXPECT_FALSE(::IntersectRect(&overlap, &at, &otherAt)) << "overlaps " << other;
        }
        panel.emplace_back(id, at);
        if (id >= IDC_HEART_FIRST) {
            EXPECT_EQ(at.right - at.left, scale.Pixels(kHeartSize.cx));
            EXPECT_EQ(at.bottom - at.top, scale.Pixels(kHeartSize.cy));
        }
    }
    EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(window), "game-192dpi.bmp"));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(game.WaitForExit(10000));
}

} // namespace
