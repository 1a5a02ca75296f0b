// GWHookHelper: sets the hook library's two procedures for the programs of its own bitness on
// behalf of a keyboard of the other bitness (a 64-bit keyboard's hooks reach 64-bit programs
// only). The library beside it records into the keyboard's shared area as any copy does. It
// ends when the keyboard ends, or when the keyboard posts WM_QUIT to its thread.
#include "framework/win/ProcAddress.h"
#include "framework/win/ProgramFolder.h"
#include "hook/HookHelperArguments.h"
#include "hook/SharedArea.h"

#include <windows.h>

#include <string>

namespace {

enum ExitCode : int { kEnded = 0, kBadArguments = 2, kNoKeyboard = 3, kNoHooks = 4 };

// The hook library in this program's own folder (never one found on the search path).
HMODULE LoadLibraryBesideProgram() {
    const std::wstring folder = ProgramFolder();
    return folder.empty() ? nullptr : ::LoadLibraryW((folder + L"GWOKHOOK.DLL").c_str());
}

HHOOK SetHook(HMODULE library, int type, const char* procedure) {
    const auto proc = ProcAddress<HOOKPROC>(library, procedure);
    return proc ? ::SetWindowsHookExW(type, proc, library, 0) : nullptr;
}

// Waits for the keyboard's end or a WM_QUIT, handling this thread's messages meanwhile.
void RunUntilTheKeyboardEnds(HANDLE keyboard) {
    for (;;) {
        if (::MsgWaitForMultipleObjects(1, &keyboard, FALSE, INFINITE, QS_ALLINPUT) !=
            WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return;
            ::DispatchMessageW(&msg);
        }
    }
}

// True when the window belongs to the process: the arguments name a running keyboard.
bool WindowOfProcess(std::uint32_t window, std::uint32_t process) {
    DWORD owner = 0;
    return ::GetWindowThreadProcessId(static_cast<HWND>(gw::HandleFromShared(window)), &owner) !=
               0 &&
           owner == process;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const std::wstring_view line = commandLine ? commandLine : L"";
    const auto arguments = gw::ParseHookHelperArguments(
        std::u16string_view(reinterpret_cast<const char16_t*>(line.data()), line.size()));
    if (!arguments)
        return kBadArguments;
    HANDLE keyboard = ::OpenProcess(SYNCHRONIZE, FALSE, arguments->keyboardProcess);
    if (!keyboard)
        return kNoKeyboard;
    if (!WindowOfProcess(arguments->mainWindow, arguments->keyboardProcess)) {
        ::CloseHandle(keyboard);
        return kNoKeyboard;
    }
    HMODULE library = LoadLibraryBesideProgram();
    HHOOK messageHook = SetHook(library, WH_GETMESSAGE, "GetMessageHookProc");
    HHOOK callHook = SetHook(library, WH_CALLWNDPROC, "CallWndHookProc");
    const bool hooked = messageHook && callHook;
    if (hooked)
        RunUntilTheKeyboardEnds(keyboard);
    if (messageHook)
        ::UnhookWindowsHookEx(messageHook);
    if (callHook)
        ::UnhookWindowsHookEx(callHook);
    ::CloseHandle(keyboard);
    return hooked ? kEnded : kNoHooks;
}
