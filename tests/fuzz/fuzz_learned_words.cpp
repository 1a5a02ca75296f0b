// The learned words file and a word list, over any bytes. Beyond surviving: the limits hold,
// every word kept is a word, what was read writes back to a file that reads the same, and the
// suggestions made from both begin with what was typed, at most three, each typing its rest.
#include "macros/Suggestions.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string_view>

namespace {

using fuzzcheck::Require;

void CheckWord(std::u16string_view word) {
    Require(!word.empty() && word.size() <= gw::kLongestWord, "a kept word of no word's length");
    Require(gw::IsWordLetter(word.front()), "a kept word that begins with no letter");
}

void CheckLearned(const gw::LearnedWords& learned) {
    Require(learned.Words().size() <= gw::kMostLearnedWords, "more words than the limit");
    Require(learned.Pairs().size() <= gw::kMostLearnedPairs, "more pairs than the limit");
    for (const auto& [word, entry] : learned.Words()) {
        CheckWord(word);
        Require(word == gw::LowerWord(word), "a learned word not in lower case");
        Require(entry.count >= 1 && entry.count <= gw::kMostLearnedCount, "a count out of range");
    }
    for (const auto& [key, entry] : learned.Pairs()) {
        const std::size_t tab = key.find(u'\t');
        Require(tab != std::u16string::npos, "a pair without its two words");
        CheckWord(std::u16string_view(key).substr(0, tab));
        CheckWord(std::u16string_view(key).substr(tab + 1));
        Require(entry.count >= 1 && entry.count <= gw::kMostLearnedCount, "a count out of range");
    }
}

bool SameCounts(const gw::LearnedWords::Map& a, const gw::LearnedWords::Map& b) {
    if (a.size() != b.size())
        return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        if (x->first != y->first || x->second.count != y->second.count)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gw::LearnedWords learned = gw::LearnedWords::FromText(text);
    CheckLearned(learned);
    const gw::LearnedWords again = gw::LearnedWords::FromText(learned.ToText());
    Require(SameCounts(again.Words(), learned.Words()) &&
                SameCounts(again.Pairs(), learned.Pairs()),
            "the written file reads back otherwise");

    gw::WordList list = gw::WordList::FromText(text);
    Require(list.Size() <= gw::kMostListWords, "more list words than the limit");

    // What was typed: the first few letters of the input's first word, if any.
    std::u16string typed;
    std::u16string decoded;
    gw::Utf16FromUtf8(text.substr(0, std::min<std::size_t>(size, 8)), decoded);
    for (char16_t ch : decoded) {
        if (!gw::IsWordLetter(ch))
            break;
        typed += ch;
    }
    gw::Suggester suggester;
    suggester.SetWordList(std::move(list));
    suggester.SetLearned(std::move(learned));
    const gw::MacroCandidate macro{u"k", u"content"};
    for (const std::u16string_view previous : {std::u16string_view(), std::u16string_view(typed)}) {
        const auto suggestions = suggester.Suggest(typed, previous, {&macro, 1});
        Require(suggestions.size() <= gw::kMostSuggestions, "more than three suggestions");
        for (const gw::Suggestion& s : suggestions) {
            if (!s.macroKey.empty())
                continue;
            Require(s.shown.size() > typed.size() &&
                        gw::LowerWord(s.shown).starts_with(gw::LowerWord(typed)),
                    "a suggestion that does not continue what was typed");
            Require(s.typing == s.shown.substr(typed.size()) + u' ', "a tap types other text");
        }
    }
    return 0;
}
