#include "hook/HookRing.h"
#include "shell/CaretFollowing.h"

#include <gtest/gtest.h>

#include <memory>

namespace gw {
namespace {

class HookRingTest : public ::testing::Test {
protected:
    HookRingTest() : area_(std::make_unique<SharedArea>()) {
        InitialiseSharedAreaHeader(area_->header);
    }

    static HookEvent Event(std::uint32_t n) {
        HookEvent event;
        event.window = 0x10000 + n;
        event.message = hookmsg::kChar;
        event.wParam = n;
        event.caretX = static_cast<std::int32_t>(n);
        return event;
    }
    // Writes count events numbered from first; how many were written.
    std::uint32_t Write(std::uint32_t count, std::uint32_t first = 0) {
        std::uint32_t written = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            written += WriteHookEvent(*area_, Event(first + i)) != RingWrite::kDropped ? 1 : 0;
        return written;
    }
    SharedAreaHeader& Header() { return area_->header; }

    std::unique_ptr<SharedArea> area_;
};

TEST(HookRecordedMessages, OnlyTheListedMessagesAreRecorded) {
    struct Case {
        std::uint32_t message;
        std::uintptr_t wParam;
        bool recorded;
    };
    const Case cases[] = {
        {0x0007, 0, true},       {0x0020, 0, true},  {0x0100, 0x41, true},  {0x0101, 0x41, true},
        {0x0102, 'a', true},     {0x0114, 0, true},  {0x0115, 0, true},     {0x0202, 0, true},
        {0x0205, 0, true},       {0x0208, 0, true},  {0x020A, 0, true},     {0x0112, 0xF140, true},
        {0x0112, 0xF142, true},  // the low four bits of a system command are the system's own
        {0x0112, 0xF020, false}, // SC_MINIMIZE
        {0x0201, 0, false},      {0x0203, 0, false}, {0x0204, 0, false},    // down, double
        {0x0200, 0, false},      {0x000F, 0, false}, {0x0104, 0x12, false}, // move, paint, sys key
        {0x036A, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecordedMessage(c.message, c.wParam), c.recorded)
            << std::hex << c.message << " " << c.wParam;
}

// Only the typing a keyboard mirrors comes out of a password field: modifier keys going down
// and up, never a character key and never the character itself.
TEST(HookRecordedMessages, APasswordFieldTellsOnlyItsModifierKeys) {
    struct Case {
        std::uint32_t message;
        std::uintptr_t wParam;
        bool recorded;
    };
    const Case cases[] = {
        {hookmsg::kKeyDown, 0x10, true},  {hookmsg::kKeyUp, 0x10, true},    // Shift
        {hookmsg::kKeyDown, 0x11, true},  {hookmsg::kKeyUp, 0x11, true},    // Ctrl
        {hookmsg::kKeyDown, 0x12, true},  {hookmsg::kKeyUp, 0x12, true},    // Alt
        {hookmsg::kKeyDown, 0x14, true},  {hookmsg::kKeyUp, 0x14, true},    // Caps Lock
        {hookmsg::kKeyDown, 'A', false},  {hookmsg::kKeyUp, '1', false},    // character keys
        {hookmsg::kKeyDown, 0x08, false}, {hookmsg::kKeyDown, 0x0D, false}, // Backspace, Enter
        {hookmsg::kChar, 0x10, false},    {hookmsg::kChar, 'a', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecordedFromPasswordField(c.message, c.wParam), c.recorded)
            << std::hex << c.message << " " << c.wParam;
}

TEST(HookRecordedMessages, ThePasswordStyleCountsOnlyForEditControls) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Edit", true},
        {u"EDIT", true},
        {u"edit", true},
        {u"RichEdit", true},
        {u"RichEdit20W", true},
        {u"RICHEDIT50W", true},
        {u"RichEdit20A", true},
        {u"Edit2", false},
        {u"Editor", false},
        {u"SysTreeView32", false},
        {u"SysListView32", false},
        {u"ListBox", false},
        {u"ComboBox", false},
        {u"Button", false},
        {u"REdit", false},
        {u"Rich", false},
        {u"", false},
        {nullptr, false},
    };
    for (const auto& [name, edit] : cases)
        EXPECT_EQ(IsEditClassName(name), edit)
            << (name ? std::string(name, name + std::char_traits<char16_t>::length(name)) : "null");
}

// The library asks for the caret only where the keyboard's handling of the event can use it.
TEST(HookRecordedMessages, EveryEventWhoseHandlingUsesTheCaretCarriesIt) {
    for (std::uint32_t message = 0; message < 0x400; ++message) {
        for (std::uintptr_t wParam : {std::uintptr_t{0x41}, std::uintptr_t{hookmsg::kScreenSave}}) {
            if (!IsRecordedMessage(message, wParam))
                continue;
            CaretFollowing caret;
            caret.lastTypedChar = 'a';
            const HookEventSteps steps =
                caret.PlanEvent(message, static_cast<std::uint32_t>(wParam), true, true,
                                [](char16_t) { return CharacterClass::kLetterOrDigit; });
            EXPECT_TRUE(!steps.caretStep || RecordsCaret(message)) << std::hex << message;
        }
    }
    EXPECT_FALSE(RecordsCaret(hookmsg::kKeyDown));
    EXPECT_FALSE(RecordsCaret(hookmsg::kChar));
}

// The first waking record since the ring was empty asks for a wake-up; a key-down or character
// asks for none, and the waking record after it asks even behind it (the key's key-up wakes the
// keyboard for all three, once the program has its character). Clicks and scrolling wake it only
// while the keyboard asks for them.
TEST_F(HookRingTest, TheFirstWakingRecordSinceTheRingWasEmptyAsksForAWakeUp) {
    using namespace hookmsg;
    constexpr std::uint32_t kTakeOne = 0, kTakeAll = 1, kClicksWake = 2, kClicksWait = 3;
    constexpr RingWrite kWake = RingWrite::kWrittenWakeReader, kNone = RingWrite::kWritten;
    struct Step {
        std::uint32_t message; // or what the reader does
        RingWrite expected = kNone;
    };
    // clang-format off
    const Step steps[] = {
        {kKeyUp, kWake}, {kKeyUp}, {kTakeOne}, {kSetFocus}, {kTakeAll}, // one still unread
        {kKeyDown}, {kChar}, {kKeyUp, kWake}, {kLButtonUp}, {kTakeAll}, // a typed key
        {kKeyDown}, {kTakeAll}, {kKeyUp, kWake}, {kTakeAll},            // taken before its key-up
        {kKeyUp, kWake}, {kKeyDown}, {kChar}, {kKeyUp}, {kTakeAll},     // behind a waking one
        {kSetCursor}, {kLButtonUp}, {kKeyUp, kWake}, {kTakeAll},        // a click waits for a key
        {kMouseWheel}, {kSetFocus, kWake}, {kTakeAll},
        {kClicksWake}, {kSetCursor, kWake}, {kLButtonUp}, {kTakeAll},   // asked for
        {kMouseWheel, kWake}, {kTakeAll},
        {kClicksWait}, {kRButtonUp}, {kVScroll}, {kTakeAll},
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.message == kClicksWake || step.message == kClicksWait) {
            SetClicksWake(*area_, step.message == kClicksWake);
            continue;
        }
        if (step.message == kTakeOne || step.message == kTakeAll) {
            HookEvent events[8];
            std::size_t count = 0;
            ReadHookEvents(*area_, events, step.message == kTakeOne ? 1 : 8, count);
            continue;
        }
        HookEvent event = Event(1);
        event.message = step.message;
        EXPECT_EQ(WriteHookEvent(*area_, event), step.expected) << "step " << i;
    }
}

TEST_F(HookRingTest, AnOverflowedRingTakesNothingUntilTheReaderHasEmptiedIt) {
    EXPECT_EQ(Write(kHookRingCapacity + 1), kHookRingCapacity) << "the last one finds it full";
    EXPECT_EQ(Header().overflow, 1u);
    HookEvent keyUp = Event(5);
    keyUp.message = hookmsg::kKeyUp;
    EXPECT_EQ(WriteHookEvent(*area_, keyUp), RingWrite::kDropped);
    HookEvent event;
    ASSERT_EQ(ReadHookEvent(*area_, event), RingRead::kDiscarded);
    EXPECT_EQ(WriteHookEvent(*area_, keyUp), RingWrite::kWrittenWakeReader);
}

TEST_F(HookRingTest, EventsComeOutInOrderAndTheRingIsThenEmpty) {
    ASSERT_EQ(Write(3), 3u);
    EXPECT_FALSE(RingLooksEmpty(Header()));
    HookEvent event;
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(ReadHookEvent(*area_, event), RingRead::kEvent);
        EXPECT_EQ(event.wParam, i);
        EXPECT_EQ(event.window, 0x10000 + i);
    }
    EXPECT_EQ(ReadHookEvent(*area_, event), RingRead::kEmpty);
    EXPECT_TRUE(RingLooksEmpty(Header()));
}

TEST_F(HookRingTest, TheWriteIndexWrapsToTheFirstRecord) {
    Header().readIndex = kHookRingCapacity - 1;
    Header().writeIndex = kHookRingCapacity - 1;
    ASSERT_EQ(Write(2, 7), 2u);
    EXPECT_EQ(Header().writeIndex, 1u);
    EXPECT_EQ(area_->records[kHookRingCapacity - 1].wParam, 7u);
    EXPECT_EQ(area_->records[0].wParam, 8u); // at offset 28, right after the header
    HookEvent event;
    ASSERT_EQ(ReadHookEvent(*area_, event), RingRead::kEvent);
    ASSERT_EQ(ReadHookEvent(*area_, event), RingRead::kEvent);
    EXPECT_EQ(event.wParam, 8u);
    EXPECT_EQ(Header().readIndex, 1u);
}

TEST_F(HookRingTest, SeveralEventsComeOutAtOnceInOrderAcrossTheWrap) {
    Header().readIndex = kHookRingCapacity - 2;
    Header().writeIndex = kHookRingCapacity - 2;
    ASSERT_EQ(Write(5, 10), 5u);
    HookEvent events[3];
    std::size_t count = 0;
    ASSERT_EQ(ReadHookEvents(*area_, events, 3, count), RingRead::kEvent);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(events[0].wParam, 10u);
    EXPECT_EQ(events[2].wParam, 12u); // from record 0, after the wrap
    ASSERT_EQ(ReadHookEvents(*area_, events, 3, count), RingRead::kEvent);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(events[1].wParam, 14u);
    EXPECT_EQ(ReadHookEvents(*area_, events, 3, count), RingRead::kEmpty);
    EXPECT_EQ(count, 0u);
}

TEST_F(HookRingTest, AFullRingOverflowsIsDiscardedWholeAndStartsAgain) {
    EXPECT_EQ(Write(kHookRingCapacity + 10), kHookRingCapacity);
    EXPECT_EQ(Header().overflow, 1u);
    EXPECT_FALSE(RingLooksEmpty(Header()));

    HookEvent event;
    event.wParam = 12345;
    EXPECT_EQ(ReadHookEvent(*area_, event), RingRead::kDiscarded);
    EXPECT_EQ(event.wParam, 12345u); // nothing handed out
    EXPECT_EQ(Header().readIndex, 0u);
    EXPECT_EQ(Header().writeIndex, 0u);
    EXPECT_EQ(Header().overflow, 0u);
    EXPECT_EQ(ReadHookEvent(*area_, event), RingRead::kEmpty);

    ASSERT_EQ(Write(1, 99), 1u);
    ASSERT_EQ(ReadHookEvent(*area_, event), RingRead::kEvent);
    EXPECT_EQ(event.wParam, 99u);
}

TEST_F(HookRingTest, OneLessThanTheCapacityFitsWithoutOverflow) {
    EXPECT_EQ(Write(kHookRingCapacity - 1), kHookRingCapacity - 1);
    EXPECT_EQ(Header().overflow, 0u);
    HookEvent event;
    ASSERT_EQ(ReadHookEvent(*area_, event), RingRead::kEvent);
    EXPECT_EQ(event.wParam, 0u);
}

TEST_F(HookRingTest, IndicesOutOfRangeEmptyTheRingOnEitherSide) {
    struct Case {
        std::uint32_t read;
        std::uint32_t write;
    };
    const Case hostile[] = {
        {kHookRingCapacity, 0}, {0, kHookRingCapacity}, {0xFFFFFFFF, 5}, {3, 0x80000000}};
    for (const Case& c : hostile) {
        // The reader empties the ring.
        InitialiseSharedAreaHeader(Header());
        Header().readIndex = c.read;
        Header().writeIndex = c.write;
        HookEvent event;
        EXPECT_EQ(ReadHookEvent(*area_, event), RingRead::kDiscarded);
        EXPECT_EQ(Header().readIndex, 0u);
        EXPECT_EQ(Header().writeIndex, 0u);
        EXPECT_EQ(Header().overflow, 0u);

        // A writer writes nothing and leaves the ring for the reader to empty.
        Header().readIndex = c.read;
        Header().writeIndex = c.write;
        EXPECT_EQ(Write(1), 0u);
        EXPECT_EQ(Header().overflow, 1u);
        EXPECT_EQ(ReadHookEvent(*area_, event), RingRead::kDiscarded);
        EXPECT_EQ(ReadHookEvent(*area_, event), RingRead::kEmpty);
    }
}

// The lock word: one holder at a time, given back only by its holder, taken over only from the
// holder that was found ended (not from one that took it meanwhile).
TEST_F(HookRingTest, TheRingLockHasOneHolderAndIsTakenOverOnlyFromTheEndedOne) {
    constexpr std::uint32_t kFirst = 0x104, kSecond = 0x208, kThird = 0x30C;
    EXPECT_FALSE(TryLockRing(*area_, 0)) << "no thread has id 0";
    ASSERT_TRUE(TryLockRing(*area_, kFirst));
    EXPECT_FALSE(TryLockRing(*area_, kSecond));
    UnlockRing(*area_, kSecond); // not the holder: nothing changes
    EXPECT_EQ(RingHolder(*area_), kFirst);

    // kFirst ended holding it; two waiters find it so, one takes it over.
    EXPECT_TRUE(TakeOverRing(*area_, kFirst, kSecond));
    EXPECT_FALSE(TakeOverRing(*area_, kFirst, kThird)) << "changed hands meanwhile";
    EXPECT_EQ(RingHolder(*area_), kSecond);
    UnlockRing(*area_, kSecond);
    EXPECT_EQ(RingHolder(*area_), 0u);
    EXPECT_FALSE(TakeOverRing(*area_, 0, kThird)) << "a free lock is taken, not taken over";
    EXPECT_TRUE(TryLockRing(*area_, kThird));
}

} // namespace
} // namespace gw
