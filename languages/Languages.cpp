#include "languages/Languages.h"

#include <algorithm>

namespace gw {

void Languages::ScanLanguages(const std::u16string& languagesFolder) {
    folder_ = languagesFolder;
    list_.assign(1, kBuiltInLanguage);
    std::vector<std::u16string> found = port_.SubFolders(languagesFolder);
    std::sort(found.begin(), found.end(), [this](const std::u16string& a, const std::u16string& b) {
        const int order = port_.CompareNames(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    list_.insert(list_.end(), found.begin(), found.end());
}

std::u16string Languages::LanguageForCommand(unsigned command) const {
    if (command == kLanguageEnglishCommand)
        return kBuiltInLanguage;
    if (command >= kLanguageFirstCommand && command < kLanguageFirstCommand + kLanguageCommandCount)
        return GetLanguageAt(command - kLanguageEnglishCommand);
    return {};
}

void Languages::SetLanguage(const std::u16string& name) {
    current_ = name;
    layout_.ResetToBuiltIn();
    const auto builtIn = BuiltInCombineList();
    combines_.assign(builtIn.begin(), builtIn.end());
    port_.RemoveLanguageAboutItem();
    port_.ClearLanguageLink();
    if (name != kBuiltInLanguage) {
        port_.RemoveProgramAboutItem();
        const bool loaded = LoadFile(name);
        port_.AppendProgramAboutItem();
        if (!loaded) {
            SetLanguage(kBuiltInLanguage);
            return;
        }
    }
    // The pictures are drawn from the layout, so they follow it once it is complete.
    port_.ReloadPictures();
}

// Reads the language's file into the active tables; false, with the messages shown, when it
// cannot be read.
bool Languages::LoadFile(const std::u16string& name) {
    KeyboardXmlHandler handler(layout_, combines_, port_, name);
    const std::u16string path = folder_ + u"\\" + name + u"\\Keyboard.xml";
    const LanguagePort::ReadResult result = path.size() > kMaxLanguageFilePath
                                                ? LanguagePort::ReadResult::kFailed
                                                : port_.ReadKeyboardFile(path, handler);
    if (result == LanguagePort::ReadResult::kRead)
        return true;
    port_.ShowMessage(result == LanguagePort::ReadResult::kNoReader
                          ? NoXmlReaderText()
                          : LanguageLoadFailedText(handler),
                      u"Error");
    return false;
}

} // namespace gw
