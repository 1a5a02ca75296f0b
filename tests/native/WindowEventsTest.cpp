// The system's window events as a source of target tracking and caret steps: which events are
// gathered and how they join, which call for a step given what the tracking holds (a change the
// hook's records told already, the keyboard's own windows), whose caret is watched, and the
// order in which the caret of a window without a system caret is asked for.
#include "shell/WindowEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw {
namespace {

// Win32 values, written out here so a wrong one in the code shows.
constexpr std::uint32_t kForeground = 0x0003;
constexpr std::uint32_t kCreate = 0x8000;
constexpr std::uint32_t kShow = 0x8002;
constexpr std::uint32_t kHide = 0x8003;
constexpr std::uint32_t kFocus = 0x8005;
constexpr std::uint32_t kValueChange = 0x800E;
constexpr std::uint32_t kLocationChange = 0x800B;
constexpr std::int32_t kWindowObject = 0;
constexpr std::int32_t kClientObject = -4;
constexpr std::int32_t kCaret = -8;

constexpr std::uintptr_t kTarget = 0x100;
constexpr std::uintptr_t kEdit = 0x104;
constexpr std::uintptr_t kOtherTarget = 0x200;
constexpr std::uintptr_t kOtherEdit = 0x204;
constexpr std::uintptr_t kOwnView = 0x300;

TEST(WindowEventQueue, GathersTheLastFocusAndCaretChangeAndWakesOnlyForTheFirst) {
    WindowEventQueue queue;
    // Of no use here: a window made, a window's own move or show, a value, a focus on nothing.
    for (const WindowEvent& dropped :
         {WindowEvent{kCreate, kEdit, kWindowObject, 7}, WindowEvent{kLocationChange, kEdit, 0, 7},
          WindowEvent{kShow, kEdit, kWindowObject, 7}, WindowEvent{kValueChange, kEdit, -4, 7},
          WindowEvent{kHide, kEdit, kCaret, 7}, WindowEvent{kFocus, 0, kClientObject, 7}})
        EXPECT_FALSE(queue.Add(dropped)) << dropped.event;
    WindowEventQueue::Pending none = queue.Take();
    EXPECT_FALSE(none.focus || none.caret);

    const WindowEvent focus{kFocus, kEdit, kClientObject, 7};
    const WindowEvent foreground{kForeground, kOtherTarget, kWindowObject, 9};
    const WindowEvent shown{kShow, kOtherEdit, kCaret, 9};
    const WindowEvent moved{kLocationChange, kOtherEdit, kCaret, 9};
    EXPECT_TRUE(queue.Add(focus));
    EXPECT_FALSE(queue.Add(shown));
    EXPECT_FALSE(queue.Add(foreground));
    EXPECT_FALSE(queue.Add(moved));
    const WindowEventQueue::Pending pending = queue.Take();
    EXPECT_EQ(pending.focus, foreground);
    EXPECT_EQ(pending.caret, moved);

    // Taken: the next event wakes the frame again.
    none = queue.Take();
    EXPECT_FALSE(none.focus || none.caret);
    EXPECT_TRUE(queue.Add(moved));
}

TEST(PlanWindowEvent, TracksOnlyWhatTheTrackingDoesNotHoldAndNeverTheKeyboardsOwnWindows) {
    const TrackedTarget tracked{kTarget, kEdit};
    struct Case {
        const char* what;
        WindowEvent event;
        WindowEventStep foreign;
    };
    const Case cases[] = {
        {"foreground to another program",
         {kForeground, kOtherTarget, kWindowObject, 9},
         WindowEventStep::kTrack},
        {"foreground to the target already tracked",
         {kForeground, kTarget, kWindowObject, 7},
         WindowEventStep::kNone},
        {"focus to another window",
         {kFocus, kOtherEdit, kClientObject, 9},
         WindowEventStep::kTrack},
        {"focus to the window the hook told of",
         {kFocus, kEdit, kClientObject, 7},
         WindowEventStep::kNone},
        {"focus inside the target, another control",
         {kFocus, kTarget, kClientObject, 7},
         WindowEventStep::kTrack},
        {"caret shown", {kShow, kEdit, kCaret, 7}, WindowEventStep::kCaretStep},
        {"caret moved", {kLocationChange, kEdit, kCaret, 7}, WindowEventStep::kCaretStep},
        {"caret hidden", {kHide, kEdit, kCaret, 7}, WindowEventStep::kNone},
        {"a window moved", {kLocationChange, kEdit, kWindowObject, 7}, WindowEventStep::kNone},
        {"no window", {kFocus, 0, kClientObject, 7}, WindowEventStep::kNone},
    };
    for (const Case& c : cases) {
        std::vector<std::uintptr_t> asked;
        const auto foreign = [&](std::uintptr_t window) {
            asked.push_back(window);
            return false;
        };
        EXPECT_EQ(PlanWindowEvent(c.event, tracked, foreign), c.foreign) << c.what;
        // The process is asked (a call to the system) only where a step is left to skip.
        EXPECT_EQ(asked.size(), c.foreign == WindowEventStep::kNone ? 0u : 1u) << c.what;
        const auto own = [](std::uintptr_t) { return true; };
        EXPECT_EQ(PlanWindowEvent(c.event, tracked, own), WindowEventStep::kNone) << c.what;
    }
}

TEST(PlanWindowEvent, AChangeIsHandledOnceWhicheverSourceToldItFirst) {
    const auto foreign = [](std::uintptr_t) { return false; };
    // The hook's record moved the tracking to the other program: its event changes nothing.
    EXPECT_EQ(PlanWindowEvent({kFocus, kOtherEdit, kClientObject, 9}, {kOtherTarget, kOtherEdit},
                              foreign),
              WindowEventStep::kNone);
    // No hook copy there: the event moves it, and the same event again finds it moved.
    TrackedTarget tracked{kTarget, kEdit};
    const WindowEvent focus{kFocus, kOtherEdit, kClientObject, 9};
    ASSERT_EQ(PlanWindowEvent(focus, tracked, foreign), WindowEventStep::kTrack);
    tracked = {kOtherTarget, kOtherEdit};
    EXPECT_EQ(PlanWindowEvent(focus, tracked, foreign), WindowEventStep::kNone);
    EXPECT_EQ(PlanWindowEvent({kForeground, kOtherTarget, kWindowObject, 9}, tracked, foreign),
              WindowEventStep::kNone);
}

TEST(CaretWatch, WatchesTheFocusedThreadWhileFollowingIsOnAndNoHookRecordCameFromIt) {
    CaretWatch watch;
    // Following off: nothing uses the caret, nothing is watched.
    EXPECT_EQ(watch.FocusTracked(kEdit, 7), std::nullopt);
    EXPECT_EQ(watch.HookRecord(kOtherEdit), std::nullopt);

    EXPECT_EQ(watch.SetEnabled(true), 7u);
    // Records from other windows (the pen over the keyboard's own view) change nothing.
    EXPECT_EQ(watch.HookRecord(kOwnView), std::nullopt);
    // A record from the focused window: the hook copy there tells its caret.
    EXPECT_EQ(watch.HookRecord(kEdit), 0u);
    EXPECT_EQ(watch.HookRecord(kEdit), std::nullopt);
    EXPECT_EQ(watch.HookRecord(kOwnView), std::nullopt);

    // The focus moves to a program no hook copy reaches (told by the window events).
    EXPECT_EQ(watch.FocusTracked(kOtherEdit, 9), 9u);
    EXPECT_EQ(watch.FocusTracked(kOtherEdit, 9), std::nullopt);
    // Back, by the hook's record of the change: the tracking it led to watches nothing.
    EXPECT_EQ(watch.HookRecord(kEdit), std::nullopt);
    EXPECT_EQ(watch.FocusTracked(kEdit, 7), 0u);
    // No focused window: nothing to watch.
    EXPECT_EQ(watch.FocusTracked(kOtherEdit, 9), 9u);
    EXPECT_EQ(watch.FocusTracked(0, 0), 0u);
    EXPECT_EQ(watch.FocusTracked(kOtherEdit, 9), 9u);
    EXPECT_EQ(watch.SetEnabled(false), 0u);
    EXPECT_EQ(watch.SetEnabled(false), std::nullopt);
}

class FakeLookup : public CaretLookupPort {
public:
    std::optional<CaretAt> SystemCaret() override { return Ask("system", system); }
    std::optional<CaretAt> AccessibleCaret() override { return Ask("accessible", accessible); }
    std::optional<CaretAt> TextPatternCaret() override { return Ask("text", text); }

    std::optional<CaretAt> system, accessible, text;
    std::string asked;

private:
    std::optional<CaretAt> Ask(const char* name, const std::optional<CaretAt>& answer) {
        asked += asked.empty() ? name : std::string(" ") + name;
        return answer;
    }
};

TEST(CaretLookup, AsksEachSourceOnlyWhenTheOnesBeforeFoundNone) {
    const CaretAt at{{12, 30}, {100, 200}};
    struct Case {
        const char* found;
        const char* asked;
    };
    for (const Case& c : {Case{"system", "system"}, Case{"accessible", "system accessible"},
                          Case{"text", "system accessible text"}}) {
        FakeLookup port;
        const std::string found = c.found;
        (found == "system"       ? port.system
         : found == "accessible" ? port.accessible
                                 : port.text) = at;
        CaretLookup lookup;
        EXPECT_EQ(lookup.Find(port), at) << c.found;
        EXPECT_EQ(port.asked, c.asked);
    }
}

TEST(CaretLookup, AWindowWhereNeitherAccessibleSourceFoundACaretIsNotAskedAgainUntilTheFocusMoves) {
    FakeLookup port;
    CaretLookup lookup;
    EXPECT_EQ(lookup.Find(port), std::nullopt);
    EXPECT_EQ(port.asked, "system accessible text");
    port.asked.clear();
    // Each key in it calls for a caret step: only the system caret is asked again.
    EXPECT_EQ(lookup.Find(port), std::nullopt);
    port.system = CaretAt{{5, 16}, {0, 0}};
    EXPECT_EQ(lookup.Find(port), port.system);
    EXPECT_EQ(port.asked, "system system");

    port.asked.clear();
    port.system.reset();
    port.accessible = CaretAt{{7, 8}, {9, 10}};
    lookup.FocusChanged();
    EXPECT_EQ(lookup.Find(port), port.accessible);
    EXPECT_EQ(port.asked, "system accessible");
}

} // namespace
} // namespace gw
