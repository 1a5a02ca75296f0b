#include "framework/win/ShellOpen.h"

#include <shellapi.h>

namespace {

constexpr wchar_t kInformationProgram[] = L"msinfo32.exe";
constexpr wchar_t kAppPathsKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msinfo32.exe";

bool IsFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The registered path, without the quotes it may be written with; empty when there is none.
std::wstring RegisteredPath() {
    wchar_t path[MAX_PATH] = {};
    DWORD bytes = sizeof(path);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kAppPathsKey, nullptr, RRF_RT_REG_SZ, nullptr, path,
                       &bytes) != ERROR_SUCCESS)
        return {};
    std::wstring text = path;
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = text.substr(1, text.size() - 2);
    return text;
}

std::wstring InSystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::wstring(folder) + L"\\" + kInformationProgram;
}

} // namespace

bool OpenWithShell(HWND owner, const std::wstring& target) {
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32; // the shell's convention: above 32 is success
}

std::wstring SystemInformationProgram() {
    for (const std::wstring& path : {RegisteredPath(), InSystemFolder()})
        if (!path.empty() && IsFile(path))
            return path;
    return {};
}
