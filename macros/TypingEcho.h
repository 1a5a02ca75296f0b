#pragma once
// The keyboard's own typing as the typing listeners see it. A program with a copy of the hook
// library reports the characters typed into it; a console, an elevated or sandboxed program or
// one of the other bitness does not. So the keyboard notes what it sends, as the hook would
// record it, and each record reaches the listener once: through its echo from the hook, or
// without one where none comes.
//
// A record sent to a target known to report nothing is told at the next delivery. Otherwise it
// waits for its echo: the echo is told in its place. One whose echo has not come within
// kEchoWaitMs (or when everything typed is asked for, Settle) is told without it. A record told
// without its echo waits kEchoWaitMs more for it, so an echo that comes after all is not
// counted twice. An echo also settles the records sent before it: theirs is not coming (a
// dialog takes Enter and Tab without a character).
#include "hook/HookEvent.h"

#include <cstdint>
#include <deque>

namespace gw {

class TypingEcho {
public:
    static constexpr std::uint64_t kEchoWaitMs = 1000;

    explicit TypingEcho(CHookEventListener& typing) : typing_(typing) {}
    TypingEcho(const TypingEcho&) = delete;
    TypingEcho& operator=(const TypingEcho&) = delete;

    // The keyboard sent input that the hook records as `sent`; reported: the target has a
    // hook copy that records its typing.
    void OnSent(const HookEvent& sent, bool reported, std::uint64_t nowMs);
    // Tells the listener the records due: those of targets that report nothing and those whose
    // echo is overdue, with every record sent before them.
    void Deliver(std::uint64_t nowMs);
    // Tells the listener every record not yet told: what was typed counts now (a recall).
    void Settle(std::uint64_t nowMs);
    // A record from the hook: the echo of a record sent is told in its place once, or dropped
    // when the record was told already; every other record is passed on.
    void OnHookEvent(const HookEvent& event, std::uint64_t nowMs);

    // Records sent and not yet echoed (told or not).
    std::size_t Pending() const { return pending_.size(); }

private:
    struct Sent {
        HookEvent event;
        std::uint64_t sinceMs; // sent, or told without its echo
        bool due;              // to be told at the next delivery
        bool told;
    };
    // Tells the records not yet told before `end`.
    void TellUpTo(std::size_t end, std::uint64_t nowMs);

    CHookEventListener& typing_;
    std::deque<Sent> pending_;
};

} // namespace gw
