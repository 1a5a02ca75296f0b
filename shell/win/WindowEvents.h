#pragma once
// The system's out-of-context window events, delivered to the user-interface thread that
// listens: the focus and foreground changes of every program, and the caret of the one thread
// watched. The callback only gathers them; the frame handles them when its timer fires.
#include "shell/WindowEvents.h"

#include <windows.h>

#include <array>

class CWindowEvents {
public:
    CWindowEvents() = default;
    ~CWindowEvents() { Stop(); }
    CWindowEvents(const CWindowEvents&) = delete;
    CWindowEvents& operator=(const CWindowEvents&) = delete;

    // Listens on this thread; events waiting start the window's timer (kWindowEventRestMs).
    // One object listens at a time. False when the system took none of the hooks.
    bool Start(HWND window, UINT_PTR timer);
    void Stop();
    // Listens for the caret of this thread only (0: of none).
    void WatchCaret(DWORD thread);
    gw::WindowEventQueue::Pending Take() { return queue_.Take(); }

private:
    static void CALLBACK Callback(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                  LONG child, DWORD thread, DWORD time);

    static CWindowEvents* listening_;
    HWND window_ = nullptr;
    UINT_PTR timer_ = 0;
    std::array<HWINEVENTHOOK, 2> focusHooks_{};
    std::array<HWINEVENTHOOK, 2> caretHooks_{};
    DWORD caretThread_ = 0;
    gw::WindowEventQueue queue_;
};

// The caret of a focused window, asked for in the order of gw::CaretLookup. UI Automation's
// turn finds nothing: MinGW's headers declare none of its client interfaces (the automation
// object, elements, the text pattern), so bringing it in means declaring them all by hand.
class CWin32CaretLookup : public gw::CaretLookupPort {
public:
    CWin32CaretLookup(HWND focus, DWORD thread) : focus_(focus), thread_(thread) {}
    std::optional<gw::CaretAt> SystemCaret() override;
    std::optional<gw::CaretAt> AccessibleCaret() override;
    std::optional<gw::CaretAt> TextPatternCaret() override { return std::nullopt; }

private:
    HWND focus_;
    DWORD thread_;
};
