// The hook helper: the program of the other bitness that sets the hook library's procedures
// where the keyboard's own hooks do not reach. These machines run no 32-bit programs, so the
// helper built for 64 bits (the same source) stands in for the keyboard's own hooks here, as
// the environment variable GW_HOOK_HELPER_INSTEAD asks.
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"

#include "hook/SharedArea.h"
#include "macros/MacroFile.h"
#include "macros/MacroStore.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using gw::kLetterGrid;

constexpr wchar_t kContentClass[] = L"GlyphwellMacroContent";
constexpr wchar_t kHelperVariable[] = L"GW_HOOK_HELPER_INSTEAD";

// The running processes of the program file's name.
int CountProcesses(const wchar_t* exeName) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry))
        count += ::lstrcmpiW(entry.szExeFile, exeName) == 0 ? 1 : 0;
    ::CloseHandle(snapshot);
    return count;
}

using e2e::PressMacroHotKey;
using wintest::TypeKeys;

// The keyboard's own hooks as the shared area tells them (0: not installed).
std::uint32_t KeyboardsMessageHook() {
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, L"GWOKHookMemFileMap");
    if (!mapping)
        return 0;
    const auto* area =
        static_cast<const gw::SharedArea*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    const std::uint32_t hook = area ? area->header.messageHook : 0;
    if (area)
        ::UnmapViewOfFile(area);
    ::CloseHandle(mapping);
    return hook;
}

class HookHelperE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        macroFile = e2e::FullPath(L"macros-helper-e2e.msb");
        ASSERT_TRUE(e2e::WriteFileBytes(macroFile, gw::WriteMacroFile({{u"btw", u"by the way"}})));
        ASSERT_TRUE(e2e::WriteStringSetting(L"CurrentMacroFilename", macroFile));
        ASSERT_TRUE(e2e::WriteSetting(L"MacroHotKey", e2e::kMacroHotKey));
        target = std::make_unique<e2e::TypingTarget>(L"", L"GWTypingTarget", L"EDIT");
        ASSERT_NE(target->edit, nullptr);
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame)) {
            ::PostMessageW(frame, WM_COMMAND, e2e::kTrayExit, 0);
            EXPECT_TRUE(keyboard->WaitForExit(10000));
        }
        ::SetEnvironmentVariableW(kHelperVariable, nullptr);
        ::DeleteFileW(macroFile.c_str());
    }
    // Starts the keyboard with the helper in place of its own hooks.
    void StartKeyboard(const std::wstring& helper) {
        ::SetEnvironmentVariableW(kHelperVariable, helper.c_str());
        keyboard = std::make_unique<e2e::Process>(e2e::FullPath(L"Glyphwell\\Glyphwell.exe"),
                                                  e2e::FullPath(L"Glyphwell"));
        frame = keyboard->WaitForWindow(e2e::kFrameClass, 10000);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view = ::FindWindowExW(frame, nullptr, e2e::kViewClass, nullptr)); },
            5000));
        content = keyboard->WaitForWindow(kContentClass, 5000, false);
        ASSERT_NE(content, nullptr);
    }
    bool ContentShown() const {
        return e2e::WaitUntil([&] { return ::IsWindowVisible(content) != FALSE; }, 5000);
    }
    // "btw" by keys and by strokes, each recalled by the hot key.
    void TypeAndRecallTheMacro() {
        ASSERT_TRUE(target->ClickInto(frame));
        TypeKeys("BTW");
        ASSERT_TRUE(target->WaitForText(L"btw"));
        EXPECT_TRUE(ContentShown()) << "typing told by the hooks in the target";
        PressMacroHotKey();
        EXPECT_TRUE(target->WaitForText(L"by the way"));
        TypeKeys(" ");
        const e2e::KeyboardOnScreen keys(view, e2e::NormalGeometry(true));
        keys.Drag(kLetterGrid, 5, gw::kE); // b
        keys.Tap(kLetterGrid, 7);          // t
        keys.Drag(kLetterGrid, 8, gw::kN); // w
        ASSERT_TRUE(target->WaitForText(L"by the way btw"));
        ASSERT_TRUE(ContentShown());
        PressMacroHotKey();
        EXPECT_TRUE(target->WaitForText(L"by the way by the way"));
    }

    std::wstring macroFile;
    std::unique_ptr<e2e::TypingTarget> target;
    std::unique_ptr<e2e::Process> keyboard;
    HWND frame = nullptr;
    HWND view = nullptr;
    HWND content = nullptr;
};

TEST_F(HookHelperE2E, TheHelpersHooksTellTheTypingAndEndWithAKilledKeyboard) {
    StartKeyboard(e2e::FullPath(L"Glyphwell\\GWHookHelper.exe"));
    ASSERT_TRUE(e2e::WaitUntil([] { return CountProcesses(L"GWHookHelper.exe") == 1; }, 5000));
    EXPECT_EQ(KeyboardsMessageHook(), 0u) << "the helper's hooks stand in for the keyboard's";
    TypeAndRecallTheMacro();

    keyboard->Kill();
    frame = nullptr;
    EXPECT_TRUE(e2e::WaitUntil([] { return CountProcesses(L"GWHookHelper.exe") == 0; }, 5000))
        << "the helper ends with the keyboard";
    DWORD_PTR answer = 0;
    EXPECT_NE(::SendMessageTimeoutW(target->window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer),
              0)
        << "the program typed into lives on";
    TypeKeys(" OK");
    EXPECT_TRUE(target->WaitForText(L"by the way by the way ok"));
}

TEST_F(HookHelperE2E, AHelperThatCannotStartLeavesTheKeyboardItsOwnHooks) {
    StartKeyboard(e2e::FullPath(L"Glyphwell\\NoSuchHelper.exe"));
    EXPECT_TRUE(e2e::WaitUntil([] { return KeyboardsMessageHook() != 0; }, 5000));
    TypeAndRecallTheMacro();
}

} // namespace
