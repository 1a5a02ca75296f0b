#include "shell/win/TypingEchoFeed.h"

#include "hook/HookRing.h"
#include "hook/SharedArea.h"

namespace {

std::uintptr_t Handle(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

// The feed of the user-interface thread, for its thread timer.
CTypingEchoFeed* g_timerFeed = nullptr;

} // namespace

void CALLBACK CTypingEchoFeed::OnEchoOverdue(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    if (g_timerFeed && g_timerFeed->overdueTimer_ == timer) {
        g_timerFeed->overdueTimer_ = 0;
        g_timerFeed->Deliver();
    }
}

CTypingEchoFeed::CTypingEchoFeed(CHookEventListener& typing, gw::TargetProcessPort& processes)
    : echo_(typing), watch_(processes) {}

CTypingEchoFeed::~CTypingEchoFeed() {
    if (overdueTimer_)
        ::KillTimer(nullptr, overdueTimer_);
    if (g_timerFeed == this)
        g_timerFeed = nullptr;
}

void CTypingEchoFeed::Start(Keyboard keyboard) {
    keyboard_ = std::move(keyboard);
    thread_ = ::GetCurrentThreadId();
    g_timerFeed = this;
}

bool CTypingEchoFeed::SetPaused(bool paused) {
    if (paused != paused_) {
        paused_ = paused;
        keyboard_.showPaused(paused);
    }
    return paused;
}

void CTypingEchoFeed::OnSentInput(std::uint32_t message, std::uint32_t wParam) {
    if (thread_ != 0 && ::GetCurrentThreadId() == thread_)
        sent_.emplace_back(message, wParam);
}

// The target and its focus are those the keys went to: the hook's events that may change them
// are handed out after this.
void CTypingEchoFeed::TakeSent() {
    if (sent_.empty())
        return;
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> sent = std::move(sent_);
    sent_.clear();
    if (SetPaused(watch_.Paused(Handle(keyboard_.focusedWindow()))))
        return;
    HWND target = keyboard_.targetWindow();
    const gw::TargetWatch::Typing typing = watch_.OnTyping(Handle(target));
    if (!typing.tip.empty())
        tip_.Show(typing.tip, keyboard_.tipOver);
    if (typing.reach == gw::TargetReach::kUnreachable)
        return;
    if (typing.reach == gw::TargetReach::kReported)
        overdueTimer_ =
            ::SetTimer(nullptr, overdueTimer_, static_cast<UINT>(gw::TypingEcho::kEchoWaitMs) + 20,
                       &CTypingEchoFeed::OnEchoOverdue);
    const std::uint64_t now = ::GetTickCount64();
    for (const auto& [message, wParam] : sent) {
        gw::HookEvent record;
        record.window = gw::HandleToShared(target);
        record.message = message;
        record.wParam = wParam;
        echo_.OnSent(record, typing.reach == gw::TargetReach::kReported, now);
    }
}

void CTypingEchoFeed::OnHookEvent(const gw::HookEvent& event) {
    TakeSent();
    HWND window = static_cast<HWND>(gw::HandleFromShared(event.window));
    switch (event.message) {
    case gw::hookmsg::kSetFocus:
        watch_.FocusMayHaveMoved();
        SetPaused(watch_.Paused(Handle(window)));
        break;
    case gw::hookmsg::kLButtonUp:
        // A click into the focused window may move its accessible focus (a page's field).
        if (window == keyboard_.focusedWindow())
            watch_.FocusMayHaveMoved();
        break;
    case gw::hookmsg::kChar:
        if (SetPaused(watch_.Paused(Handle(window))))
            return;
        break;
    default:
        break;
    }
    echo_.OnHookEvent(event, ::GetTickCount64());
}

void CTypingEchoFeed::Deliver() {
    TakeSent();
    echo_.Deliver(::GetTickCount64());
}

void CTypingEchoFeed::Settle() {
    TakeSent();
    echo_.Settle(::GetTickCount64());
}
