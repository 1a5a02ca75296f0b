#pragma once
// The folder of the running program's file, with its trailing backslash; empty when the
// system cannot tell it (a path longer than the classic limit).
#include <windows.h>

#include <string>

inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L'\\') + 1);
    return folder;
}
