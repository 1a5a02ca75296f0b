#pragma once
// A language's word list for the suggestions: words by frequency, looked up by their beginning.
// The words are kept in lower case as UTF-8, back to back in the order of their code points
// with an index beside them, so that the 75,000 English words take about 1.2 MB and the words
// beginning with what was typed are one contiguous range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// A list holds at most this many words; a longer file's rarest words are left out.
inline constexpr std::size_t kMostListWords = 75'000;
// Longer "words" (pasted text, long numbers) are neither listed, suggested nor learned.
inline constexpr std::size_t kLongestWord = 32;
inline constexpr std::uint32_t kNotListed = 0xFFFF'FFFF;

// Letters of words: Latin, Greek and Cyrillic letters and every letter beyond the symbols and
// punctuation blocks; an apostrophe only inside a word (see WordTracker).
bool IsWordLetter(char16_t ch);
bool IsApostrophe(char16_t ch);
// Simple case mapping of the Latin-1 supplement, Latin Extended-A, Greek and Cyrillic letters.
char16_t LowerLetter(char16_t ch);
char16_t UpperLetter(char16_t ch);
std::u16string LowerWord(std::u16string_view word);
// The word in the case the user began it with: a first capital gives the word capitalised,
// two or more capitals and no small letter give it in capitals, anything else leaves it as it is.
std::u16string InTypedCase(std::u16string_view typed, std::u16string_view word);

// UTF-8 of the word files. Decoding fails on a malformed sequence or an encoded surrogate.
std::string Utf8FromUtf16(std::u16string_view text);
bool Utf16FromUtf8(std::string_view text, std::u16string& out);

// A word of the list: lower case, with its place in the frequency order (0 the most frequent).
struct ListedWord {
    std::u16string word;
    std::uint32_t rank = kNotListed;
};

class WordList {
public:
    // One word a line (LF or CRLF), most frequent first. Lines that are empty, not UTF-8, longer
    // than kLongestWord or hold anything but letters and apostrophes are skipped; a word listed
    // again keeps its first place. Reads at most kMostListWords words.
    static WordList FromText(std::string_view text);

    std::size_t Size() const { return rank_.size(); }
    // The word's rank, or kNotListed.
    std::uint32_t RankOf(std::u16string_view lowerWord) const;
    // Up to limit words beginning with lowerPrefix, most frequent first.
    std::vector<ListedWord> MostFrequent(std::u16string_view lowerPrefix, std::size_t limit) const;
    // What the list holds in memory.
    std::size_t MemoryBytes() const;

private:
    std::string_view WordAt(std::size_t index) const;
    // The index range of the words beginning with the UTF-8 prefix.
    std::pair<std::size_t, std::size_t> Range(std::string_view prefix) const;

    std::string text_;
    std::vector<std::uint32_t> start_; // per word in text_, and the end of the last
    std::vector<std::uint32_t> rank_;
};

} // namespace gw
