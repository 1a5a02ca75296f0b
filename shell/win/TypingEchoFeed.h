#pragma once
// The keyboard's own typing on its way to the typing listeners (the macro store): told by the
// keystroke output as it is sent, and by the hook library as its echo, each record reaches them
// once (gw::TypingEcho). Which targets report their typing, and which the system keeps the
// keyboard's input from, is learnt once per window (gw::TargetWatch); a window the keyboard cannot
// type into gets a tip once, and what was sent there counts as typed nowhere. Typing into a
// password field (as the target's focused window or accessible object says) is passed on neither
// as sent nor as echoed, and a sign on the keyboard shows it.
//
// The user-interface thread's typing only: Macro Scribe, on its own thread, follows its sends'
// echo itself.
#include "hook/HookEvent.h"
#include "keyboard/KeystrokeOutput.h"
#include "macros/TypingEcho.h"
#include "shell/TargetReach.h"
#include "shell/win/KeyboardTip.h"

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

class CTypingEchoFeed final : public gw::SentInputPort, public CHookEventListener {
public:
    CTypingEchoFeed(CHookEventListener& typing, gw::TargetProcessPort& processes);
    ~CTypingEchoFeed() override;
    CTypingEchoFeed(const CTypingEchoFeed&) = delete;
    CTypingEchoFeed& operator=(const CTypingEchoFeed&) = delete;

    // What the feed needs of the keyboard: the window it types into, the window with the focus
    // there, the sign that typing is not watched (a password field), the window a tip is shown
    // over.
    struct Keyboard {
        std::function<HWND()> targetWindow;
        std::function<HWND()> focusedWindow;
        std::function<void(bool)> showPaused;
        HWND tipOver = nullptr;
    };
    // On the user-interface thread.
    void Start(Keyboard keyboard);

    // Only kept: the stroke's keys go out first, and what they were is taken up by TakeSent.
    void OnSentInput(std::uint32_t message, std::uint32_t wParam) override;
    // Takes up what was sent since: before the hook's events are handed out.
    void TakeSent();
    void OnHookEvent(const gw::HookEvent& event) override;
    // The idle step: records due reach the listeners.
    void Deliver();
    // Before a recall: everything typed counts.
    void Settle();

    const CKeyboardTip& Tip() const { return tip_; }

private:
    // Typing into the focused window is (not) watched; the sign follows. Returns paused.
    bool SetPaused(bool paused);
    // An echo awaited is overdue at the latest when this thread timer fires: what is due is
    // delivered then, without waiting for the next message.
    static void CALLBACK OnEchoOverdue(HWND, UINT, UINT_PTR timer, DWORD);

    gw::TypingEcho echo_;
    gw::TargetWatch watch_;
    CKeyboardTip tip_;
    Keyboard keyboard_;
    DWORD thread_ = 0;
    UINT_PTR overdueTimer_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sent_; // message, wParam
    bool paused_ = false;
};
