#include "hook/win/RingLock.h"

#include "hook/HookRing.h"

namespace {

// Busy tries yield the core this many times before they sleep: a holder keeps the lock for a
// few dozen instructions, unless the system took its core away in the middle.
constexpr unsigned kYieldingTries = 64;
// How often a waiter asks the system whether the holder still runs (a round trip to it).
constexpr unsigned kTriesPerHolderCheck = 16;

// True when the thread has ended, or no longer exists. A thread that cannot be opened for
// another reason (another user's, a higher integrity level's) counts as running.
bool ThreadEnded(std::uint32_t threadId) {
    HANDLE thread = ::OpenThread(SYNCHRONIZE, FALSE, threadId);
    if (!thread)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    ::CloseHandle(thread);
    return ended;
}

} // namespace

bool LockRingWaiting(gw::SharedArea& area, DWORD maxWaitMs) {
    const std::uint32_t self = ::GetCurrentThreadId();
    const DWORD start = ::GetTickCount();
    for (unsigned tries = 0;; ++tries) {
        if (gw::TryLockRing(area, self))
            return true;
        const std::uint32_t holder = gw::RingHolder(area);
        // Held by this thread's id outside any hold of ours: an ended thread had the same id.
        if (holder == self)
            return true;
        const bool checkHolder = maxWaitMs == 0 || (tries + 1) % kTriesPerHolderCheck == 0;
        if (holder != 0 && checkHolder && ThreadEnded(holder) &&
            gw::TakeOverRing(area, holder, self))
            return true;
        if (::GetTickCount() - start >= maxWaitMs)
            return false;
        if (tries < kYieldingTries)
            ::SwitchToThread();
        else
            ::Sleep(1);
    }
}
