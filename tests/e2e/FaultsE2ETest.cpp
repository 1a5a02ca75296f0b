// Faults as a user meets them: a settings key the program may not use or whose values it cannot
// read, a hook library that is missing, of the other bitness or damaged, a language folder
// without its file, paths of 300 characters and a language file of 50 MB. Each ends in a clear
// message or a sound fall-back; the keyboard still types, ends when asked and leaves the user's
// settings and files as they were.
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"

#include "macros/MacroFile.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

using e2e::FullPath;
using e2e::kFrameClass;
using e2e::kTrayExit;
using e2e::kViewClass;
using wintest::MessageBoxSeen;
using wintest::TakeMessageBox;

constexpr wchar_t kNoFileText[] =
    L"Error reading Keyboard.xml file\n\nFile does not exist or error "
    L"at beginning of file.";
constexpr wchar_t kFallBackText[] = L"\n\nTherefore, since the keyboard file could not be read "
                                    L"correctly,\nthe language will be set back to the default, "
                                    L"English.";
constexpr wchar_t kNoHookLibraryText[] =
    L"Unable to load GWOKHOOK.DLL\nWould you like to browse for it?";
constexpr WPARAM kFirstLanguageCommand = 32831;

void WriteUtf8File(const std::wstring& path, const std::string& text) {
    ASSERT_TRUE(e2e::WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end())));
}

// A language file that puts a character on the tap of key 5 (the letter o in English), after
// what comes before it inside the root element.
std::string TapOnKey5(const std::string& character, const std::string& before = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Keyboard>" + before +
           "<LetterSide><Row2><Col2><Center><Tap>" + character +
           "</Tap></Center></Col2></Row2></LetterSide></Keyboard>\n";
}

// A folder below base whose full path is at least the given length, made of nested folders
// (a name of more than 255 characters is refused by most file systems).
std::wstring MakeDeepFolder(const std::wstring& base, std::size_t length) {
    std::wstring folder = base;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int level = 0; folder.size() < length; ++level) {
        folder += L"\\level" + std::to_wstring(level) + L"-" + std::wstring(60, L'x');
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    return folder;
}

// An install folder of the test's own: the program, and the hook library unless told not to.
void CopyInstallFolder(const std::wstring& to, bool withHookLibrary) {
    ::CreateDirectoryW(to.c_str(), nullptr);
    const std::wstring from = FullPath(L"Glyphwell");
    ASSERT_TRUE(
        ::CopyFileW((from + L"\\Glyphwell.exe").c_str(), (to + L"\\Glyphwell.exe").c_str(), FALSE));
    ::DeleteFileW((to + L"\\GWOKHOOK.DLL").c_str());
    if (withHookLibrary) {
        ASSERT_TRUE(::CopyFileW((from + L"\\GWOKHOOK.DLL").c_str(),
                                (to + L"\\GWOKHOOK.DLL").c_str(), FALSE));
    }
}

std::vector<std::uint8_t> ReadFileBytes(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        std::uint8_t buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

bool MakeSettingsKeyUnusable(bool unusable);

class FaultsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        target = std::make_unique<e2e::TypingTarget>(L"", L"GWTypingTarget", L"EDIT");
        ASSERT_NE(target->edit, nullptr);
    }
    void TearDown() override {
        if (keyboard && frame && ::IsWindow(frame)) {
            ::PostMessageW(frame, WM_COMMAND, kTrayExit, 0);
            EXPECT_TRUE(keyboard->WaitForExit(10000));
        }
        MakeSettingsKeyUnusable(false); // left by a failed case
        e2e::ResetSettings();
    }

    // Starts the keyboard program of a folder (by default the build's install folder) with a
    // working folder (by default the program's own).
    void Start(const std::wstring& installFolder = FullPath(L"Glyphwell"),
               const std::wstring& workingFolder = L"") {
        frame = view = nullptr;
        keyboard =
            std::make_unique<e2e::Process>(installFolder + L"\\Glyphwell.exe",
                                           workingFolder.empty() ? installFolder : workingFolder);
        ASSERT_TRUE(keyboard->Started());
    }
    // The keyboard's window, once it shows; then the user goes back to the program being typed
    // into (a message box may have taken the foreground).
    void WaitForKeyboard() {
        frame = keyboard->WaitForWindow(kFrameClass, 20000);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view = ::FindWindowExW(frame, nullptr, kViewClass, nullptr)); }, 5000));
        ::Sleep(500); // the language loads and the picture is drawn
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                ::SetForegroundWindow(target->window);
                return ::GetForegroundWindow() == target->window;
            },
            5000));
    }
    // The next message box of the keyboard, answered with the button.
    void ExpectMessage(const std::wstring& caption, const std::wstring& text, int button = IDOK,
                       DWORD timeoutMs = 20000) {
        MessageBoxSeen seen;
        ASSERT_TRUE(TakeMessageBox(keyboard->Id(), seen, timeoutMs, button))
            << "no message box: \"" << std::string(text.begin(), text.begin() + 30) << "\"";
        EXPECT_EQ(seen.caption, caption);
        EXPECT_EQ(seen.text, text);
    }
    void ExpectNoMessage(DWORD forMs = 1000) {
        MessageBoxSeen seen;
        EXPECT_FALSE(TakeMessageBox(keyboard->Id(), seen, forMs))
            << "unexpected message box \"" << std::string(seen.text.begin(), seen.text.end())
            << "\"";
    }
    // The keyboard in its first-start shape: size 3 (a 180-pixel picture).
    void ExpectDefaultSize() const {
        RECT client{};
        ::GetClientRect(view, &client);
        EXPECT_EQ(client.right, 180);
        EXPECT_EQ(client.bottom, 180);
    }
    // A tap on key 5 types the character into the target (after what it holds).
    void ExpectTapTypes(const std::wstring& typed) const {
        const std::wstring before = target->Text();
        e2e::KeyboardOnScreen(view, e2e::NormalGeometry(true)).Tap(gw::kLetterGrid, 5);
        EXPECT_TRUE(target->WaitForText(before + typed, 10000));
    }
    // Gives the frame a menu command from a thread of its own, so that this one can answer the
    // message boxes it shows; true once the command was carried out, within the time.
    bool Command(
        WPARAM command, DWORD timeoutMs, const std::function<void()>& meanwhile = [] {}) const {
        bool done = false;
        std::thread sender([&] {
            DWORD_PTR result = 0;
            done = ::SendMessageTimeoutW(frame, WM_COMMAND, command, 0, SMTO_NORMAL, timeoutMs,
                                         &result) != 0;
        });
        meanwhile();
        sender.join();
        return done;
    }
    // Ends the keyboard from its tray menu: it must end at once and cleanly.
    void Exit() {
        ::PostMessageW(frame, WM_COMMAND, kTrayExit, 0);
        DWORD code = 0xFFFFFFFF;
        ASSERT_TRUE(keyboard->WaitForExit(10000, &code)) << "the keyboard did not end";
        EXPECT_EQ(code, 0u);
        frame = nullptr;
    }

    std::unique_ptr<e2e::TypingTarget> target;
    std::unique_ptr<e2e::Process> keyboard;
    HWND frame = nullptr;
    HWND view = nullptr;
};

// --- the settings key ---------------------------------------------------------------------

// Wine grants every access a key's security denies, so a key the program cannot open is made as
// a registry link that leads back to itself: every open and create of it fails, as for a key the
// user is denied. false removes the link.
bool MakeSettingsKeyUnusable(bool unusable) {
    const std::wstring path = std::wstring(e2e::kSettingsKey);
    if (!unusable) {
        HKEY link = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), REG_OPTION_OPEN_LINK, DELETE, &link) !=
            ERROR_SUCCESS)
            return false;
        using DeleteKey = LONG(WINAPI*)(HANDLE);
        const auto deleteKey = reinterpret_cast<DeleteKey>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
        const bool deleted = deleteKey && deleteKey(link) == 0;
        ::RegCloseKey(link);
        return deleted;
    }
    // The key's own name in the registry's native form: \Registry\User\<SID>\SOFTWARE\...
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256] = {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size);
    ::CloseHandle(token);
    wchar_t* sid = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid))
        return false;
    const std::wstring target = L"\\Registry\\User\\" + std::wstring(sid) + L"\\" + path;
    ::LocalFree(sid);
    e2e::ResetSettings();
    HKEY link = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                          REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                          KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const bool set =
        ::RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                         reinterpret_cast<const BYTE*>(target.data()),
                         static_cast<DWORD>(target.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    ::RegCloseKey(link);
    return set;
}

bool WriteValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, e2e::kSettingsKey, name, type, data, bytes) ==
           ERROR_SUCCESS;
}

TEST_F(FaultsE2E, ASettingsKeyThatCannotBeUsedGivesTheDefaultsSilently) {
    struct Case {
        const char* name;
        std::function<void()> spoil;           // after a size and a language were stored
        std::function<void()> checkAfterwards; // once the keyboard ended
    };
    const Case cases[] = {
        {"a key that cannot be opened", [] { ASSERT_TRUE(MakeSettingsKeyUnusable(true)); },
         [] {
             // The key is as it was: nothing replaced it or wrote in its place.
             ASSERT_TRUE(MakeSettingsKeyUnusable(false));
             EXPECT_EQ(e2e::ReadSetting(L"CurrentVersion"), 0xFFFFFFFFu) << "never saved";
         }},
        {"values of the wrong types and sizes",
         [] {
             const wchar_t five[] = L"5";
             const std::uint64_t wide = 5;
             const BYTE two[2] = {5, 0};
             ASSERT_TRUE(WriteValue(L"KeyboardSize", REG_SZ, five, sizeof(five)));
             ASSERT_TRUE(WriteValue(L"KeyboardState", REG_QWORD, &wide, sizeof(wide)));
             ASSERT_TRUE(WriteValue(L"StartMinimized", REG_BINARY, two, sizeof(two)));
             ASSERT_TRUE(WriteValue(L"MinDrag", REG_BINARY, two, 0));
             const DWORD number = 5;
             ASSERT_TRUE(WriteValue(L"Language", REG_DWORD, &number, sizeof(number)));
             // A language name far beyond its buffer, and a macro file name without its end.
             const std::wstring longName(40000, L'L');
             ASSERT_TRUE(WriteValue(L"CurrentMacroFilename", REG_SZ, longName.c_str(),
                                    static_cast<DWORD>(longName.size() * 2 + 2)));
         },
         [] {
             // Saved back as the defaults they counted as.
             EXPECT_EQ(e2e::ReadSetting(L"KeyboardSize"), 3u);
             EXPECT_EQ(e2e::ReadSetting(L"StartMinimized"), 0u);
             EXPECT_EQ(e2e::ReadStringSetting(L"Language"), L"English");
             EXPECT_EQ(e2e::ReadStringSetting(L"CurrentMacroFilename"), L"");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ResetSettings();
        ASSERT_TRUE(e2e::WriteSetting(L"KeyboardSize", 5));
        ASSERT_TRUE(e2e::WriteStringSetting(L"Language", L"Deutsch"));
        c.spoil();
        Start();
        WaitForKeyboard();
        ExpectNoMessage();
        ExpectDefaultSize();
        ExpectTapTypes(L"o"); // English, not the stored language
        Exit();
        c.checkAfterwards();
    }
}

// --- the hook library ----------------------------------------------------------------------

TEST_F(FaultsE2E, AHookLibraryThatCannotBeLoadedIsToldAndTheKeyboardStillTypes) {
    struct Case {
        const char* name;
        std::function<void(const std::wstring& library)> put; // into the install folder
    };
    const std::wstring real = FullPath(L"Glyphwell\\GWOKHOOK.DLL");
    const Case cases[] = {
        {"missing", [](const std::wstring&) {}},
        {"of the other bitness",
         [](const std::wstring& library) {
             // The 32-bit library the 64-bit install carries for its helper.
             ASSERT_TRUE(::CopyFileW(FullPath(L"Glyphwell\\x86\\GWOKHOOK.DLL").c_str(),
                                     library.c_str(), FALSE));
         }},
        {"cut short after its headers",
         [&](const std::wstring& library) {
             std::vector<std::uint8_t> bytes = ReadFileBytes(real);
             ASSERT_GT(bytes.size(), 4096u);
             bytes.resize(4096);
             ASSERT_TRUE(e2e::WriteFileBytes(library, bytes));
         }},
        {"no library at all",
         [](const std::wstring& library) {
             WriteUtf8File(library, "These are the notes of a user, not a library.\r\n");
         }},
    };
    const std::wstring folder = FullPath(L"e2e-faults-hook");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyInstallFolder(folder, false);
        c.put(folder + L"\\GWOKHOOK.DLL");
        Start(folder);
        ExpectMessage(L"Glyphwell", kNoHookLibraryText, IDNO);
        WaitForKeyboard();
        ExpectNoMessage();
        ExpectTapTypes(L"o");
        Exit();
    }
}

// --- languages ----------------------------------------------------------------------------

// About 50 MB of distinct combine rules (CJK first characters, hiragana second ones) before a
// tap that types h.
std::string HugeRuleFile() {
    const auto utf8 = [](unsigned c) {
        return std::string{static_cast<char>(0xE0 | (c >> 12)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
    };
    std::string rules = "<CombineList>";
    for (unsigned i = 0; rules.size() < 50u << 20; ++i)
        rules += "<CombineElement><FirstChar>" + utf8(0x4E00 + i % 20000) +
                 "</FirstChar><SecondChar>" + utf8(0x3041 + i / 20000) +
                 "</SecondChar><ResultChar>r</ResultChar></CombineElement>\n";
    return TapOnKey5("h", rules + "</CombineList>");
}

TEST_F(FaultsE2E, ALanguageThatCannotBeReadIsToldAndEnglishIsUsed) {
    const std::wstring folder = FullPath(L"e2e-faults-languages");
    const std::wstring languages = folder + L"\\Languages\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW(languages.c_str(), nullptr);
    const auto add = [&](const std::wstring& name, const std::string* xml) {
        ::CreateDirectoryW((languages + name).c_str(), nullptr);
        if (xml)
            WriteUtf8File(languages + name + L"\\Keyboard.xml", *xml);
        else
            WriteUtf8File(languages + name + L"\\ReadMe.txt", "the file is not here yet");
    };
    // A name that makes the file's path 300 characters long.
    const std::wstring longName =
        L"Long" + std::wstring(300 - languages.size() - 4 - std::wcslen(L"\\Keyboard.xml"), L'g');
    const std::string tapL = TapOnKey5("l");
    const std::string hugeRules = HugeRuleFile();
    const std::string hugeText =
        TapOnKey5(std::string(50u << 20, 'x')); // 50 MB where one character belongs
    add(L"Empty", nullptr);
    add(L"Huge", &hugeRules);
    add(L"HugeText", &hugeText);
    add(longName, &tapL);

    struct Case {
        const char* name;
        WPARAM command; // of the Lang menu; the folders are in alphabetical order
        std::vector<std::wstring> messages;
        const wchar_t* typed; // by a tap on key 5 afterwards
    };
    const std::wstring noFile = std::wstring(kNoFileText) + kFallBackText;
    const Case cases[] = {
        {"a folder without Keyboard.xml", kFirstLanguageCommand, {noFile}, L"o"},
        {"50 MB of combine rules", kFirstLanguageCommand + 1, {}, L"h"},
        {"50 MB where one character belongs",
         kFirstLanguageCommand + 2,
         {L"Error reading data: Data too long\nLine 2 following <Tap>\n\t" +
              std::wstring(100, L'x') + L"...",
          L"Error reading Keyboard.xml file\n\nLine 2: Following <Tap>" +
              std::wstring(kFallBackText)},
         L"o"},
        {"a path of 300 characters", kFirstLanguageCommand + 3, {noFile}, L"o"},
    };

    // Named by the settings at start, then each chosen from the menu.
    ASSERT_TRUE(e2e::WriteStringSetting(L"Language", L"Empty"));
    Start(FullPath(L"Glyphwell"), folder);
    ExpectMessage(L"Error", noFile);
    WaitForKeyboard();
    ExpectTapTypes(L"o");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD start = ::GetTickCount();
        // A load may take a while (50 MB take Wine's parser about 30 s), but it ends.
        EXPECT_TRUE(Command(c.command, 120000, [&] {
            for (const std::wstring& message : c.messages)
                ExpectMessage(L"Error", message, IDOK, 120000);
        })) << "the keyboard still loads after two minutes";
        std::printf("%s: %lu ms\n", c.name, ::GetTickCount() - start);
        ExpectNoMessage(200);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] {
                ::SetForegroundWindow(target->window);
                return ::GetForegroundWindow() == target->window;
            },
            5000));
        ExpectTapTypes(c.typed);
    }
    Exit();
    EXPECT_EQ(e2e::ReadStringSetting(L"Language"), L"English");
}

// --- paths of 300 characters ---------------------------------------------------------------

TEST_F(FaultsE2E, AMacroFileWithAPathOf300CharactersIsReadAndKeptInTheSettings) {
    const std::wstring file =
        MakeDeepFolder(FullPath(L"e2e-faults-deep-macros"), 290) + L"\\macros.msb";
    ASSERT_GE(file.size(), 300u);
    const std::vector<std::uint8_t> bytes =
        gw::WriteMacroFile(gw::MacroMap{{u"btw", u"by the way"}});
    ASSERT_TRUE(e2e::WriteFileBytes(file, bytes));
    ASSERT_TRUE(e2e::WriteStringSetting(L"CurrentMacroFilename", file));
    Start();
    WaitForKeyboard();
    HWND content = keyboard->WaitForWindow(L"GlyphwellMacroContent", 5000, false);
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(target->ClickInto(frame));
    wintest::TypeKeys("BTW");
    ASSERT_TRUE(target->WaitForText(L"btw"));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::IsWindowVisible(content) != FALSE; }, 5000))
        << "the macro of the file matched";
    Exit();
    EXPECT_EQ(e2e::ReadStringSetting(L"CurrentMacroFilename"), file);
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

} // namespace
