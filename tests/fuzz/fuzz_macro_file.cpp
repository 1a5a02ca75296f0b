// The macro file reader and the check before a chosen file is merged, over any bytes. Beyond
// surviving: no more records than the file announces, no empty key in the map, a file that
// passes the check holds exactly the macros the reader merges, a refused one has its record
// and message and adds nothing, and what was read writes back to a file that reads the same.
#include "macros/MacroFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <span>
#include <string>

namespace {

using fuzzcheck::Require;

// Older files' ANSI text: any byte stands for one character (Latin-1 here).
std::u16string DecodeLatin1(std::string_view bytes) {
    std::u16string text;
    for (char c : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return text;
}

std::uint32_t AnnouncedCount(std::span<const std::uint8_t> file) {
    if (file.size() < 4)
        return 0;
    return file[0] | file[1] << 8 | file[2] << 16 | static_cast<std::uint32_t>(file[3]) << 24;
}

void CheckRead(std::span<const std::uint8_t> file, const gw::MacroMap& macros,
               const gw::MacroFileRead& read) {
    Require(read.records <= AnnouncedCount(file), "more records than the file announces");
    Require(macros.size() <= read.records, "more macros than records");
    for (const auto& [key, content] : macros) {
        Require(!key.empty(), "a macro with an empty key");
        Require(key.find(u'\0') == std::u16string::npos &&
                    content.find(u'\0') == std::u16string::npos,
                "text past its end");
    }
}

void CheckRoundTrip(const gw::MacroMap& macros) {
    const std::vector<std::uint8_t> written = gw::WriteMacroFile(macros);
    gw::MacroMap again;
    const gw::MacroFileRead read = gw::ReadMacroFile(written, again, DecodeLatin1);
    Require(read.whole && read.records == macros.size(), "a written file does not read whole");
    Require(again == macros, "a written file reads back otherwise");
}

void CheckCheck(std::span<const std::uint8_t> file, const gw::MacroMap& merged,
                const gw::MacroFileRead& read) {
    const gw::MacroFileCheck check = gw::CheckMacroFile(file, DecodeLatin1);
    if (check.problem == gw::MacroFileProblem::kNone) {
        Require(read.whole, "a file that does not read whole passed the check");
        Require(check.macros == merged, "the check's macros are not the reader's");
        for (const auto& entry : check.macros)
            Require(entry.first.size() <= gw::kLongestTypedKey, "a key too long passed");
        Require(gw::MacroFileRefusedText(u"f", check).empty(), "a message for a good file");
        return;
    }
    Require(check.macros.empty(), "a refused file brought macros");
    Require(check.record >= 1 && check.record <= read.records + 1, "the refusal's record");
    Require(!gw::MacroFileRefusedText(u"f", check).empty(), "a refusal without its message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    gw::MacroMap macros;
    const gw::MacroFileRead read = gw::ReadMacroFile(file, macros, DecodeLatin1);
    CheckRead(file, macros, read);
    CheckRoundTrip(macros);
    CheckCheck(file, macros, read);

    // Merging into macros already held keeps every one of them.
    gw::MacroMap held{{u"held", u"kept"}};
    gw::ReadMacroFile(file, held, DecodeLatin1);
    Require(held.count(u"held") == 1, "a merge lost a macro held before");
    return 0;
}
