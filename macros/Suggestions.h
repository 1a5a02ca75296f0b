#pragma once
// Suggestions for the word being typed: the active language's word list by frequency, the
// words this user typed by count, and the macros whose keys begin with the typed key, merged by
// one score. A tap on a word types its rest and a space; on a macro it recalls the macro.
#include "macros/LearnedWords.h"
#include "macros/WordList.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gw {

inline constexpr std::size_t kMostSuggestions = 3;
// Words shorter than this are not learned: they offer nothing to complete.
inline constexpr std::size_t kShortestLearnedWord = 2;

// A word typed to its end, as typed, and the word before it when a single space lay between.
struct EndedWord {
    std::u16string word;
    std::u16string previous;
};

// The word being typed, from the characters typed since the last word end (white space,
// punctuation, a digit) or reset, and the word before it. Backspace takes back a letter.
class WordTracker {
public:
    // A typed character; returns the word it ended.
    std::optional<EndedWord> OnChar(char16_t ch);
    void Reset();
    // The word being typed; empty while there is none or it grew too long to be a word.
    std::u16string_view Word() const;
    // The word before it, when only a space followed that word; otherwise empty.
    std::u16string_view Previous() const { return previous_; }

private:
    std::u16string word_;
    std::u16string previous_;
    bool overlong_ = false;
};

struct Suggestion {
    std::u16string shown;    // the word in the typed case, or the macro's content
    std::u16string typing;   // what a tap on a word types: its rest and a space
    std::u16string macroKey; // a macro's key; empty for a word
    double score = 0;
};

struct MacroCandidate {
    std::u16string key;
    std::u16string content;
};

class Suggester {
public:
    // A score counts uses: a word the user typed once counts as much as the list's word at rank
    // kListWeight, a word that followed the previous word kPairWeight times more, and a macro
    // as a word typed kMacroCount times.
    static constexpr double kListWeight = 50.0;
    static constexpr double kPairWeight = 4.0;
    static constexpr double kMacroCount = 20.0;

    void SetWordList(WordList list);
    const WordList& List() const { return list_; }
    void SetLearned(LearnedWords learned);
    const LearnedWords& Learned() const { return learned_; }
    void ForgetLearned() { learned_.Clear(); }
    // A word ended: counted in lower case unless it is too short, and as following the word
    // before it.
    void Learn(const EndedWord& ended);

    // Up to kMostSuggestions for the typed word after the previous word and the macros found
    // for the typed key, best first. A word already typed whole is not offered. With nothing
    // typed, the words that followed the previous word are offered as it was spelled.
    std::vector<Suggestion> Suggest(std::u16string_view typedWord, std::u16string_view previous,
                                    std::span<const MacroCandidate> macros) const;

    static double Score(std::uint32_t listRank, std::uint32_t learnedCount);

private:
    WordList list_;
    LearnedWords learned_;
};

} // namespace gw
