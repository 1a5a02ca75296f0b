#pragma once
// Opening a page, a document or a program as the user's shell does (the "open" verb, shown
// normally), and finding the system's own information program.
#include <windows.h>

#include <string>

// False when the shell could not open it.
bool OpenWithShell(HWND owner, const std::wstring& target);

// The full path of the system's information program, or empty where the system has none: the
// program the shell registers under "msinfo32.exe" (App Paths), else the one in the system
// folder.
std::wstring SystemInformationProgram();
