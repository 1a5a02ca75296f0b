#include "hook/win/HookHelperProcess.h"

#include "framework/win/WideString.h"
#include "hook/HookHelperArguments.h"
#include "hook/SharedArea.h"

namespace {

constexpr DWORD kEndWaitMs = 1000;

} // namespace

bool CHookHelperProcess::Start(const std::wstring& program, HWND mainWindow) {
    Stop();
    const gw::HookHelperArguments arguments{::GetCurrentProcessId(),
                                            gw::HandleToShared(mainWindow)};
    // The program's name in quotes, as its own first argument.
    std::wstring commandLine =
        L"\"" + program + L"\" " + ToWide(gw::FormatHookHelperArguments(arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    process_.Reset(started.hProcess);
    threadId_ = started.dwThreadId;
    return true;
}

bool CHookHelperProcess::HasEnded() const {
    return process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0;
}

void CHookHelperProcess::Stop() {
    if (!process_)
        return;
    ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    if (::WaitForSingleObject(process_.Get(), kEndWaitMs) == WAIT_TIMEOUT)
        ::TerminateProcess(process_.Get(), 1);
    process_.Reset();
    threadId_ = 0;
}
