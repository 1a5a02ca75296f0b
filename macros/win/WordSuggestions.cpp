#include "macros/win/WordSuggestions.h"

#include "framework/win/WideString.h"
#include "languages/Languages.h"
#include "macros/win/MacroStore.h"
#include "shell/UserDataFolder.h"
#include "shell/win/RegistrySettings.h"

namespace {

// Learned words are written at the end, and after this many, so that a crash loses few.
constexpr int kWordsBetweenSaves = 50;

// The most of a word list that is read: 75,000 words of up to 32 letters would be more, but a
// shipped list is far less (English 650 KB) and a bigger file is no list.
constexpr std::size_t kLongestListFile = 8 << 20;

} // namespace

CWordSuggestions::CWordSuggestions(gw::MacroStore& store)
    : store_(store), thread_(::GetCurrentThreadId()) {
    store_.SetTypedWordPort(this);
}

CWordSuggestions::~CWordSuggestions() {
    store_.SetTypedWordPort(nullptr);
}

void CWordSuggestions::LoadWordList(const std::wstring& languagesFolder,
                                    const std::u16string& language) {
    const std::wstring path = language == gw::kBuiltInLanguage
                                  ? languagesFolder + L"\\Words.txt"
                                  : languagesFolder + L"\\" + ToWide(language) + L"\\Words.txt";
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kLongestListFile))
        bytes.clear();
    suggester_.SetWordList(gw::WordList::FromText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

std::wstring CWordSuggestions::LearnedFile() {
    return ToWide(gw::UserDataFolderPath(GetAppDataFolder())) + L"\\" +
           ToWide(gw::kLearnedWordsFileName);
}

void CWordSuggestions::LoadLearned() {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(LearnedFile(), bytes, gw::kLearnedFileBytes))
        return;
    suggester_.SetLearned(gw::LearnedWords::FromText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// A failure is not told: the words are learned again as the user types.
void CWordSuggestions::SaveLearned() {
    if (unsavedWords_ == 0)
        return;
    unsavedWords_ = 0;
    EnsureUserDataFolder();
    const std::string text = suggester_.Learned().ToText();
    ReplaceFileContents(LearnedFile(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

void CWordSuggestions::ForgetLearned() {
    suggester_.ForgetLearned();
    ::DeleteFileW(LearnedFile().c_str());
    unsavedWords_ = 0;
    OnTypedWordChanged();
}

void CWordSuggestions::Take(std::size_t index) {
    if (index >= current_.size())
        return;
    const gw::Suggestion taken = current_[index];
    if (taken.macroKey.empty())
        store_.TypeText(taken.typing);
    else
        store_.RecallSuggestedMacro(taken.macroKey);
}

// Macro Scribe's thread reaches the store too; its sends change no typed word worth showing.
void CWordSuggestions::OnTypedWordChanged() {
    if (!OnOwnThread())
        return;
    current_ = suggester_.Suggest(store_.TypedWord(), store_.PreviousWord(),
                                  store_.MacrosBeginningWithTypedKey(gw::kMostSuggestions));
    if (changed_)
        changed_();
}

void CWordSuggestions::OnWordEnded(const gw::EndedWord& word) {
    if (!OnOwnThread())
        return;
    suggester_.Learn(word);
    if (++unsavedWords_ >= kWordsBetweenSaves)
        SaveLearned();
}
