#include "hook/HookRing.h"

#include <atomic>

namespace gw {

namespace {

bool IndicesInRange(const SharedAreaHeader& header) {
    return header.readIndex < kHookRingCapacity && header.writeIndex < kHookRingCapacity;
}

std::uint32_t Next(std::uint32_t index) {
    return index + 1 == kHookRingCapacity ? 0 : index + 1;
}

// A field that other processes may change without the lock.
std::uint32_t LoadShared(const std::uint32_t& field) {
    return std::atomic_ref<const std::uint32_t>(field).load(std::memory_order_acquire);
}

bool ExchangeHolder(SharedArea& area, std::uint32_t from, std::uint32_t to) {
    // Acquire on taking, release on giving back: the ring's contents move with the lock.
    return std::atomic_ref<std::uint32_t>(area.tail.ringHolder)
        .compare_exchange_strong(from, to, std::memory_order_acq_rel, std::memory_order_relaxed);
}

} // namespace

bool IsRecordedMessage(std::uint32_t message, std::uintptr_t wParam) {
    using namespace hookmsg;
    switch (message) {
    case kSetFocus:
    case kSetCursor:
    case kKeyDown:
    case kKeyUp:
    case kChar:
    case kHScroll:
    case kVScroll:
    case kLButtonUp:
    case kRButtonUp:
    case kMButtonUp:
    case kMouseWheel:
        return true;
    case kSysCommand:
        return IsScreenSaverCommand(wParam);
    default:
        return false;
    }
}

bool IsRecordedFromPasswordField(std::uint32_t message, std::uintptr_t wParam) {
    constexpr std::uintptr_t kShift = 0x10, kControl = 0x11, kMenu = 0x12, kCapital = 0x14;
    const bool modifier =
        wParam == kShift || wParam == kControl || wParam == kMenu || wParam == kCapital;
    return (message == hookmsg::kKeyDown || message == hookmsg::kKeyUp) && modifier;
}

namespace {

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The length of the common start of name and the lower-case ASCII word.
std::size_t MatchingStart(const char16_t* name, const char* word) {
    std::size_t n = 0;
    while (word[n] != 0 && FoldAscii(name[n]) == static_cast<char16_t>(word[n]))
        ++n;
    return n;
}

} // namespace

bool IsEditClassName(const char16_t* className) {
    if (!className)
        return false;
    // "Edit"; "RichEdit" and its versions ("RichEdit20W", "RICHEDIT50W", ...).
    if (MatchingStart(className, "edit") == 4 && className[4] == 0)
        return true;
    return MatchingStart(className, "richedit") == 8;
}

bool RecordsCaret(std::uint32_t message) {
    return message != hookmsg::kKeyDown && message != hookmsg::kChar;
}

bool WakesReader(std::uint32_t message, bool clicksWake) {
    using namespace hookmsg;
    switch (message) {
    case kKeyDown:
    case kChar:
        return false;
    case kSetCursor:
    case kLButtonUp:
    case kRButtonUp:
    case kMButtonUp:
    case kHScroll:
    case kVScroll:
    case kMouseWheel:
        return clicksWake;
    default:
        return true;
    }
}

RingWrite WriteHookEvent(SharedArea& area, const HookEvent& event) {
    SharedAreaHeader& header = area.header;
    if (header.overflow != 0)
        return RingWrite::kDropped;
    if (!IndicesInRange(header)) {
        header.overflow = 1;
        return RingWrite::kDropped;
    }
    const bool wasEmpty = header.readIndex == header.writeIndex;
    area.records[header.writeIndex] = event;
    header.writeIndex = Next(header.writeIndex);
    if (header.writeIndex == header.readIndex)
        header.overflow = 1;
    std::uint32_t& owed = area.tail.wakeUpOwed;
    if (!WakesReader(event.message, LoadShared(area.tail.clicksWake) != 0)) {
        if (wasEmpty)
            owed = 1;
        return RingWrite::kWritten;
    }
    const bool wake = wasEmpty || owed != 0;
    owed = 0;
    return wake ? RingWrite::kWrittenWakeReader : RingWrite::kWritten;
}

RingRead ReadHookEvent(SharedArea& area, HookEvent& event) {
    std::size_t count = 0;
    return ReadHookEvents(area, &event, 1, count);
}

RingRead ReadHookEvents(SharedArea& area, HookEvent* events, std::size_t max, std::size_t& count) {
    SharedAreaHeader& header = area.header;
    count = 0;
    if (header.overflow == 0 && !IndicesInRange(header)) {
        // A corrupted index is treated as an overflow: everything pending is dropped.
        header.overflow = 1;
    }
    if (header.overflow != 0) {
        header.readIndex = 0;
        header.writeIndex = 0;
        header.overflow = 0;
        return RingRead::kDiscarded;
    }
    while (count < max && header.readIndex != header.writeIndex) {
        events[count++] = area.records[header.readIndex];
        header.readIndex = Next(header.readIndex);
    }
    return count != 0 ? RingRead::kEvent : RingRead::kEmpty;
}

bool RingLooksEmpty(const SharedAreaHeader& header) {
    return LoadShared(header.overflow) == 0 &&
           LoadShared(header.readIndex) == LoadShared(header.writeIndex);
}

bool TryLockRing(SharedArea& area, std::uint32_t threadId) {
    return threadId != 0 && ExchangeHolder(area, 0, threadId);
}

void UnlockRing(SharedArea& area, std::uint32_t threadId) {
    ExchangeHolder(area, threadId, 0);
}

std::uint32_t RingHolder(const SharedArea& area) {
    return LoadShared(area.tail.ringHolder);
}

bool TakeOverRing(SharedArea& area, std::uint32_t endedHolder, std::uint32_t threadId) {
    return endedHolder != 0 && threadId != 0 && ExchangeHolder(area, endedHolder, threadId);
}

bool WantsCaret(const SharedArea& area) {
    return LoadShared(area.tail.wantsCaret) != 0;
}

void SetWantsCaret(SharedArea& area, bool wanted) {
    std::atomic_ref<std::uint32_t>(area.tail.wantsCaret)
        .store(wanted ? 1 : 0, std::memory_order_release);
}

void SetClicksWake(SharedArea& area, bool wake) {
    std::atomic_ref<std::uint32_t>(area.tail.clicksWake)
        .store(wake ? 1 : 0, std::memory_order_release);
}

} // namespace gw
