// The keyboard's own typing reaches the typing listeners once: through its echo from the hook
// where the target has a hook copy, without it where none comes. And the tip for a window the
// keyboard cannot type into, given once per window.
#include "macros/TypingEcho.h"
#include "macros/MacroStore.h"
#include "shell/TargetReach.h"

#include "tests/native/FakeKeyboardTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace gw {
namespace {

using testing::FakeKeyboardTarget;

HookEvent Record(std::uint32_t message, std::uint32_t wParam) {
    HookEvent event;
    event.message = message;
    event.wParam = wParam;
    return event;
}
HookEvent Char(char16_t ch) {
    return Record(hookmsg::kChar, ch);
}

class RecordingListener : public CHookEventListener {
public:
    void OnHookEvent(const HookEvent& event) override {
        told += static_cast<char16_t>(event.message == hookmsg::kChar ? event.wParam : u'#');
    }
    std::u16string told;
};

class TypingEchoTest : public ::testing::Test {
protected:
    void Send(std::u16string_view text, bool reported) {
        for (char16_t ch : text)
            echo.OnSent(Char(ch), reported, now);
    }
    void Echo(std::u16string_view text) {
        for (char16_t ch : text)
            echo.OnHookEvent(Char(ch), now);
    }
    static constexpr std::uint64_t kWait = TypingEcho::kEchoWaitMs;

    RecordingListener listener;
    TypingEcho echo{listener};
    std::uint64_t now = 1000;
};

TEST_F(TypingEchoTest, WithAHookCopyTheEchoIsToldInPlaceOfWhatWasSentOnce) {
    Send(u"bt", true);
    echo.Deliver(now);
    EXPECT_EQ(listener.told, u"") << "waits for the echo";
    Echo(u"xb"); // typing on the real keyboard comes between
    Echo(u"t");
    now += kWait;
    echo.Deliver(now);
    EXPECT_EQ(listener.told, u"xbt");
    EXPECT_EQ(echo.Pending(), 0u);
    Echo(u"b");
    EXPECT_EQ(listener.told, u"xbtb") << "the same character typed again is new typing";
}

TEST_F(TypingEchoTest, WithoutAHookCopyWhatWasSentIsToldAtTheNextDeliveryAndALateEchoIsDropped) {
    Send(u"btw", false);
    echo.Deliver(now);
    EXPECT_EQ(listener.told, u"btw");
    now += kWait - 1;
    Echo(u"bt"); // a hook copy there after all
    EXPECT_EQ(listener.told, u"btw");
    now += 1;
    echo.Deliver(now);
    EXPECT_EQ(echo.Pending(), 0u) << "w waited its time for the echo";
    Echo(u"w");
    EXPECT_EQ(listener.told, u"btww");
}

TEST_F(TypingEchoTest, AnEchoOverdueIsToldWithoutItInTheOrderSentAndNotAgainWhenItComes) {
    Send(u"a", true);
    now += 10;
    Send(u"b", false); // the target changed: what was sent before is told first
    echo.Deliver(now);
    EXPECT_EQ(listener.told, u"ab");
    Send(u"c", true);
    now += kWait - 1;
    echo.Deliver(now);
    EXPECT_EQ(listener.told, u"ab");
    now += 1;
    Echo(u"x"); // any record from the hook delivers what is due before it
    EXPECT_EQ(listener.told, u"abcx");
    Echo(u"c");
    EXPECT_EQ(listener.told, u"abcx");
}

TEST_F(TypingEchoTest, SettleTellsEverythingSentAndAnEchoSettlesWhatWasSentBeforeIt) {
    Send(u"ab", true);
    echo.Settle(now);
    EXPECT_EQ(listener.told, u"ab");
    Echo(u"ab");
    EXPECT_EQ(listener.told, u"ab");

    // A dialog took the Enter without a character: the echo of what followed settles it.
    echo.OnSent(Record(hookmsg::kKeyDown, 0x25), true, now);
    Send(u"\rc", true);
    Echo(u"c");
    EXPECT_EQ(listener.told, u"ab#\rc") << "the key and Enter told without their echo";
    EXPECT_EQ(echo.Pending(), 2u) << "the key down and Enter, told, still wait for theirs";
    echo.OnHookEvent(Record(hookmsg::kKeyDown, 0x25), now);
    EXPECT_EQ(listener.told, u"ab#\rc");
    EXPECT_EQ(echo.Pending(), 1u);
}

// The store hears the keyboard's typing through the echo: a key typed into a target without a
// hook copy matches, its recall is followed to its end, and typing after it matches again.
class SentTyping : public SentInputPort {
public:
    SentTyping(TypingEcho& echo, bool& reported, std::uint64_t& now)
        : echo_(echo), reported_(reported), now_(now) {}
    void OnSentInput(std::uint32_t message, std::uint32_t wParam) override {
        echo_.OnSent(Record(message, wParam), reported_, now_);
    }

private:
    TypingEcho& echo_;
    bool& reported_;
    std::uint64_t& now_;
};

class NoApplication : public MacroStorePort {
public:
    void OnMacroMatchChanged() override {}
    void OpenMacroScribe(std::uint8_t, const std::u16string&) override {}
};

class StoreThroughEchoTest : public ::testing::Test {
protected:
    StoreThroughEchoTest() {
        store.ReplaceMacros({{u"btw", u"by the way"}, {u"afk", u"away"}});
        store.SetOutput(&output, &target);
        output.SetSentInput(&sent);
    }
    void TypeByKeyboard(std::u16string_view text) {
        for (char16_t ch : text)
            output.SendCharacter(ch);
    }
    // The hook copy in the target reports what it got so far.
    void HookReports() {
        for (std::size_t& i = reportedUpTo; i < target.echo.size(); ++i)
            echo.OnHookEvent(Record(target.echo[i].first, target.echo[i].second), now);
    }

    NoApplication application;
    MacroStore store{application};
    TypingEcho echo{store};
    FakeKeyboardTarget target;
    OutputState state;
    KeystrokeOutput output{target, target, state};
    bool reported = false;
    std::uint64_t now = 5000;
    SentTyping sent{echo, reported, now};
    std::size_t reportedUpTo = 0;
};

TEST_F(StoreThroughEchoTest, WithoutAHookCopyTheKeyboardsTypingMatchesAndItsRecallEnds) {
    TypeByKeyboard(u"btw");
    echo.Deliver(now);
    ASSERT_TRUE(store.MatchShown());
    ASSERT_TRUE(store.RecallMacro(false, true));
    EXPECT_EQ(target.text, u"by the way");
    echo.Deliver(now);
    EXPECT_FALSE(store.IsSending()) << "the recall's own typing completed its echo";
    EXPECT_FALSE(store.MatchShown());
    TypeByKeyboard(u" afk");
    echo.Deliver(now);
    EXPECT_TRUE(store.MatchShown()) << "the first character after the recall counts";
}

TEST_F(StoreThroughEchoTest, WithAHookCopyEachCharacterCountsOnce) {
    reported = true;
    TypeByKeyboard(u"bbtw");
    HookReports();
    echo.Deliver(now + TypingEcho::kEchoWaitMs);
    EXPECT_FALSE(store.MatchShown()) << "bbtw, not bbbbttww";
    TypeByKeyboard(u" btw");
    HookReports();
    ASSERT_TRUE(store.MatchShown());
    ASSERT_TRUE(store.RecallMacro(false, true));
    EXPECT_TRUE(store.IsSending());
    HookReports();
    EXPECT_FALSE(store.IsSending());
    EXPECT_EQ(target.text, u"bbtw by the way");
}

class FakeProcesses : public TargetProcessPort {
public:
    TargetReach ReachOf(std::uintptr_t window) override {
        ++asked;
        return reach.count(window) ? reach[window] : TargetReach::kReported;
    }
    std::u16string TitleOf(std::uintptr_t window) override {
        return u"Window " + std::u16string(1, static_cast<char16_t>(u'0' + window));
    }
    bool IsPasswordField(std::uintptr_t focus) override {
        ++passwordAsked;
        return passwords.count(focus) != 0;
    }
    std::map<std::uintptr_t, TargetReach> reach;
    std::set<std::uintptr_t> passwords;
    int asked = 0;
    int passwordAsked = 0;
};

TEST(TargetWatchTest, AWindowRunningAsAdministratorGetsTheTipOncePerWindow) {
    FakeProcesses processes;
    processes.reach = {
        {1, TargetReach::kUnreachable}, {2, TargetReach::kSilent}, {3, TargetReach::kUnreachable}};
    TargetWatch watch(processes);
    const TargetWatch::Typing first = watch.OnTyping(1);
    EXPECT_EQ(first.reach, TargetReach::kUnreachable);
    EXPECT_EQ(first.tip, u"Glyphwell cannot type into Window 1: it runs as administrator.");
    EXPECT_EQ(watch.OnTyping(1).tip, u"") << "told once";
    EXPECT_EQ(processes.asked, 1) << "asked once per window";
    EXPECT_EQ(watch.OnTyping(2).reach, TargetReach::kSilent);
    EXPECT_EQ(watch.OnTyping(2).tip, u"");
    EXPECT_EQ(watch.OnTyping(3).tip,
              u"Glyphwell cannot type into Window 3: it runs as administrator.");
    EXPECT_EQ(watch.OnTyping(1).tip, u"") << "back to the first: told already";
    EXPECT_EQ(watch.OnTyping(0).reach, TargetReach::kReported) << "no target known";
}

TEST(TargetWatchTest, TypingPausesInAPasswordFieldAskedAgainOnlyWhenTheFocusMayHaveMoved) {
    FakeProcesses processes;
    processes.passwords = {7};
    TargetWatch watch(processes);
    EXPECT_TRUE(watch.Paused(7));
    EXPECT_TRUE(watch.Paused(7));
    EXPECT_EQ(processes.passwordAsked, 1);
    EXPECT_FALSE(watch.Paused(8));
    EXPECT_FALSE(watch.Paused(0)) << "no focus known";
    EXPECT_EQ(processes.passwordAsked, 2);
    processes.passwords = {8}; // the focus moved inside the window: a page's password field
    EXPECT_FALSE(watch.Paused(8));
    watch.FocusMayHaveMoved();
    EXPECT_TRUE(watch.Paused(8));
    EXPECT_EQ(processes.passwordAsked, 3);
}

} // namespace
} // namespace gw
