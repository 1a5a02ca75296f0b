#include "macros/LearnedWords.h"

#include "macros/WordList.h"

#include <algorithm>
#include <vector>

namespace gw {

namespace {

bool IsLearnableWord(std::u16string_view word) {
    return !word.empty() && word.size() <= kLongestWord && IsWordLetter(word.front()) &&
           std::all_of(word.begin(), word.end(),
                       [](char16_t ch) { return IsWordLetter(ch) || IsApostrophe(ch); });
}

// A count of up to seven digits, then a tab.
bool ReadCount(std::string_view line, std::uint32_t& count, std::string_view& rest) {
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab > 7 || tab == std::string_view::npos)
        return false;
    count = 0;
    for (std::size_t i = 0; i < tab; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        count = count * 10 + static_cast<std::uint32_t>(line[i] - '0');
    }
    rest = line.substr(tab + 1);
    return count > 0;
}

bool ReadWord(std::string_view spelled, std::u16string& word) {
    return spelled.size() <= 4 * kLongestWord && Utf16FromUtf8(spelled, word) &&
           IsLearnableWord(word);
}

} // namespace

LearnedWords LearnedWords::FromText(std::string_view text) {
    LearnedWords learned;
    text = text.substr(0, kLearnedFileBytes);
    std::u16string first;
    std::u16string next;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            break; // a last line cut short (the file at its cap) is not taken
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::uint32_t count = 0;
        std::string_view rest;
        if (!ReadCount(line, count, rest))
            continue;
        const std::size_t tab = rest.find('\t');
        // A full map takes no more words: the file lists the most recently used last, but a
        // file is read whole before anything is dropped from it.
        const auto take = [&](Map& map, std::size_t most, const std::u16string& key) {
            const auto found = map.find(key);
            if (found == map.end() && map.size() >= most)
                return;
            LearnedWord& entry = learned.Count(map, most, key);
            entry.count = std::min(kMostLearnedCount, std::max(entry.count - 1, count));
        };
        if (tab == std::string_view::npos) {
            if (ReadWord(rest, first))
                take(learned.words_, kMostLearnedWords, LowerWord(first));
        } else if (ReadWord(rest.substr(0, tab), first) && ReadWord(rest.substr(tab + 1), next)) {
            take(learned.pairs_, kMostLearnedPairs, PairKey(LowerWord(first), next));
        }
    }
    return learned;
}

std::string LearnedWords::ToText() const {
    std::vector<const Map::value_type*> byUse;
    byUse.reserve(words_.size() + pairs_.size());
    for (const auto& entry : words_)
        byUse.push_back(&entry);
    for (const auto& entry : pairs_)
        byUse.push_back(&entry);
    std::sort(byUse.begin(), byUse.end(),
              [](auto* a, auto* b) { return a->second.lastUse < b->second.lastUse; });
    std::string text;
    for (const auto* entry : byUse) {
        text += std::to_string(entry->second.count);
        text += '\t';
        text += Utf8FromUtf16(entry->first); // a pair's key holds its tab
        text += '\n';
    }
    return text;
}

LearnedWord& LearnedWords::Count(Map& map, std::size_t most, std::u16string_view key) {
    auto found = map.find(key);
    if (found == map.end()) {
        if (map.size() >= most) {
            const auto least = std::min_element(map.begin(), map.end(), [](auto& a, auto& b) {
                return a.second.count != b.second.count ? a.second.count < b.second.count
                                                        : a.second.lastUse < b.second.lastUse;
            });
            map.erase(least);
        }
        found = map.emplace(std::u16string(key), LearnedWord{}).first;
    }
    found->second.count = std::min(kMostLearnedCount, found->second.count + 1);
    found->second.lastUse = ++clock_;
    return found->second;
}

void LearnedWords::Learn(std::u16string_view lowerWord, std::uint32_t listRank) {
    Count(words_, kMostLearnedWords, lowerWord).listRank = listRank;
}

void LearnedWords::LearnPair(std::u16string_view lowerFirst, std::u16string_view next) {
    Count(pairs_, kMostLearnedPairs, PairKey(lowerFirst, next));
}

} // namespace gw
