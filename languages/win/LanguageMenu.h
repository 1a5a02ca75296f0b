#pragma once
// The Windows side of the language list: the folders of the Languages folder, the order in
// which the system shows names to the user, and the Lang menu built from the list.
#include "languages/Languages.h"

#include <windows.h>

#include <string>
#include <vector>

// The folders directly inside the folder (not "." or ".."), in the order the system finds them.
std::vector<std::u16string> LanguageFolders(const std::u16string& folder);

// The two names in the user's locale's order, without regard to case, as the system compares
// names for the user (lstrcmpi's comparison): below 0, 0 or above 0. It knows the case of every
// script the system does, not only the Latin, Greek and Cyrillic letters.
int CompareNamesIgnoringCase(const std::u16string& a, const std::u16string& b);

// The Lang menu from the list: "&English" (the menu resource's first item) stays; when there
// are installed languages a separator and the first ten of them follow (the menu has commands
// for ten), then a separator and "More Languages...". The current language's item is checked.
void FillLanguageMenu(HMENU menu, const gw::Languages& languages);
