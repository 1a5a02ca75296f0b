#include "languages/win/LanguageMenu.h"

#include "framework/win/WideString.h"

std::vector<std::u16string> LanguageFolders(const std::u16string& folder) {
    std::vector<std::u16string> found;
    const std::wstring base = ToWide(folder) + L"\\";
    WIN32_FIND_DATAW entry{};
    HANDLE search = ::FindFirstFileW((base + L"*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const DWORD attributes = ::GetFileAttributesW((base + name).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            found.push_back(FromWide(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return found;
}

int CompareNamesIgnoringCase(const std::u16string& a, const std::u16string& b) {
    const std::wstring wideA = ToWide(a);
    const std::wstring wideB = ToWide(b);
    const int result = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.c_str(),
                                        static_cast<int>(wideA.size()), wideB.c_str(),
                                        static_cast<int>(wideB.size()));
    if (result == 0) // never for valid arguments; ordinal is still an order
        return a.compare(b);
    return result - CSTR_EQUAL;
}

namespace {

// A menu item shows '&' as the mark of its access key: a name shows it doubled.
std::wstring MenuText(const std::u16string& name) {
    std::wstring text;
    for (char16_t c : name) {
        if (c == u'&')
            text += L'&';
        text += static_cast<wchar_t>(c);
    }
    return text;
}

} // namespace

void FillLanguageMenu(HMENU menu, const gw::Languages& languages) {
    if (!menu)
        return;
    while (::GetMenuItemCount(menu) > 1)
        ::DeleteMenu(menu, 1, MF_BYPOSITION);
    const auto& list = languages.List();
    if (list.size() > 1)
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 1; i < list.size() && i <= gw::kLanguageCommandCount; ++i)
        ::AppendMenuW(menu, MF_STRING, gw::kLanguageEnglishCommand + i, MenuText(list[i]).c_str());
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, gw::kMoreLanguagesCommand, L"More Languages...");
    for (std::size_t i = 0; i < list.size() && i <= gw::kLanguageCommandCount; ++i)
        ::CheckMenuItem(menu, static_cast<UINT>(gw::kLanguageEnglishCommand + i),
                        MF_BYCOMMAND |
                            (list[i] == languages.GetLanguage() ? MF_CHECKED : MF_UNCHECKED));
}
