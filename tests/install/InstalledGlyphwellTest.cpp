// Glyphwell as the installer leaves it, run by scripts/installer-test.sh in a fresh Wine prefix:
// the tests named Installed* after the silent install, Uninstalled* after the silent uninstall,
// AfterRestart* after a restart of the prefix, which removes the files left in use.
// The script passes the installer (GW_INSTALLER, a Windows path) and the version
// (GW_VERSION) in the environment.
#include "tests/e2e/E2ESupport.h"
#include "tests/win/Screenshots.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using e2e::kFrameClass;
using e2e::kViewClass;
constexpr WPARAM kHelpTopics = 0xE143;
constexpr WPARAM kGameHowToPlay = 40032;
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glyphwell";
const wchar_t* const kLanguages[] = {L"Deutsch", L"Espa\u00F1ol", L"Fran\u00E7ais",
                                     L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
                                     L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"};
// The 64-bit install's: the 32-bit hook helper and library too.
const wchar_t* const kShippedBinaries[] = {
    L"Glyphwell.exe", L"GWOKHOOK.DLL",          L"GWExt000.dll",     L"Touchpad.dll",
    L"GW Game.exe",   L"x86\\GWHookHelper.exe", L"x86\\GWOKHOOK.DLL"};

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

std::wstring InstallFolder() {
    return KnownFolder(FOLDERID_ProgramFiles) + L"\\Glyphwell";
}
std::wstring MenuFolder() {
    return KnownFolder(FOLDERID_CommonPrograms) + L"\\Glyphwell";
}
std::wstring MacroFile() {
    return KnownFolder(FOLDERID_RoamingAppData) + L"\\Vantorel\\Glyphwell\\macros.dat";
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

std::wstring Lower(std::wstring text) {
    ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The string a binary's version resource gives for the name.
std::wstring VersionString(const std::wstring& file, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<BYTE> data(size);
    if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, data.data()))
        return {};
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!::VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return static_cast<const wchar_t*>(value);
}

std::wstring UninstallValue(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    DWORD bytes = sizeof(value);
    ::RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &bytes);
    return value;
}

struct Shortcut {
    std::wstring target;
    std::wstring folder;
};

// A shell link read back through the shell's own link object.
Shortcut ReadShortcut(const std::wstring& link) {
    Shortcut shortcut;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&shellLink))))
        return shortcut;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH] = {};
            if (SUCCEEDED(shellLink->GetPath(text, MAX_PATH, nullptr, 0)))
                shortcut.target = text;
            text[0] = L'\0';
            if (SUCCEEDED(shellLink->GetWorkingDirectory(text, MAX_PATH)))
                shortcut.folder = text;
        }
        file->Release();
    }
    shellLink->Release();
    return shortcut;
}

// The ids of the running processes of an executable name.
std::vector<DWORD> ProcessesNamed(const wchar_t* name) {
    std::vector<DWORD> ids;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        if (::lstrcmpiW(entry.szExeFile, name) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return ids;
}

struct WindowSearch {
    const std::vector<DWORD>* processes;
    HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    for (DWORD id : *search->processes) {
        if (id == owner && ::IsWindowVisible(window)) {
            search->found = window;
            return FALSE;
        }
    }
    return TRUE;
}

// A visible top-level window of one of the processes.
HWND VisibleWindowOf(const std::vector<DWORD>& processes) {
    WindowSearch search{&processes, nullptr};
    ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void EndProcesses(const std::vector<DWORD>& ids) {
    for (DWORD id : ids) {
        if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            ::TerminateProcess(process, 0);
            ::WaitForSingleObject(process, 5000);
            ::CloseHandle(process);
        }
    }
}

// The help viewer's process shows a window; the viewer is closed again.
bool HelpViewerAppears() {
    std::vector<DWORD> viewers;
    const bool shown = e2e::WaitUntil(
        [&] {
            viewers = ProcessesNamed(L"hh.exe");
            return !viewers.empty() && VisibleWindowOf(viewers) != nullptr;
        },
        20000);
    EndProcesses(viewers);
    return shown;
}

class ComApartment : public ::testing::Environment {
public:
    void SetUp() override { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { ::CoUninitialize(); }
};
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComApartment);

TEST(Installed, EveryFileIsWhereItBelongsWithTheOneVersion) {
    const std::wstring folder = InstallFolder();
    const std::wstring version = Environment("GW_VERSION");
    ASSERT_FALSE(version.empty()) << "GW_VERSION is not set";
    for (const wchar_t* binary : kShippedBinaries) {
        const std::wstring path = folder + L"\\" + binary;
        ASSERT_TRUE(Exists(path)) << "missing: " << ::testing::PrintToString(path);
        EXPECT_EQ(VersionString(path, L"FileVersion"), version) << ::testing::PrintToString(path);
        EXPECT_EQ(VersionString(path, L"CompanyName"), L"Vantorel");
    }
    for (const wchar_t* file : {L"Glyphwell.chm", L"ReadMe.txt", L"Uninstall.exe"})
        EXPECT_TRUE(Exists(folder + L"\\" + file)) << ::testing::PrintToString(file);
    for (const wchar_t* language : kLanguages) {
        EXPECT_TRUE(Exists(folder + L"\\Languages\\" + language + L"\\Keyboard.xml"))
            << ::testing::PrintToString(language);
    }

    EXPECT_EQ(UninstallValue(L"DisplayName"), L"Glyphwell");
    EXPECT_EQ(UninstallValue(L"DisplayVersion"), version);
    EXPECT_EQ(UninstallValue(L"Publisher"), L"Vantorel");
    EXPECT_EQ(Lower(UninstallValue(L"DisplayIcon")), Lower(folder + L"\\Glyphwell.exe,0"));
    EXPECT_EQ(Lower(UninstallValue(L"UninstallString")),
              Lower(L"\"" + folder + L"\\Uninstall.exe\""));
    DWORD size = 0;
    DWORD bytes = sizeof(size);
    ::RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize", RRF_RT_REG_DWORD, nullptr,
                   &size, &bytes);
    EXPECT_GT(size, 1000u) << "kilobytes";
}

TEST(Installed, StartMenuShortcutsStartInTheInstallFolder) {
    const std::wstring folder = Lower(InstallFolder());
    const struct {
        const wchar_t* link;
        const wchar_t* target;
    } shortcuts[] = {{L"Glyphwell.lnk", L"Glyphwell.exe"},
                     {L"Glyphwell Game.lnk", L"GW Game.exe"},
                     {L"Glyphwell Help.lnk", L"Glyphwell.chm"},
                     {L"Uninstall Glyphwell.lnk", L"Uninstall.exe"}};
    for (const auto& s : shortcuts) {
        const Shortcut read = ReadShortcut(MenuFolder() + L"\\" + s.link);
        EXPECT_EQ(Lower(read.target), Lower(folder + L"\\" + s.target))
            << ::testing::PrintToString(s.link);
        EXPECT_EQ(Lower(read.folder), folder) << ::testing::PrintToString(s.link);
    }
}

// Started from its shortcut, the keyboard types into Notepad; its Help Topics opens the help
// viewer; a second install is refused while it runs; its end saves the settings.
TEST(Installed, KeyboardFromTheStartMenuTypesHelpsAndBlocksSetup) {
    e2e::ResetSettings();
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    e2e::Process notepad(std::wstring(system) + L"\\notepad.exe", system);
    HWND notepadWindow = notepad.WaitForWindow(L"Notepad", 15000);
    ASSERT_NE(notepadWindow, nullptr);
    HWND edit = ::FindWindowExW(notepadWindow, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == notepadWindow; }, 5000));

    const std::wstring link = MenuFolder() + L"\\Glyphwell.lnk";
    ASSERT_GT(reinterpret_cast<INT_PTR>(
                  ::ShellExecuteW(nullptr, L"open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    HWND frame = nullptr;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return (frame = ::FindWindowW(kFrameClass, nullptr)) && ::IsWindowVisible(frame); },
        20000));
    HWND view = nullptr;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return (view = ::FindWindowExW(frame, nullptr, kViewClass, nullptr)); }, 5000));
    DWORD keyboardId = 0;
    ::GetWindowThreadProcessId(frame, &keyboardId);
    ::Sleep(500); // let it paint once

    // Notepad beside the keyboard (on the side of the screen where there is room), for the
    // screenshot.
    RECT keyboardRect{};
    ::GetWindowRect(frame, &keyboardRect);
    constexpr int kNotepadWidth = 460;
    const int notepadLeft = keyboardRect.left >= kNotepadWidth + 10
                                ? keyboardRect.left - kNotepadWidth - 10
                                : keyboardRect.right + 10;
    ::MoveWindow(notepadWindow, notepadLeft, keyboardRect.top, kNotepadWidth,
                 keyboardRect.bottom - keyboardRect.top, TRUE);

    e2e::KeyboardOnScreen keys(view, e2e::NormalGeometry(true));
    e2e::TypeHiBSa(keys);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::EditText(edit) == L"Hi, BS\u00E1"; }, 5000))
        << "Notepad shows " << e2e::EditText(edit).size() << " characters";
    ::Sleep(300);
    RECT notepadRect{};
    ::GetWindowRect(notepadWindow, &notepadRect);
    RECT both{};
    ::UnionRect(&both, &keyboardRect, &notepadRect);
    WindowDc screen(nullptr);
    wintest::WriteBmp(wintest::Capture(screen.Get(), {both.left, both.top},
                                       {both.right - both.left, both.bottom - both.top}),
                      "installed-keyboard-and-notepad.bmp");

    const std::wstring installer = Environment("GW_INSTALLER");
    ASSERT_FALSE(installer.empty()) << "GW_INSTALLER is not set";
    e2e::Process secondSetup(installer, system, L"/S");
    DWORD setupExit = 0;
    ASSERT_TRUE(secondSetup.WaitForExit(60000, &setupExit));
    EXPECT_NE(setupExit, 0u) << "a silent setup over the running keyboard must fail";
    EXPECT_EQ(::FindWindowW(kFrameClass, nullptr), frame) << "the keyboard still runs";

    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(frame, WM_COMMAND, kHelpTopics, 0, SMTO_ABORTIFHUNG, 5000, &result);
    EXPECT_TRUE(HelpViewerAppears()) << "after Help Topics";

    // The game from its shortcut, and its How to Play.
    const std::wstring gameLink = MenuFolder() + L"\\Glyphwell Game.lnk";
    ::ShellExecuteW(nullptr, L"open", gameLink.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    HWND game = nullptr;
    ASSERT_TRUE(
        e2e::WaitUntil([&] { return (game = ::FindWindowW(L"GWGameWindow", L"GW Game")); }, 20000));
    ::PostMessageW(game, WM_COMMAND, kGameHowToPlay, 0);
    EXPECT_TRUE(HelpViewerAppears()) << "after the game's How to Play";
    ::PostMessageW(game, WM_CLOSE, 0, 0);

    ::PostMessageW(frame, WM_COMMAND, e2e::kTrayExit, 0);
    HANDLE keyboard = ::OpenProcess(SYNCHRONIZE, FALSE, keyboardId);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(::WaitForSingleObject(keyboard, 10000), WAIT_OBJECT_0);
    ::CloseHandle(keyboard);
    EXPECT_EQ(e2e::ReadSetting(L"KeyboardSize"), 3u) << "the settings were saved at the end";

    // The user's macros, which the uninstaller must keep.
    const std::wstring macros = MacroFile();
    ::SHCreateDirectoryExW(nullptr, macros.substr(0, macros.find_last_of(L'\\')).c_str(), nullptr);
    EXPECT_TRUE(e2e::WriteFileBytes(macros, {0, 0, 0, 0}));
}

// Files waiting for the next start of Windows to be removed, as the system keeps them.
std::vector<std::wstring> RemovedAtRestart() {
    std::vector<wchar_t> data(32768);
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    std::vector<std::wstring> files;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                       L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, data.data(),
                       &bytes) != ERROR_SUCCESS)
        return files;
    // Pairs of names: the file, then where it goes (empty: nowhere).
    std::vector<std::wstring> names;
    for (const wchar_t* name = data.data(); name < data.data() + bytes / sizeof(wchar_t);
         name += std::wcslen(name) + 1)
        names.emplace_back(name);
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
        // A name is the path behind a prefix such as \??\ (from its drive letter on); a
        // folder's may end in a backslash.
        if (!names[i + 1].empty())
            continue;
        std::wstring file = names[i];
        if (const std::size_t drive = file.find(L':'); drive != std::wstring::npos && drive > 0)
            file.erase(0, drive - 1);
        if (!file.empty() && file.back() == L'\\')
            file.pop_back();
        files.push_back(Lower(file));
    }
    return files;
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& item) {
    return std::find(list.begin(), list.end(), Lower(item)) != list.end();
}

// After the silent uninstall: it is done when its Apps & features entry is gone (the
// uninstaller runs as a copy of itself, which the one started does not wait for).
TEST(Uninstalled, EverythingInstalledIsGoneOrGoesAtRestartButSettingsAndMacrosStay) {
    ASSERT_TRUE(e2e::WaitUntil(
        [] {
            HKEY key = nullptr;
            if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) !=
                ERROR_SUCCESS)
                return true;
            ::RegCloseKey(key);
            return false;
        },
        60000))
        << "the Apps & features entry is still there";
    EXPECT_FALSE(Exists(MenuFolder())) << "the Start menu folder is still there";

    // What a program still holds goes at the next start of Windows, nothing else is left.
    const std::vector<std::wstring> atRestart = RemovedAtRestart();
    const std::wstring folder = InstallFolder();
    std::vector<std::wstring> installed = {folder + L"\\Glyphwell.chm", folder + L"\\ReadMe.txt",
                                           folder + L"\\Uninstall.exe"};
    for (const wchar_t* binary : kShippedBinaries)
        installed.push_back(folder + L"\\" + binary);
    for (const std::wstring& file : installed) {
        EXPECT_TRUE(!Exists(file) || Contains(atRestart, file))
            << ::testing::PrintToString(file) << " is left";
    }
    EXPECT_FALSE(Exists(folder + L"\\Languages")) << "the languages are left";
    EXPECT_TRUE(!Exists(folder) || Contains(atRestart, folder))
        << "the install folder is left; at restart: " << ::testing::PrintToString(atRestart);

    EXPECT_EQ(e2e::ReadSetting(L"KeyboardSize"), 3u) << "the settings are gone";
    EXPECT_TRUE(Exists(MacroFile())) << "the macros are gone";
}

TEST(AfterRestart, TheInstallFolderIsGone) {
    EXPECT_FALSE(Exists(InstallFolder()));
    EXPECT_TRUE(RemovedAtRestart().empty());
}

} // namespace
