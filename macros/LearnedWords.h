#pragma once
// The words this user typed, with how often, and which word followed which, for the
// suggestions. Kept in the user's data folder as UTF-8 text, a line each, the least recently used
// first: a word's count, a tab and the word; or a pair's count, a tab, the first word, a tab and
// the word that followed it as it was spelled. The file is the user's to lose or damage: reading
// takes at most kLearnedFileBytes, skips every line it cannot take and keeps at most
// kMostLearnedWords words.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace gw {

inline constexpr std::size_t kMostLearnedWords = 20'000;
inline constexpr std::size_t kMostLearnedPairs = 20'000;
inline constexpr std::size_t kLearnedFileBytes = 1 << 20;
inline constexpr std::uint32_t kMostLearnedCount = 1'000'000;
inline constexpr char16_t kLearnedWordsFileName[] = u"words.txt";

struct LearnedWord {
    std::uint32_t count = 0;
    std::uint64_t lastUse = 0;  // order of use: a higher value was used more recently
    std::uint32_t listRank = 0; // the active word list's rank, kept by the suggester
};

class LearnedWords {
public:
    using Map = std::map<std::u16string, LearnedWord, std::less<>>;

    static LearnedWords FromText(std::string_view text);
    std::string ToText() const;

    // Counts a use of the word (lower case). When the words are at their limit a new word takes
    // the place of the least used one (of those, the least recently used).
    void Learn(std::u16string_view lowerWord, std::uint32_t listRank);
    // Counts the word (as spelled) following the first (lower case), with the same limit.
    void LearnPair(std::u16string_view lowerFirst, std::u16string_view next);
    void Clear() {
        words_.clear();
        pairs_.clear();
    }

    const Map& Words() const { return words_; }
    Map& Words() { return words_; }
    // Keyed by PairKey.
    const Map& Pairs() const { return pairs_; }
    static std::u16string PairKey(std::u16string_view lowerFirst, std::u16string_view next) {
        return std::u16string(lowerFirst) + u'\t' + std::u16string(next);
    }

private:
    LearnedWord& Count(Map& map, std::size_t most, std::u16string_view key);

    Map words_;
    Map pairs_;
    std::uint64_t clock_ = 0;
};

} // namespace gw
