// Writes the seed corpora that come from the keyboard's own writers into the folder given:
// macro/ (files by WriteMacroFile, and one of the older ANSI form), settings/ (the settings key
// as SaveSettings leaves it, in the settings target's input form) and touchpad/ (the default
// placement with a tap and a drag on it).
#include "macros/MacroFile.h"
#include "tests/fuzz/SettingsInput.h"

#include "extensions/TouchpadTracker.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteSeed(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WriteMacroSeeds(const std::filesystem::path& folder) {
    WriteSeed(folder / "empty.msb", gw::WriteMacroFile({}));
    WriteSeed(folder / "typical.msb",
              gw::WriteMacroFile({{u"addr", u"12 Harbour Road\r\nPortsmouth"},
                                  {u"sig", u"Kind regards,\r\nAnna"},
                                  {u"ty", u"Thank you"},
                                  {u"\u00e9t\u00e9", u"\u00c9t\u00e9 \u2014 summer"}}));
    // Long content takes the 16- and 32-bit length forms.
    WriteSeed(folder / "long.msb",
              gw::WriteMacroFile({{u"k", std::u16string(300, u'x')}, {u"sixteen-char-key", u"v"}}));
    // The older form: ANSI text without the Unicode marker.
    WriteSeed(folder / "ansi.msb", {1, 0, 0, 0, 2, 'h', 'i', 5, 'h', 'e', 'l', 'l', 'o'});
}

void WriteSettingsSeeds(const std::filesystem::path& folder) {
    gw::MemorySettingsStore store;
    gw::MacroSettings macros;
    macros.currentMacroFilename = u"C:\\Users\\Anna\\Documents\\work.msb";
    macros.hotKeyVk = 0x4D;
    macros.hotKeyModifiers = 3;
    gw::SaveSettings(store, gw::AppSettings{}, gw::EngineSettings{}, macros);
    gw::SaveTouchpadPlacement(store, gw::TouchpadPlacement{});
    Bytes input;
    for (const std::u16string& name : store.writes)
        fuzzinput::AppendValue(input, name, *store.Find(name));
    WriteSeed(folder / "saved", input);
}

void AppendPacket(Bytes& out, std::uint16_t x, std::uint16_t y, std::uint16_t z) {
    const std::uint16_t fields[] = {x, y, z, 0};
    out.insert(out.end(), {gw::kPacketFingerFlag, 0, 0, 0});
    for (std::uint16_t field : fields)
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(field), static_cast<std::uint8_t>(field >> 8)});
    out.insert(out.end(), {1, 40, 0}); // the extension's own device, threshold 40
}

void WriteTouchpadSeeds(const std::filesystem::path& folder) {
    Bytes input;
    const gw::TouchpadPlacement placement;
    for (std::int32_t value :
         {placement.xStart, placement.yStart, placement.cellWidth, placement.cellHeight})
        for (int i = 0; i < 4; ++i)
            input.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    AppendPacket(input, 300, 300, 120); // a tap in the letter grid
    AppendPacket(input, 300, 300, 10);
    AppendPacket(input, 1700, 1300, 120); // a drag from the system area
    AppendPacket(input, 1800, 1350, 120);
    AppendPacket(input, 1900, 1400, 10);
    WriteSeed(folder / "tap-and-drag", input);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    WriteMacroSeeds(folder / "fuzz_macro_file");
    WriteSettingsSeeds(folder / "fuzz_settings");
    WriteTouchpadSeeds(folder / "fuzz_touchpad");
    return 0;
}
