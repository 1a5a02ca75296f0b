// Caret following as a user meets it: lines are typed into another program with real key
// events, and the keyboard's window keeps just below that program's caret, read from the
// program's thread, line by line. Follow Caret is switched with the settings dialog: off, the
// keyboard goes back to the place it was docked at, which following never overwrote.
#include "shell/CaretFollowing.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::kFrameClass;
using e2e::kTrayExit;
using e2e::kViewClass;
constexpr WPARAM kSettings = 32785;
constexpr int kFollowCaretBox = 1020;

using e2e::CaretOnScreen;
using e2e::Describe;
using e2e::WindowRect;

class FollowCaretE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        target = std::make_unique<e2e::TypingTarget>(L"", L"GWTypingTarget", L"EDIT");
        ASSERT_NE(target->edit, nullptr);
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Docked near the top-right corner, well away from the target's lines at the left.
        ASSERT_TRUE(e2e::WriteSetting(L"ClosestCorner", 1));
        ASSERT_TRUE(e2e::WriteSetting(L"HorizDistToClosestEdge", static_cast<DWORD>(-400)));
        ASSERT_TRUE(e2e::WriteSetting(L"VertDistToClosestEdge", 300));
        docked = {work.right - 400, work.top + 300};
    }
    void TearDown() override {
        if (keyboard && frame && ::IsWindow(frame)) {
            ::PostMessageW(frame, WM_COMMAND, kTrayExit, 0);
            EXPECT_TRUE(keyboard->WaitForExit(10000));
        }
    }

    void StartKeyboard() {
        keyboard = std::make_unique<e2e::Process>(e2e::FullPath(L"Glyphwell\\Glyphwell.exe"),
                                                  e2e::FullPath(L"Glyphwell"));
        frame = keyboard->WaitForWindow(kFrameClass, 10000);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view = ::FindWindowExW(frame, nullptr, kViewClass, nullptr)); }, 5000));
        ASSERT_TRUE(e2e::WaitUntil([&] { return IsAt(docked); }, 5000))
            << Describe(WindowRect(frame));
    }

    void ExitFromTray() {
        ::PostMessageW(frame, WM_COMMAND, kTrayExit, 0);
        ASSERT_TRUE(keyboard->WaitForExit(10000));
        frame = nullptr;
    }

    bool IsAt(POINT topLeft) const {
        const RECT r = WindowRect(frame);
        return r.left == topLeft.x && r.top == topLeft.y;
    }

    // The window sits just below the target's caret, with the caret within its width.
    bool BelowTheCaret() const {
        const std::optional<POINT> caret = CaretOnScreen(target->window);
        const RECT r = WindowRect(frame);
        return caret && r.top == caret->y + gw::kBelowCaret && r.left <= caret->x &&
               caret->x < r.right;
    }

    // Types lines, each with its Enter, into the target; after each the keyboard's window is
    // below the caret, lower than after the line before.
    ::testing::AssertionResult TypeLinesAndFollow(const std::vector<const char*>& lines) {
        int lastTop = 0;
        for (const char* keys : lines) {
            wintest::TypeKeys(keys);
            if (!e2e::WaitUntil([&] { return BelowTheCaret() && WindowRect(frame).top > lastTop; },
                                5000)) {
                const std::optional<POINT> caret = CaretOnScreen(target->window);
                return ::testing::AssertionFailure()
                       << "after " << keys << " the window is at " << Describe(WindowRect(frame))
                       << ", the caret at "
                       << (caret ? std::to_string(caret->x) + ", " + std::to_string(caret->y)
                                 : std::string("none"));
            }
            lastTop = WindowRect(frame).top;
        }
        return ::testing::AssertionSuccess();
    }

    // The pen over the keyboard gives the focus back to the program being typed into.
    void FocusBackToTheTarget() {
        const e2e::KeyboardOnScreen keys(view, e2e::NormalGeometry(true));
        e2e::Mouse::MoveTo(keys.At(gw::kLetterGrid, {150, 150}));
        e2e::Mouse::MoveTo(keys.At(gw::kLetterGrid, {160, 160}));
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return ::GetForegroundWindow() == target->window; }, 5000));
    }

    // Ticks or clears "&Follow Caret" in the settings dialog and confirms it with OK.
    void SetFollowCaret(bool on) {
        ::PostMessageW(frame, WM_COMMAND, kSettings, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                dialog = ::FindWindowW(L"#32770", L"Glyphwell Keyboard Settings");
                return dialog && ::IsWindowVisible(dialog);
            },
            5000));
        HWND box = ::GetDlgItem(dialog, kFollowCaretBox);
        ASSERT_TRUE(::IsWindowVisible(box));
        EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), on ? BST_UNCHECKED : BST_CHECKED);
        ::SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }, 5000));
    }

    // The user drags the keyboard by its caption so that its top-left lands on the point, then
    // moves the pen over the keyboard, which gives the focus back to the target.
    void DragTo(POINT topLeft) {
        const RECT r = WindowRect(frame);
        const POINT grab{r.left + 40, r.top + ::GetSystemMetrics(SM_CYFRAME) +
                                          ::GetSystemMetrics(SM_CYCAPTION) / 2};
        e2e::Mouse::DragWindowPart(grab, {grab.x + topLeft.x - r.left, grab.y + topLeft.y - r.top});
        ASSERT_TRUE(e2e::WaitUntil([&] { return IsAt(topLeft); }, 5000))
            << Describe(WindowRect(frame));
        FocusBackToTheTarget();
    }

    std::unique_ptr<e2e::TypingTarget> target;
    std::unique_ptr<e2e::Process> keyboard;
    HWND frame = nullptr;
    HWND view = nullptr;
    RECT work{};
    POINT docked{};
};

TEST_F(FollowCaretE2E, OnAtStartItFollowsTheLinesAndDocksAgainWhenTurnedOff) {
    ASSERT_TRUE(e2e::WriteSetting(L"FollowCaret", 1));
    StartKeyboard();
    ASSERT_TRUE(TypeLinesAndFollow({"AB\r", "CD\r", "EF\r", "GH\r"}));
    ASSERT_TRUE(target->WaitForText(L"ab\rcd\ref\rgh\r"));

    SetFollowCaret(false);
    EXPECT_TRUE(e2e::WaitUntil([&] { return IsAt(docked); }, 5000)) << Describe(WindowRect(frame));
    ExitFromTray();
    // Following's moves left the docked place as it was.
    EXPECT_EQ(e2e::ReadSetting(L"FollowCaret"), 0u);
    EXPECT_EQ(e2e::ReadSetting(L"ClosestCorner"), 1u);
    EXPECT_EQ(e2e::ReadSetting(L"HorizDistToClosestEdge"), static_cast<DWORD>(-400));
    EXPECT_EQ(e2e::ReadSetting(L"VertDistToClosestEdge"), 300u);
}

TEST_F(FollowCaretE2E, TurnedOnItFollowsUntilDraggedAwayAndAgainOnceDraggedBack) {
    StartKeyboard();
    SetFollowCaret(true);
    // The dialog took the activation; the user taps into the program again.
    ASSERT_TRUE(target->ClickInto(frame));
    ASSERT_TRUE(TypeLinesAndFollow({"AB\r"}));

    // Dragged away, the keyboard stays where the user put it while the caret moves on.
    const POINT away{work.left + 600, work.top + 500};
    DragTo(away);
    wintest::TypeKeys("CD\r");
    ASSERT_TRUE(target->WaitForText(L"ab\rcd\r"));
    EXPECT_FALSE(e2e::WaitUntil([&] { return !IsAt(away); }, 1000)) << Describe(WindowRect(frame));

    // Dropped just below the caret, it follows again.
    const std::optional<POINT> caret = CaretOnScreen(target->window);
    ASSERT_TRUE(caret.has_value());
    const RECT r = WindowRect(frame);
    const POINT under{std::max(work.left, caret->x - (r.right - r.left) / 2),
                      caret->y + gw::kBelowCaret};
    DragTo(under);
    ASSERT_TRUE(TypeLinesAndFollow({"EF\r", "GH\r"}));

    ExitFromTray();
    // The place remembered is where the user dropped it, not where it followed to.
    EXPECT_EQ(e2e::ReadSetting(L"FollowCaret"), 1u);
    EXPECT_EQ(e2e::ReadSetting(L"ClosestCorner"), 0u);
    EXPECT_EQ(e2e::ReadSetting(L"HorizDistToClosestEdge"), static_cast<DWORD>(under.x - work.left));
    EXPECT_EQ(e2e::ReadSetting(L"VertDistToClosestEdge"), static_cast<DWORD>(under.y - work.top));
}

} // namespace
