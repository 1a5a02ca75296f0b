// The Lang menu as the keyboard builds it from a real Languages folder: "&English" first, the
// separators, the installed languages in the order the system shows names to the user (in
// every script it knows the case of), ten of them at most, "More Languages..." last, and the
// check mark on the current language.
#include "languages/win/LanguageMenu.h"

#include "framework/win/WideString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list from the real folders and the system's order; files read as if they were empty.
class FolderLanguagePort : public gw::LanguagePort {
public:
    std::vector<std::u16string> SubFolders(const std::u16string& folder) override {
        return LanguageFolders(folder);
    }
    int CompareNames(const std::u16string& a, const std::u16string& b) override {
        return CompareNamesIgnoringCase(a, b);
    }
    ReadResult ReadKeyboardFile(const std::u16string&, gw::KeyboardXmlHandler&) override {
        return ReadResult::kRead;
    }
    void ShowMessage(std::u16string_view, std::u16string_view) override {}
    void AddLanguageAboutItem(std::u16string_view, std::u16string_view) override {}
    void RemoveLanguageAboutItem() override {}
    void RemoveProgramAboutItem() override {}
    void AppendProgramAboutItem() override {}
    void ClearLanguageLink() override {}
    void ReloadPictures() override {}
};

// The system's own comparison of names without regard to case, as the user's lists use it.
int SystemOrder(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                            static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

struct MenuItem {
    UINT id;
    std::wstring text; // empty for a separator
    bool separator;
    bool checked;
};

std::vector<MenuItem> Items(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back(
            {info.wID, text, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_CHECKED) != 0});
    }
    return items;
}

class LanguageMenuTest : public ::testing::Test {
protected:
    LanguageMenuTest() {
        wchar_t full[MAX_PATH] = {};
        ::GetFullPathNameW(L"test-language-menu", MAX_PATH, full, nullptr);
        folder_ = full;
        RemoveFolders();
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        menu_ = ::CreatePopupMenu();
        ::AppendMenuW(menu_, MF_STRING, gw::kLanguageEnglishCommand, L"&English");
    }
    ~LanguageMenuTest() override {
        ::DestroyMenu(menu_);
        RemoveFolders();
    }

    void AddFolders(const std::vector<std::wstring>& names) {
        for (const std::wstring& name : names)
            ASSERT_TRUE(::CreateDirectoryW((folder_ + L"\\" + name).c_str(), nullptr));
    }
    std::vector<MenuItem> Build(const std::u16string& current) {
        languages.ScanLanguages(FromWide(folder_));
        languages.SetLanguage(current);
        FillLanguageMenu(menu_, languages);
        return Items(menu_);
    }

    FolderLanguagePort port;
    gw::KeyboardLayout layout;
    gw::CombineList combines;
    gw::Languages languages{layout, combines, port};
    std::wstring folder_;

private:
    void RemoveFolders() {
        WIN32_FIND_DATAW entry{};
        HANDLE search = ::FindFirstFileW((folder_ + L"\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring path = folder_ + L"\\" + entry.cFileName;
                if (!::RemoveDirectoryW(path.c_str()))
                    ::DeleteFileW(path.c_str());
            } while (::FindNextFileW(search, &entry));
            ::FindClose(search);
        }
        ::RemoveDirectoryW(folder_.c_str());
    }

    HMENU menu_ = nullptr;
};

// Twelve languages: the menu offers the first ten in the system's order, which puts Č with
// C, Í with I (not after Z, where their code units are) and the lower-case Armenian ayb before
// the capital ben, as the alphabet has them. A name with '&' shows it, not an access key.
TEST_F(LanguageMenuTest, TheInstalledLanguagesFollowEnglishInTheSystemsOrderTenAtMost) {
    const std::vector<std::wstring> sorted = {
        L"\u010Ce\u0161tina", L"Cymraeg",  L"deutsch",       L"Eesti", L"Fran\u00E7ais",
        L"Gaeilge",           L"Hrvatski", L"\u00CDslenska", L"R&D",   L"Zulu",
        L"\u0561\u0562", // ayb ben, lower case
        L"\u0532\u0561", // Ben ayb, the first capital
    };
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_LT(SystemOrder(sorted[i - 1], sorted[i]), 0) << i;
    AddFolders({sorted.rbegin(), sorted.rend()});
    ::CloseHandle(::CreateFileW((folder_ + L"\\notes.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, 0, nullptr));

    const std::vector<MenuItem> items = Build(u"Gaeilge");
    std::vector<std::wstring> listed;
    for (std::size_t i = 1; i < languages.List().size(); ++i)
        listed.push_back(ToWide(languages.List()[i]));
    EXPECT_EQ(listed, sorted) << "a plain file is no language";

    ASSERT_EQ(items.size(), 1u + 1u + 10u + 1u + 1u);
    EXPECT_EQ(items[0].id, gw::kLanguageEnglishCommand);
    EXPECT_EQ(items[0].text, L"&English");
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].separator);
    for (std::size_t i = 0; i < 10; ++i) {
        const MenuItem& item = items[2 + i];
        EXPECT_EQ(item.id, gw::kLanguageFirstCommand + i) << i;
        EXPECT_EQ(item.text, sorted[i] == L"R&D" ? L"R&&D" : sorted[i]) << i;
        EXPECT_EQ(item.checked, sorted[i] == L"Gaeilge") << i;
    }
    EXPECT_TRUE(items[12].separator);
    EXPECT_EQ(items[13].id, gw::kMoreLanguagesCommand);
    EXPECT_EQ(items[13].text, L"More Languages...");
    EXPECT_EQ(languages.LanguageForCommand(gw::kLanguageFirstCommand + 9), u"Zulu");
}

// Built again as the menu opens: English alone has no separator of its own and its check mark;
// a language's check mark goes with it.
TEST_F(LanguageMenuTest, WithEnglishAloneOnlyMoreLanguagesFollowsAndTheCheckMarkMoves) {
    std::vector<MenuItem> items = Build(u"English");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].text, L"More Languages...");

    AddFolders({L"Deutsch"});
    items = Build(u"Deutsch");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].text, L"Deutsch");
    EXPECT_TRUE(items[2].checked);
    EXPECT_TRUE(items[3].separator);

    items = Build(u"English");
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[2].checked);
}

} // namespace
