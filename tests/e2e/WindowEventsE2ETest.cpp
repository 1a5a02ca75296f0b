// Target tracking where no hook copy reaches: the keyboard is started from a copy of the install
// folder without its hook library (the user declines to browse for it), so no program reports
// a message to it, and it learns of focus changes and the caret from the system's window events
// alone. It follows the focus from one program to another (the focus it hands back after a
// click on its caption shows where it thinks the user types), and its caret steps place the
// window below the caret wherever it moved meanwhile.
#include "shell/CaretFollowing.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <filesystem>
#include <memory>

namespace {

using e2e::CaretOnScreen;
using e2e::Describe;
using e2e::WindowRect;
using Target = e2e::TypingTarget;

constexpr wchar_t kFolder[] = L"Glyphwell-without-hook";

// The install folder copied without the hook library.
void CopyInstallWithoutHookLibrary() {
    namespace fs = std::filesystem;
    const fs::path copy = e2e::FullPath(kFolder);
    fs::remove_all(copy);
    fs::copy(e2e::FullPath(L"Glyphwell"), copy, fs::copy_options::recursive);
    fs::remove(copy / L"GWOKHOOK.DLL");
}

// True when the process has a module of that name loaded.
bool HasModule(DWORD process, const wchar_t* name) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = ::Module32FirstW(snapshot, &module); more && !found;
         more = ::Module32NextW(snapshot, &module))
        found = ::lstrcmpiW(module.szModule, name) == 0;
    ::CloseHandle(snapshot);
    return found;
}

class WindowEventsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        ASSERT_NO_THROW(CopyInstallWithoutHookLibrary());
    }
    void TearDown() override {
        if (keyboard && frame && ::IsWindow(frame)) {
            ::PostMessageW(frame, WM_COMMAND, e2e::kTrayExit, 0);
            EXPECT_TRUE(keyboard->WaitForExit(10000));
        }
        keyboard.reset();
        std::error_code ignored;
        std::filesystem::remove_all(e2e::FullPath(kFolder), ignored);
    }

    void StartTargets(bool plainLast) {
        const auto plainTarget = [&] {
            plain = std::make_unique<Target>(L"", L"GWTypingTarget", L"EDIT");
            ASSERT_NE(plain->edit, nullptr);
        };
        if (plainLast)
            rich = std::make_unique<Target>(L"rich", L"GWRichTypingTarget", L"RichEdit20W");
        plainTarget();
        if (!plainLast)
            rich = std::make_unique<Target>(L"rich", L"GWRichTypingTarget", L"RichEdit20W");
        ASSERT_NE(rich->edit, nullptr);
    }

    // Starts the keyboard from the copy; it asks to browse for its hook library, and the user
    // says no.
    void StartKeyboard() {
        keyboard = std::make_unique<e2e::Process>(
            e2e::FullPath(L"Glyphwell-without-hook\\Glyphwell.exe"), e2e::FullPath(kFolder));
        frame = keyboard->WaitForWindow(e2e::kFrameClass, 10000);
        ASSERT_NE(frame, nullptr);
        HWND box = nullptr;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                box = ::FindWindowW(L"#32770", L"Glyphwell");
                return box != nullptr;
            },
            10000));
        ::PostMessageW(box, WM_COMMAND, IDNO, 0);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(box); }, 5000));
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view = ::FindWindowExW(frame, nullptr, e2e::kViewClass, nullptr)); },
            5000));
        ::Sleep(300); // let it paint once
    }

    // No copy of the hook library came into the programs typed into.
    void ExpectNoHookCopy() const {
        for (const Target* target : {plain.get(), rich.get()})
            EXPECT_FALSE(HasModule(target->process.Id(), L"GWOKHOOK.DLL"));
        EXPECT_FALSE(HasModule(keyboard->Id(), L"GWOKHOOK.DLL"));
    }

    // A click on the keyboard's caption takes the focus; the pen over the keyboard hands it
    // back to the window the keyboard tracked last.
    HWND FocusHandedBack() const {
        const RECT r = WindowRect(frame);
        const POINT caption{r.left + 40, r.top + ::GetSystemMetrics(SM_CYFRAME) +
                                             ::GetSystemMetrics(SM_CYCAPTION) / 2};
        e2e::Mouse::DragWindowPart(caption, caption);
        if (!e2e::WaitUntil([&] { return ::GetForegroundWindow() == frame; }, 5000))
            return nullptr;
        const e2e::KeyboardOnScreen keys(view, e2e::NormalGeometry(true));
        e2e::Mouse::MoveTo(keys.At(gw::kLetterGrid, {150, 150}));
        e2e::Mouse::MoveTo(keys.At(gw::kLetterGrid, {160, 160}));
        e2e::WaitUntil([&] { return ::GetForegroundWindow() != frame; }, 5000);
        return ::GetForegroundWindow();
    }

    // The window sits just below the plain target's caret, with the caret within its width.
    bool BelowThePlainCaret() const {
        const std::optional<POINT> caret = CaretOnScreen(plain->window);
        const RECT r = WindowRect(frame);
        return caret && r.top == caret->y + gw::kBelowCaret && r.left <= caret->x &&
               caret->x < r.right;
    }
    std::string Positions() const {
        const std::optional<POINT> caret = CaretOnScreen(plain->window);
        return "the window at " + Describe(WindowRect(frame)) + ", the caret at " +
               (caret ? std::to_string(caret->x) + ", " + std::to_string(caret->y) : "none");
    }

    std::unique_ptr<Target> plain;
    std::unique_ptr<Target> rich;
    std::unique_ptr<e2e::Process> keyboard;
    HWND frame = nullptr;
    HWND view = nullptr;
};

TEST_F(WindowEventsE2E, WithoutAHookCopyItFollowsTheFocusFromOneProgramToTheOther) {
    StartTargets(false);
    StartKeyboard(); // the rich-text program has the foreground: the first target
    const e2e::KeyboardOnScreen keys(view, e2e::NormalGeometry(true));

    ASSERT_TRUE(plain->ClickInto(frame));
    EXPECT_EQ(FocusHandedBack(), plain->window);
    keys.Tap(gw::kLetterGrid, 4); // h
    EXPECT_TRUE(plain->WaitForText(L"h"));

    ASSERT_TRUE(rich->ClickInto(frame));
    EXPECT_EQ(FocusHandedBack(), rich->window);
    keys.Tap(gw::kLetterGrid, 5); // o
    EXPECT_TRUE(rich->WaitForText(L"o"));
    EXPECT_EQ(plain->Text(), L"h");
    ExpectNoHookCopy();
}

TEST_F(WindowEventsE2E, WithoutAHookCopyItsCaretStepsSeeTheCaretMove) {
    ASSERT_TRUE(e2e::WriteSetting(L"FollowCaret", 1));
    // Docked near the top-right corner, away from the programs at the left.
    ASSERT_TRUE(e2e::WriteSetting(L"ClosestCorner", 1));
    ASSERT_TRUE(e2e::WriteSetting(L"HorizDistToClosestEdge", static_cast<DWORD>(-400)));
    ASSERT_TRUE(e2e::WriteSetting(L"VertDistToClosestEdge", 300));
    StartTargets(true);
    StartKeyboard();

    // Lines typed into the plain program, then the focus away to the other one and back: each
    // time the keyboard comes to rest just below the caret, lower after more lines.
    int lastTop = 0;
    for (const char* lines : {"AB\rCD\r", "EF\rGH\rIJ\r"}) {
        ASSERT_TRUE(plain->ClickInto(frame));
        wintest::TypeKeys(lines);
        ASSERT_TRUE(rich->ClickInto(frame));
        ASSERT_TRUE(plain->ClickInto(frame));
        EXPECT_TRUE(e2e::WaitUntil(
            [&] { return BelowThePlainCaret() && WindowRect(frame).top > lastTop; }, 5000))
            << "after " << lines << ": " << Positions();
        lastTop = WindowRect(frame).top;
    }
    EXPECT_TRUE(plain->WaitForText(L"ab\rcd\ref\rgh\rij\r"));
    ExpectNoHookCopy();
}

} // namespace
