#include "macros/Suggestions.h"

#include "macros/MacroFile.h"

#include <algorithm>
#include <utility>

namespace gw {

namespace {

constexpr char16_t kBackspace = 0x08;
// Kept beyond the longest word, so that Backspace brings a slightly long word back.
constexpr std::size_t kTrackedLength = 2 * kLongestWord;

} // namespace

// --- the word being typed ---------------------------------------------------------------------

std::optional<EndedWord> WordTracker::OnChar(char16_t ch) {
    if (ch == kBackspace) {
        if (word_.empty())
            previous_.clear(); // back into a word that is not known
        else if (!overlong_)
            word_.pop_back();
        return std::nullopt;
    }
    if (IsWordLetter(ch) || (IsApostrophe(ch) && !word_.empty())) {
        if (word_.size() < kTrackedLength)
            word_ += ch;
        else
            overlong_ = true;
        return std::nullopt;
    }
    EndedWord ended{std::move(word_), std::move(previous_)};
    word_.clear();
    previous_.clear();
    const bool overlong = std::exchange(overlong_, false);
    // A control character (a shortcut's) ends the word without its being typed to its end.
    if (ch < 0x20 && !IsMacroWhiteSpace(ch))
        return std::nullopt;
    while (!ended.word.empty() && IsApostrophe(ended.word.back()))
        ended.word.pop_back();
    if (overlong || ended.word.empty() || ended.word.size() > kLongestWord)
        return std::nullopt;
    if (ch == u' ')
        previous_ = ended.word;
    return ended;
}

void WordTracker::Reset() {
    word_.clear();
    previous_.clear();
    overlong_ = false;
}

std::u16string_view WordTracker::Word() const {
    if (overlong_ || word_.size() > kLongestWord)
        return {};
    return word_;
}

// --- suggestions ------------------------------------------------------------------------------

void Suggester::SetWordList(WordList list) {
    list_ = std::move(list);
    for (auto& [word, entry] : learned_.Words())
        entry.listRank = list_.RankOf(word);
}

void Suggester::SetLearned(LearnedWords learned) {
    learned_ = std::move(learned);
    for (auto& [word, entry] : learned_.Words())
        entry.listRank = list_.RankOf(word);
}

void Suggester::Learn(const EndedWord& ended) {
    const std::u16string lower = LowerWord(ended.word);
    if (ended.word.size() >= kShortestLearnedWord)
        learned_.Learn(lower, list_.RankOf(lower));
    if (!ended.previous.empty())
        learned_.LearnPair(LowerWord(ended.previous), ended.word);
}

// Zipf's law puts a list word's share of speech near 1 / rank; a word the user typed counts
// as if the word at rank kListWeight / count were that often used.
double Suggester::Score(std::uint32_t listRank, std::uint32_t learnedCount) {
    const double listed = listRank == kNotListed ? 0.0 : kListWeight / (listRank + 1.0);
    return listed + learnedCount;
}

std::vector<Suggestion> Suggester::Suggest(std::u16string_view typedWord,
                                           std::u16string_view previous,
                                           std::span<const MacroCandidate> macros) const {
    struct Candidate {
        std::u16string_view word; // lower case, or as spelled after the previous word
        double score;
    };
    std::vector<Candidate> candidates;
    std::vector<ListedWord> listed;
    const std::u16string prefix = LowerWord(typedWord);
    const auto& words = learned_.Words();
    const auto unigramScore = [&](std::u16string_view lowerWord) {
        const auto found = words.find(lowerWord);
        return found == words.end() ? Score(list_.RankOf(lowerWord), 0)
                                    : Score(found->second.listRank, found->second.count);
    };
    // The words that followed the previous word, with their own score added: they come first
    // among equal words, as the copy with the higher score.
    std::size_t pairCandidates = 0;
    if (!previous.empty()) {
        const std::u16string key = LearnedWords::PairKey(LowerWord(previous), u"");
        const auto& pairs = learned_.Pairs();
        for (auto it = pairs.lower_bound(key); it != pairs.end() && it->first.starts_with(key);
             ++it) {
            const std::u16string_view next = std::u16string_view(it->first).substr(key.size());
            if (next.size() > typedWord.size() && LowerWord(next).starts_with(prefix)) {
                candidates.push_back(
                    {next, kPairWeight * it->second.count + unigramScore(LowerWord(next))});
                ++pairCandidates;
            }
        }
    }
    if (!typedWord.empty()) {
        // Only the list's best few can be among the best unless the user typed them too; the
        // prefix itself is no suggestion, so one more is asked for.
        listed = list_.MostFrequent(prefix, kMostSuggestions + 1);
        for (const ListedWord& word : listed) {
            if (word.word.size() > typedWord.size() && !words.contains(word.word))
                candidates.push_back({word.word, Score(word.rank, 0)});
        }
        for (auto it = words.lower_bound(prefix);
             it != words.end() && it->first.starts_with(prefix); ++it) {
            if (it->first.size() > typedWord.size())
                candidates.push_back({it->first, Score(it->second.listRank, it->second.count)});
        }
    }
    // A word can be there twice (and its pairs in several spellings): the best few distinct.
    const std::size_t take = std::min(kMostSuggestions + pairCandidates, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(take),
                      candidates.end(), [](const Candidate& a, const Candidate& b) {
                          return a.score != b.score ? a.score > b.score : a.word < b.word;
                      });
    std::vector<Suggestion> found;
    std::vector<std::u16string> offered;
    for (std::size_t i = 0; i < take && found.size() < kMostSuggestions; ++i) {
        std::u16string lower = LowerWord(candidates[i].word);
        if (std::find(offered.begin(), offered.end(), lower) != offered.end())
            continue;
        Suggestion suggestion;
        suggestion.shown =
            typedWord.empty() ? std::u16string(candidates[i].word) : InTypedCase(typedWord, lower);
        suggestion.typing = suggestion.shown.substr(typedWord.size()) + u' ';
        suggestion.score = candidates[i].score;
        found.push_back(std::move(suggestion));
        offered.push_back(std::move(lower));
    }
    for (const MacroCandidate& macro : macros) {
        Suggestion suggestion;
        suggestion.shown = macro.content;
        suggestion.macroKey = macro.key;
        suggestion.score = kMacroCount;
        found.push_back(std::move(suggestion));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Suggestion& a, const Suggestion& b) { return a.score > b.score; });
    if (found.size() > kMostSuggestions)
        found.resize(kMostSuggestions);
    return found;
}

} // namespace gw
