#pragma once
// The macro map and the macro file. A macro is a key the user types and the content typed in
// its place. Keys are unique without regard to the case of A-Z; the map's order is the file's
// and the Macro Scribe list's. The file (macros.dat and the user's *.msb files alike) is a
// 32-bit count followed by key and content of each macro as archive strings.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// A-Z compare as a-z, every other code unit by its value, a shorter prefix first.
struct MacroKeyLess {
    bool operator()(std::u16string_view a, std::u16string_view b) const;
    using is_transparent = void;
};

using MacroMap = std::map<std::u16string, std::u16string, MacroKeyLess>;

// The longest key that typed text can match: the typed buffer keeps this many characters.
constexpr std::size_t kLongestTypedKey = 16;

// The white space that ends a typed key and that a key may not hold: tab, line feed, vertical
// tab, form feed, carriage return and space.
constexpr bool IsMacroWhiteSpace(char16_t ch) {
    return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20;
}

// Stores the content under the key. A key already present in another letter case keeps the
// spelling it has and takes the new content.
void StoreMacro(MacroMap& macros, std::u16string_view key, std::u16string_view content);

// Converts text of the system's ANSI code page, as older files hold it, to UTF-16.
using AnsiDecoder = std::u16string (*)(std::string_view bytes);

// Appends one archive string as it is written: the Unicode marker FF FE FF, the length in
// one, three or seven bytes, the UTF-16LE code units.
void AppendArchiveString(std::vector<std::uint8_t>& out, std::u16string_view text);

// The whole file for the map: the count, then key and content of each macro in map order.
std::vector<std::uint8_t> WriteMacroFile(const MacroMap& macros);

// How far a file read.
struct MacroFileRead {
    std::size_t records = 0; // records read, empty keys among them
    bool whole = false;      // every record it announces, and nothing after the last
};

// Reads a file's records into the map, merging them with what it holds; a record with an empty
// key is skipped (it would match after every white space). Reading ends at the first record
// that is cut short or announces more bytes than the file has left; the records before it stay.
MacroFileRead ReadMacroFile(std::span<const std::uint8_t> file, MacroMap& macros,
                            AnsiDecoder decodeAnsi);

// Why a file the user chose is not loaded.
enum class MacroFileProblem {
    kNone,
    kCutShort,   // a record is cut short, or fewer records than the count announces
    kExtraBytes, // bytes after the last record
    kEmptyKey,
    kKeyTooLong, // longer than kLongestTypedKey
};

// The check before a file the user chose is merged into the macros: the file's macros when it
// reads whole and every key is one that typed text can match; otherwise the first problem, with
// the number (from 1) of the record it lies in.
struct MacroFileCheck {
    MacroFileProblem problem = MacroFileProblem::kNone;
    std::size_t record = 0;
    MacroMap macros;
};
MacroFileCheck CheckMacroFile(std::span<const std::uint8_t> file, AnsiDecoder decodeAnsi);

// The message that refuses a file: what is wrong with it, and that nothing was changed.
std::u16string MacroFileRefusedText(std::u16string_view path, const MacroFileCheck& check);

} // namespace gw
