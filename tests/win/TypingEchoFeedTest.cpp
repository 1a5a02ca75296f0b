// The feed of the keyboard's own typing with real windows under Wine, its target's program told
// by a fake port (Wine has no elevated programs): a window the keyboard cannot type into gets the
// tip on the keyboard once, and what was sent there reaches no one; a console's typing reaches the
// store at the idle step; a password field pauses it and shows the sign.
#include "shell/win/TypingEchoFeed.h"
#include "hook/HookRing.h"
#include "hook/SharedArea.h"
#include "tests/win/WinTestSupport.h"

#include "framework/win/Window.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class FakeProcesses : public gw::TargetProcessPort {
public:
    gw::TargetReach ReachOf(std::uintptr_t window) override {
        const auto found = reach.find(reinterpret_cast<HWND>(window));
        return found != reach.end() ? found->second : gw::TargetReach::kReported;
    }
    std::u16string TitleOf(std::uintptr_t window) override {
        const std::wstring title = WindowText(reinterpret_cast<HWND>(window));
        return std::u16string(title.begin(), title.end());
    }
    bool IsPasswordField(std::uintptr_t focus) override {
        return reinterpret_cast<HWND>(focus) == password;
    }
    std::map<HWND, gw::TargetReach> reach;
    HWND password = nullptr;
};

class RecordingListener : public CHookEventListener {
public:
    void OnHookEvent(const gw::HookEvent& event) override {
        if (event.message == gw::hookmsg::kChar)
            told += static_cast<wchar_t>(event.wParam);
    }
    std::wstring told;
};

// A window standing for a program's: only its handle and title are used.
HWND PlainWindow(const wchar_t* title, int y) {
    return ::CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 300, y, 300, 100, nullptr,
                             nullptr, nullptr, nullptr);
}

class TypingEchoFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = PlainWindow(L"Keyboard", 20);
        elevated = PlainWindow(L"Administrator: Registry Editor", 200);
        other = PlainWindow(L"Administrator: Services", 350);
        console = PlainWindow(L"cmd.exe", 500);
        processes.reach = {{elevated, gw::TargetReach::kUnreachable},
                           {other, gw::TargetReach::kUnreachable},
                           {console, gw::TargetReach::kSilent}};
        feed.Start({[this] { return target; }, [this] { return target; },
                    [this](bool paused) { signs.push_back(paused); }, keyboard});
    }
    void TearDown() override {
        for (HWND window : {keyboard, elevated, other, console})
            ::DestroyWindow(window);
    }
    void Type(HWND into, const wchar_t* text) {
        target = into;
        for (const wchar_t* c = text; *c; ++c)
            feed.OnSentInput(gw::hookmsg::kChar, *c);
        feed.Deliver();
    }
    HWND TipShown() const {
        HWND tip = ::FindWindowW(L"GlyphwellTip", nullptr);
        return tip && ::IsWindowVisible(tip) ? tip : nullptr;
    }
    void CloseTip() {
        wintest::SendClick(CenterOf(TipShown()));
        ASSERT_TRUE(wintest::PumpUntil([&] { return TipShown() == nullptr; }, 5000));
    }
    static POINT CenterOf(HWND window) {
        RECT r{};
        ::GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    FakeProcesses processes;
    RecordingListener store;
    CTypingEchoFeed feed{store, processes};
    HWND keyboard = nullptr, elevated = nullptr, other = nullptr, console = nullptr;
    HWND target = nullptr;
    std::vector<bool> signs;
};

TEST_F(TypingEchoFeedTest, AWindowRunningAsAdministratorGetsTheTipOnTheKeyboardOnce) {
    Type(elevated, L"btw");
    ASSERT_NE(TipShown(), nullptr);
    EXPECT_EQ(feed.Tip().Text(),
              L"Glyphwell cannot type into Administrator: Registry Editor: it runs as "
              L"administrator.");
    RECT tip{}, over{};
    ::GetWindowRect(TipShown(), &tip);
    ::GetWindowRect(keyboard, &over);
    EXPECT_EQ(tip.left, over.left);
    EXPECT_EQ(tip.top, over.top) << "along the keyboard's top";
    EXPECT_EQ(::GetForegroundWindow() == TipShown(), false) << "never activated";
    CloseTip();

    Type(elevated, L" again");
    wintest::PumpFor(200);
    EXPECT_EQ(TipShown(), nullptr) << "told once for this window";
    Type(console, L"ls");
    Type(other, L"x");
    ASSERT_NE(TipShown(), nullptr) << "another such window";
    EXPECT_NE(feed.Tip().Text().find(L"Administrator: Services"), std::wstring::npos);
    Type(elevated, L"y");
    EXPECT_EQ(store.told, L"ls") << "typing dropped by the system counts as typed nowhere";
}

// A program thought to report its typing that does not: what was sent reaches the store once
// its echo is overdue, without another message coming.
TEST_F(TypingEchoFeedTest, TypingWhoseEchoNeverComesReachesTheStoreWhenOverdue) {
    Type(keyboard, L"bt");
    EXPECT_EQ(store.told, L"") << "its echo awaited";
    EXPECT_TRUE(wintest::PumpUntil([&] { return store.told == L"bt"; }, 3000));
}

TEST_F(TypingEchoFeedTest, APasswordFieldPausesTheTypingAndShowsTheSign) {
    Type(console, L"ab");
    processes.password = console;
    gw::HookEvent focus;
    focus.message = gw::hookmsg::kSetFocus;
    focus.window = gw::HandleToShared(console);
    feed.OnHookEvent(focus);
    Type(console, L"secret");
    gw::HookEvent typed = focus;
    typed.message = gw::hookmsg::kChar;
    typed.wParam = u'x';
    feed.OnHookEvent(typed);
    EXPECT_EQ(store.told, L"ab");
    focus.window = gw::HandleToShared(keyboard);
    feed.OnHookEvent(focus);
    EXPECT_EQ(signs, (std::vector<bool>{true, false}));
}

} // namespace
