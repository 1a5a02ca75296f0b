// Suggestions as a user meets them: words typed by strokes into another program show the
// suggestion strip over the keyboard; a tap on a word completes it in the target, a tap on a
// macro recalls the macro there, the target keeping the activation. The words typed are learned
// into the user's data folder, never those typed into a password field. The strip is off with
// its setting and in the two smallest sizes.
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"
#include "tests/win/Screenshots.h"

#include "framework/win/WideString.h"
#include "macros/MacroFile.h"
#include "macros/win/MacroStore.h"
#include "shell/win/RegistrySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using e2e::kFrameClass;
using e2e::kTrayExit;
using e2e::kViewClass;
using gw::kLetterGrid;

constexpr wchar_t kStripClass[] = L"GlyphwellSuggestions";

std::wstring LearnedWordsFile() {
    return ToWide(GetAppDataFolder()) + L"\\Vantorel\\Glyphwell\\words.txt";
}

std::string ReadText(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    ReadWholeFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class SuggestionsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        ::DeleteFileW(LearnedWordsFile().c_str());
        macroFile = e2e::FullPath(L"suggestions-e2e.msb");
        ASSERT_TRUE(e2e::WriteFileBytes(
            macroFile, gw::WriteMacroFile({{u"quo", u"quod erat demonstrandum"}})));
        ASSERT_TRUE(e2e::WriteStringSetting(L"CurrentMacroFilename", macroFile));
    }
    void StartKeyboard() {
        keyboard = std::make_unique<e2e::Process>(e2e::FullPath(L"Glyphwell\\Glyphwell.exe"),
                                                  e2e::FullPath(L"Glyphwell"));
        frame = keyboard->WaitForWindow(kFrameClass, 10000);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view = ::FindWindowExW(frame, nullptr, kViewClass, nullptr)); }, 5000));
        strip = keyboard->WaitForWindow(kStripClass, 5000, false);
        ASSERT_NE(strip, nullptr);
        ::Sleep(300); // let it paint once
    }
    void TearDown() override {
        ExitKeyboard();
        ::DeleteFileW(macroFile.c_str());
        ::DeleteFileW(LearnedWordsFile().c_str());
    }
    void ExitKeyboard() {
        if (frame && ::IsWindow(frame)) {
            ::PostMessageW(frame, WM_COMMAND, kTrayExit, 0);
            EXPECT_TRUE(keyboard->WaitForExit(10000));
        }
        frame = nullptr;
    }

    e2e::KeyboardOnScreen Keys() const {
        return e2e::KeyboardOnScreen(view, e2e::ViewGeometry(view, gw::kNormal, true, 96));
    }
    void TypeThe() const {
        const e2e::KeyboardOnScreen keys = Keys();
        keys.Tap(kLetterGrid, 7);          // t
        keys.Tap(kLetterGrid, 4);          // h
        keys.Tap(kLetterGrid, 8);          // e
        keys.Drag(kLetterGrid, 4, gw::kN); // space
    }
    void TypeQu() const {
        const e2e::KeyboardOnScreen keys = Keys();
        keys.Drag(kLetterGrid, 5, gw::kNW); // q
        keys.Drag(kLetterGrid, 5, gw::kN);  // u
    }
    std::vector<std::wstring> Shown() const {
        std::vector<std::wstring> shown;
        std::wstringstream text(wintest::WindowText(strip));
        for (std::wstring line; std::getline(text, line, L'\n');)
            shown.push_back(line);
        return shown;
    }
    ::testing::AssertionResult StripShows(const std::wstring& suggestion) const {
        if (e2e::WaitUntil(
                [&] {
                    const auto shown = Shown();
                    return ::IsWindowVisible(strip) &&
                           std::find(shown.begin(), shown.end(), suggestion) != shown.end();
                },
                5000))
            return ::testing::AssertionSuccess();
        std::string shown;
        for (const std::wstring& s : Shown())
            shown += " \"" + std::string(s.begin(), s.end()) + "\"";
        return ::testing::AssertionFailure()
               << "the strip is " << (::IsWindowVisible(strip) ? "shown" : "hidden") << " with"
               << shown;
    }
    // A tap in the middle of the strip's cell that shows the suggestion.
    void Tap(const std::wstring& suggestion) const {
        const auto shown = Shown();
        const auto cell = std::find(shown.begin(), shown.end(), suggestion) - shown.begin();
        RECT r{};
        ::GetWindowRect(strip, &r);
        const POINT middle{static_cast<LONG>(r.left + (r.right - r.left) * (2 * cell + 1) / 6),
                           (r.top + r.bottom) / 2};
        e2e::Mouse::Stroke({middle, middle});
    }

    std::wstring macroFile;
    std::unique_ptr<e2e::Process> keyboard;
    HWND frame = nullptr;
    HWND view = nullptr;
    HWND strip = nullptr;
};

TEST_F(SuggestionsE2E, TheStripCompletesAWordAndRecallsAMacroAndLearnsOutsidePasswordFields) {
    const e2e::TypingTarget plain(L"", L"GWTypingTarget", L"EDIT");
    ASSERT_NE(plain.edit, nullptr);
    StartKeyboard();
    ASSERT_TRUE(plain.ClickInto(frame));
    TypeThe();
    TypeQu();
    ASSERT_TRUE(plain.WaitForText(L"the qu"));
    ASSERT_TRUE(StripShows(L"quite"));
    EXPECT_TRUE(StripShows(L"quod erat demonstrandum")) << "the macro whose key begins so";
    // Along the keyboard's top edge, as wide as it; below it where the screen has no room above
    // (the keyboard starts in the top left corner).
    const RECT shown = e2e::WindowRect(strip);
    const RECT keyboardAt = e2e::WindowRect(frame);
    EXPECT_TRUE(keyboardAt.top > 0 ? shown.bottom == keyboardAt.top
                                   : shown.top == keyboardAt.bottom)
        << e2e::Describe(shown) << " " << e2e::Describe(keyboardAt);
    EXPECT_EQ(shown.left, keyboardAt.left);
    EXPECT_EQ(shown.right, keyboardAt.right);
    EXPECT_TRUE(wintest::WriteBmp(wintest::FromScreen(strip), "suggestion-strip.bmp"));

    Tap(L"quite");
    EXPECT_TRUE(plain.WaitForText(L"the quite "));
    EXPECT_EQ(::GetForegroundWindow(), plain.window) << "the tap kept the target active";
    // Capitals typed give the suggestions in capitals.
    const e2e::KeyboardOnScreen keys = Keys();
    keys.Drag(kLetterGrid, 6, gw::kN);  // Shift
    keys.Drag(kLetterGrid, 5, gw::kNW); // Q
    ASSERT_TRUE(StripShows(L"Quite")) << "learned, and capitalised as begun";
    keys.Tap(gw::kBackspaceArea);
    TypeQu();
    ASSERT_TRUE(plain.WaitForText(L"the quite qu"));
    ASSERT_TRUE(StripShows(L"quod erat demonstrandum"));
    Tap(L"quod erat demonstrandum");
    EXPECT_TRUE(plain.WaitForText(L"the quite quod erat demonstrandum"));
    EXPECT_EQ(::GetForegroundWindow(), plain.window);

    // A password field: nothing typed there is learned.
    const e2e::TypingTarget password(L"password", L"GWPasswordTypingTarget", L"EDIT");
    ASSERT_NE(password.edit, nullptr);
    ASSERT_TRUE(password.ClickInto(frame));
    keys.Tap(kLetterGrid, 9);          // s
    keys.Tap(kLetterGrid, 8);          // e
    keys.Drag(kLetterGrid, 5, gw::kN); // u
    keys.Drag(kLetterGrid, 4, gw::kN); // space
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::EditText(password.edit).size() == 4; }, 5000));
    ::Sleep(300);
    ExitKeyboard();
    const std::string learned = ReadText(LearnedWordsFile());
    EXPECT_NE(learned.find("\tquite\n"), std::string::npos) << learned;
    EXPECT_NE(learned.find("\tthe\n"), std::string::npos) << learned;
    EXPECT_EQ(learned.find("seu"), std::string::npos) << learned;
}

TEST_F(SuggestionsE2E, TheStripIsOffByItsSettingAndInTheTwoSmallestSizes) {
    const e2e::TypingTarget plain(L"", L"GWTypingTarget", L"EDIT");
    ASSERT_NE(plain.edit, nullptr);
    struct Case {
        const wchar_t* setting;
        DWORD value;
    };
    for (const Case c :
         {Case{L"SuggestionStrip", 0}, Case{L"KeyboardSize", 2}, Case{L"KeyboardSize", 1}}) {
        e2e::ResetSettings();
        ASSERT_TRUE(e2e::WriteSetting(c.setting, c.value));
        StartKeyboard();
        ASSERT_TRUE(plain.ClickInto(frame));
        ::SetWindowTextW(plain.edit, L"");
        TypeQu();
        ASSERT_TRUE(plain.WaitForText(L"qu"));
        ::Sleep(500);
        EXPECT_FALSE(::IsWindowVisible(strip)) << c.value;
        ExitKeyboard();
    }
}

} // namespace
