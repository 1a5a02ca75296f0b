#include "macros/WordList.h"

#include <algorithm>
#include <utility>

namespace gw {

namespace {

bool InRange(char16_t ch, char16_t first, char16_t last) {
    return ch >= first && ch <= last;
}

// Latin Extended-A pairs a capital with the small letter after it, in two runs on even code
// points and one on odd ones; 0x0130, 0x0131 (dotted and dotless i) and 0x0178 stand alone.
bool ExtendedAPairStartsEven(char16_t ch) {
    return InRange(ch, 0x0100, 0x012F) || InRange(ch, 0x0132, 0x0137) ||
           InRange(ch, 0x014A, 0x0177);
}
bool ExtendedAPairStartsOdd(char16_t ch) {
    return InRange(ch, 0x0139, 0x0148) || InRange(ch, 0x0179, 0x017E);
}

struct CasePair {
    char16_t upper;
    char16_t lower;
};
// Greek capitals with tonos, whose small letters lie apart from the rest.
constexpr CasePair kGreekTonos[] = {{0x0386, 0x03AC}, {0x0388, 0x03AD}, {0x0389, 0x03AE},
                                    {0x038A, 0x03AF}, {0x038C, 0x03CC}, {0x038E, 0x03CD},
                                    {0x038F, 0x03CE}};

} // namespace

bool IsApostrophe(char16_t ch) {
    return ch == u'\'' || ch == 0x2019;
}

bool IsWordLetter(char16_t ch) {
    if (ch < 0x80)
        return InRange(ch, u'a', u'z') || InRange(ch, u'A', u'Z');
    if (ch < 0xC0 || ch == 0xD7 || ch == 0xF7)
        return false;
    // Punctuation, symbols, CJK punctuation, surrogates and private use, the presentation forms'
    // punctuation, full-width punctuation, specials.
    return !InRange(ch, 0x2000, 0x2BFF) && !InRange(ch, 0x3000, 0x303F) &&
           !InRange(ch, 0xD800, 0xF8FF) && !InRange(ch, 0xFE10, 0xFE6F) &&
           !InRange(ch, 0xFF00, 0xFF20) && !InRange(ch, 0xFFF0, 0xFFFF);
}

char16_t LowerLetter(char16_t ch) {
    if (InRange(ch, u'A', u'Z') || (InRange(ch, 0x00C0, 0x00DE) && ch != 0xD7) ||
        (InRange(ch, 0x0391, 0x03AB) && ch != 0x03A2) || InRange(ch, 0x0410, 0x042F))
        return static_cast<char16_t>(ch + 0x20);
    if (InRange(ch, 0x0400, 0x040F))
        return static_cast<char16_t>(ch + 0x50);
    if ((ExtendedAPairStartsEven(ch) && ch % 2 == 0) || (ExtendedAPairStartsOdd(ch) && ch % 2))
        return static_cast<char16_t>(ch + 1);
    for (const CasePair& pair : kGreekTonos) {
        if (pair.upper == ch)
            return pair.lower;
    }
    return ch;
}

char16_t UpperLetter(char16_t ch) {
    if (InRange(ch, u'a', u'z') || (InRange(ch, 0x00E0, 0x00FE) && ch != 0xF7) ||
        (InRange(ch, 0x03B1, 0x03CB) && ch != 0x03C2) || InRange(ch, 0x0430, 0x044F))
        return static_cast<char16_t>(ch - 0x20);
    if (ch == 0x03C2) // final sigma
        return 0x03A3;
    if (InRange(ch, 0x0450, 0x045F))
        return static_cast<char16_t>(ch - 0x50);
    if ((ExtendedAPairStartsEven(ch) && ch % 2) || (ExtendedAPairStartsOdd(ch) && ch % 2 == 0))
        return static_cast<char16_t>(ch - 1);
    for (const CasePair& pair : kGreekTonos) {
        if (pair.lower == ch)
            return pair.upper;
    }
    return ch;
}

std::u16string LowerWord(std::u16string_view word) {
    std::u16string lower(word);
    for (char16_t& ch : lower)
        ch = LowerLetter(ch);
    return lower;
}

std::u16string InTypedCase(std::u16string_view typed, std::u16string_view word) {
    std::u16string cased(word);
    if (typed.empty() || word.empty())
        return cased;
    std::size_t capitals = 0;
    std::size_t smallLetters = 0;
    for (char16_t ch : typed) {
        capitals += LowerLetter(ch) != ch;
        smallLetters += UpperLetter(ch) != ch;
    }
    if (capitals >= 2 && smallLetters == 0) {
        for (char16_t& ch : cased)
            ch = UpperLetter(ch);
    } else if (LowerLetter(typed.front()) != typed.front()) {
        cased.front() = UpperLetter(cased.front());
    }
    return cased;
}

// --- UTF-8 ------------------------------------------------------------------------------------

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        if (InRange(text[i], 0xD800, 0xDBFF) && i + 1 < text.size() &&
            InRange(text[i + 1], 0xDC00, 0xDFFF)) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool Utf16FromUtf8(std::string_view text, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t least = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i - 1 < extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return true;
}

// --- the list ---------------------------------------------------------------------------------

WordList WordList::FromText(std::string_view text) {
    std::vector<std::pair<std::string, std::uint32_t>> words;
    std::u16string word;
    std::size_t at = 0;
    while (at < text.size() && words.size() < kMostListWords) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.size() > 4 * kLongestWord || !Utf16FromUtf8(line, word) ||
            word.size() > kLongestWord || !IsWordLetter(word.front()) ||
            !std::all_of(word.begin(), word.end(),
                         [](char16_t ch) { return IsWordLetter(ch) || IsApostrophe(ch); }))
            continue;
        words.emplace_back(Utf8FromUtf16(LowerWord(word)),
                           static_cast<std::uint32_t>(words.size()));
    }
    // By word, each word's first (most frequent) place first; then one of each.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                words.end());
    // Ranks without the gaps of the words dropped.
    std::vector<std::uint32_t> order(words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return words[a].second < words[b].second; });
    for (std::uint32_t r = 0; r < order.size(); ++r)
        words[order[r]].second = r;

    WordList list;
    std::size_t bytes = 0;
    for (const auto& [w, rank] : words)
        bytes += w.size();
    list.text_.reserve(bytes);
    list.start_.reserve(words.size() + 1);
    list.rank_.reserve(words.size());
    for (const auto& [w, rank] : words) {
        list.start_.push_back(static_cast<std::uint32_t>(list.text_.size()));
        list.text_ += w;
        list.rank_.push_back(rank);
    }
    list.start_.push_back(static_cast<std::uint32_t>(list.text_.size()));
    return list;
}

std::string_view WordList::WordAt(std::size_t index) const {
    return std::string_view(text_).substr(start_[index], start_[index + 1] - start_[index]);
}

std::pair<std::size_t, std::size_t> WordList::Range(std::string_view prefix) const {
    std::size_t first = 0;
    std::size_t count = rank_.size();
    while (count > 0) { // the first word not before the prefix
        const std::size_t half = count / 2;
        if (WordAt(first + half) < prefix) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    std::size_t last = first;
    count = rank_.size() - first;
    while (count > 0) { // the first word after those beginning with it
        const std::size_t half = count / 2;
        if (WordAt(last + half).starts_with(prefix)) {
            last += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return {first, last};
}

std::uint32_t WordList::RankOf(std::u16string_view lowerWord) const {
    const std::string word = Utf8FromUtf16(lowerWord);
    const auto [first, last] = Range(word);
    return first < last && WordAt(first) == word ? rank_[first] : kNotListed;
}

std::vector<ListedWord> WordList::MostFrequent(std::u16string_view lowerPrefix,
                                               std::size_t limit) const {
    const auto [first, last] = Range(Utf8FromUtf16(lowerPrefix));
    // The best few, kept sorted by rank: limit is small.
    std::vector<std::size_t> best;
    for (std::size_t i = first; i < last && limit > 0; ++i) {
        if (best.size() == limit && rank_[i] >= rank_[best.back()])
            continue;
        if (best.size() == limit)
            best.pop_back();
        const auto place =
            std::upper_bound(best.begin(), best.end(), i,
                             [this](std::size_t a, std::size_t b) { return rank_[a] < rank_[b]; });
        best.insert(place, i);
    }
    std::vector<ListedWord> found;
    for (const std::size_t i : best) {
        ListedWord listed;
        Utf16FromUtf8(WordAt(i), listed.word);
        listed.rank = rank_[i];
        found.push_back(std::move(listed));
    }
    return found;
}

std::size_t WordList::MemoryBytes() const {
    return sizeof(*this) + text_.capacity() + start_.capacity() * sizeof(std::uint32_t) +
           rank_.capacity() * sizeof(std::uint32_t);
}

} // namespace gw
