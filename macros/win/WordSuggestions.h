#pragma once
// The suggestions on the keyboard: the active language's word list, this user's learned words
// in <AppData>\Vantorel\Glyphwell\words.txt, and the suggestions for what the macro store saw
// typed. They are worked out on the user-interface thread, where the store hears of typing.
#include "macros/MacroStore.h"
#include "macros/Suggestions.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CWordSuggestions : public gw::TypedWordPort {
public:
    explicit CWordSuggestions(gw::MacroStore& store);
    ~CWordSuggestions() override;

    // Told after each change of the suggestions.
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    // The language's list: English's Words.txt in the languages folder, another language's in
    // its folder; none when there is no such file.
    void LoadWordList(const std::wstring& languagesFolder, const std::u16string& language);
    void LoadLearned();
    // Writes the learned words when they changed since they were read or written.
    void SaveLearned();
    void ForgetLearned();
    const gw::Suggester& Suggester() const { return suggester_; }

    const std::vector<gw::Suggestion>& Current() const { return current_; }
    // A tap on the suggestion: a word's rest typed, a macro recalled.
    void Take(std::size_t index);

    // gw::TypedWordPort
    void OnTypedWordChanged() override;
    void OnWordEnded(const gw::EndedWord& word) override;

private:
    static std::wstring LearnedFile();
    bool OnOwnThread() const { return ::GetCurrentThreadId() == thread_; }

    gw::MacroStore& store_;
    gw::Suggester suggester_;
    std::vector<gw::Suggestion> current_;
    std::function<void()> changed_;
    DWORD thread_;
    int unsavedWords_ = 0;
};
