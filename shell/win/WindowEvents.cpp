#include "shell/win/WindowEvents.h"

#include "framework/win/ProcAddress.h"

#include <oleacc.h>

CWindowEvents* CWindowEvents::listening_ = nullptr;

namespace {

// WINEVENT_SKIPOWNPROCESS asks the system to spare the keyboard its own windows' events (Wine
// sends them all the same; the frame checks again).
constexpr DWORD kOutOfContext = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;

HWINEVENTHOOK Listen(DWORD first, DWORD last, WINEVENTPROC callback, DWORD thread = 0) {
    return ::SetWinEventHook(first, last, nullptr, callback, 0, thread, kOutOfContext);
}

template <std::size_t N> void Unhook(std::array<HWINEVENTHOOK, N>& hooks) {
    for (HWINEVENTHOOK& hook : hooks) {
        if (hook)
            ::UnhookWinEvent(hook);
        hook = nullptr;
    }
}

} // namespace

bool CWindowEvents::Start(HWND window, UINT_PTR timer) {
    Stop();
    window_ = window;
    timer_ = timer;
    listening_ = this;
    focusHooks_ = {Listen(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, Callback),
                   Listen(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, Callback)};
    return focusHooks_[0] || focusHooks_[1];
}

void CWindowEvents::Stop() {
    Unhook(focusHooks_);
    Unhook(caretHooks_);
    caretThread_ = 0;
    if (listening_ == this)
        listening_ = nullptr;
}

void CWindowEvents::WatchCaret(DWORD thread) {
    if (thread == caretThread_ || listening_ != this)
        return;
    Unhook(caretHooks_);
    caretThread_ = thread;
    if (thread == 0)
        return;
    // The caret's hide changes nothing: a caret step without a caret leaves the keyboard alone.
    caretHooks_ = {
        Listen(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, Callback, thread),
        Listen(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, Callback, thread)};
}

void CALLBACK CWindowEvents::Callback(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG,
                                      DWORD thread, DWORD) {
    CWindowEvents* self = listening_;
    if (!self)
        return;
    const gw::WindowEvent gathered{event, reinterpret_cast<std::uintptr_t>(window),
                                   static_cast<std::int32_t>(object), thread};
    if (self->queue_.Add(gathered))
        ::SetTimer(self->window_, self->timer_, gw::kWindowEventRestMs, nullptr);
}

std::optional<gw::CaretAt> CWin32CaretLookup::SystemCaret() {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!thread_ || !::GetGUIThreadInfo(thread_, &info) || !info.hwndCaret)
        return std::nullopt;
    POINT origin{0, 0};
    ::ClientToScreen(info.hwndCaret, &origin);
    return gw::CaretAt{{info.rcCaret.left, info.rcCaret.top}, {origin.x, origin.y}};
}

std::optional<gw::CaretAt> CWin32CaretLookup::AccessibleCaret() {
    if (!focus_)
        return std::nullopt;
    // Loaded the first time a window without a system caret is met, never at start.
    static const HMODULE library = ::LoadLibraryW(L"oleacc.dll");
    using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static const auto objectFromWindow =
        ProcAddress<ObjectFromWindow>(library, "AccessibleObjectFromWindow");
    IAccessible* caret = nullptr;
    if (!objectFromWindow ||
        FAILED(objectFromWindow(focus_, static_cast<DWORD>(OBJID_CARET), IID_IAccessible,
                                reinterpret_cast<void**>(&caret))) ||
        !caret)
        return std::nullopt;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    long left = 0, top = 0, width = 0, height = 0;
    const HRESULT located = caret->accLocation(&left, &top, &width, &height, self);
    caret->Release();
    // A window without a caret answers with an empty rectangle.
    if (FAILED(located) || (width == 0 && height == 0))
        return std::nullopt;
    POINT origin{0, 0};
    ::ClientToScreen(focus_, &origin);
    return gw::CaretAt{{left - origin.x, top - origin.y}, {origin.x, origin.y}};
}
