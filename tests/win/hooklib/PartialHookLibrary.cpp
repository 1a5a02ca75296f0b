// A stand-in for the focus hook library that lacks what the keyboard needs, to see how it
// fails: built as "GWOKHOOK.DLL" with only the first hook procedure (GW_TEST_MESSAGE_HOOK_ONLY)
// or with neither.
#include <windows.h>

extern "C" {

#ifdef GW_TEST_MESSAGE_HOOK_ONLY
__declspec(dllexport) LRESULT CALLBACK GetMessageHookProc(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
#else
__declspec(dllexport) int NoHookProcedures() {
    return 0;
}
#endif

} // extern "C"
