#include "macros/TypingEcho.h"

#include "hook/HookRing.h"

namespace gw {

namespace {

bool IsEchoOf(const HookEvent& echo, const HookEvent& sent) {
    return echo.message == sent.message && echo.wParam == sent.wParam;
}

} // namespace

void TypingEcho::OnSent(const HookEvent& sent, bool reported, std::uint64_t nowMs) {
    pending_.push_back({sent, nowMs, !reported, false});
}

void TypingEcho::TellUpTo(std::size_t end, std::uint64_t nowMs) {
    for (std::size_t i = 0; i < end && i < pending_.size(); ++i) {
        Sent& sent = pending_[i];
        if (sent.told)
            continue;
        sent.told = true;
        sent.due = false;
        sent.sinceMs = nowMs;
        // The listener may send (a recall types its content), which appends records: the
        // element is not used after the call.
        const HookEvent event = sent.event;
        typing_.OnHookEvent(event);
    }
}

void TypingEcho::Deliver(std::uint64_t nowMs) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Sent& sent = pending_[i];
        if (!sent.told && (sent.due || nowMs - sent.sinceMs >= kEchoWaitMs))
            end = i + 1;
    }
    TellUpTo(end, nowMs);
    // Records told that no echo followed in time: none is coming.
    while (!pending_.empty() && pending_.front().told &&
           nowMs - pending_.front().sinceMs >= kEchoWaitMs)
        pending_.pop_front();
}

void TypingEcho::Settle(std::uint64_t nowMs) {
    TellUpTo(pending_.size(), nowMs);
}

void TypingEcho::OnHookEvent(const HookEvent& event, std::uint64_t nowMs) {
    Deliver(nowMs);
    const bool mayEcho = event.message == hookmsg::kChar || event.message == hookmsg::kKeyDown ||
                         event.message == hookmsg::kKeyUp;
    for (std::size_t i = 0; mayEcho && i < pending_.size(); ++i) {
        if (!IsEchoOf(event, pending_[i].event))
            continue;
        TellUpTo(i, nowMs);
        const bool told = pending_[i].told;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!told)
            typing_.OnHookEvent(event);
        return;
    }
    typing_.OnHookEvent(event);
}

} // namespace gw
