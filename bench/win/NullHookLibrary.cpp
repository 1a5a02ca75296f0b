// The floor for any keyboard with global hooks: a library whose two hook procedures only pass
// the message on. The tap latency probe installs them on every thread of the desktop, as the
// keyboard installs its own, to measure what the system charges for the hooks alone.
#include <windows.h>

extern "C" {

__declspec(dllexport) LRESULT CALLBACK NullGetMessageProc(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

__declspec(dllexport) LRESULT CALLBACK NullCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // extern "C"
