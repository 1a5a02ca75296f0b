#pragma once
// The settings fuzz target's input: stored values, one after another, each a name (an index into
// the names the keyboard reads), a type, a 16-bit length and that many bytes. The seed writer
// encodes a saved settings key in the same form.
#include "extensions/TouchpadKeyAreas.h"
#include "shell/MemorySettingsStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fuzzinput {

inline constexpr std::array<std::u16string_view, 48> kSettingNames = {
    u"DrawTrace",
    u"MinimizeTime",
    u"DontMinimize",
    u"MinDrag",
    u"MaxDrag",
    u"MaxDragMacros",
    u"ShiftCtrlAltDragAction",
    u"KeyboardState",
    u"CurrentVersion",
    u"KeyboardSize",
    u"BusyKeyboard",
    u"Transparency",
    u"MinimizeToTray",
    u"StartMinimized",
    u"CircleAreaRatio",
    u"TraceColor",
    u"FollowCaret",
    u"SuggestionStrip",
    u"VertDistToClosestEdge",
    u"HorizDistToClosestEdge",
    u"ClosestCorner",
    u"TraceColorDlgCustomColor00",
    u"TraceColorDlgCustomColor01",
    u"TraceColorDlgCustomColor02",
    u"TraceColorDlgCustomColor03",
    u"TraceColorDlgCustomColor04",
    u"TraceColorDlgCustomColor05",
    u"TraceColorDlgCustomColor06",
    u"TraceColorDlgCustomColor07",
    u"TraceColorDlgCustomColor08",
    u"TraceColorDlgCustomColor09",
    u"TraceColorDlgCustomColor10",
    u"TraceColorDlgCustomColor11",
    u"TraceColorDlgCustomColor12",
    u"TraceColorDlgCustomColor13",
    u"TraceColorDlgCustomColor14",
    u"TraceColorDlgCustomColor15",
    u"Language",
    u"MacroHotKey",
    u"MacroDlgX",
    u"MacroDlgY",
    u"MacroEditDlgX",
    u"MacroEditDlgY",
    u"CurrentMacroFilename",
    gw::kTouchpadXStartName,
    gw::kTouchpadYStartName,
    gw::kTouchpadWidthName,
    gw::kTouchpadHeightName,
};

// The types by their code in the input: a string, binary data, a DWORD, or a type the keyboard
// never writes (REG_EXPAND_SZ).
inline constexpr std::array<std::uint32_t, 4> kTypes = {gw::MemorySettingsStore::kString,
                                                        gw::MemorySettingsStore::kBinary,
                                                        gw::MemorySettingsStore::kDword, 2};

// Fills the store from the input; a value cut short by the end of the input takes what is left.
inline void FillStore(std::span<const std::uint8_t> input, gw::MemorySettingsStore& store) {
    std::size_t at = 0;
    while (input.size() - at >= 4) {
        const std::u16string_view name = kSettingNames[input[at] % kSettingNames.size()];
        const std::uint32_t type = kTypes[input[at + 1] % kTypes.size()];
        const std::size_t length = input[at + 2] | input[at + 3] << 8;
        at += 4;
        const std::size_t taken = std::min(length, input.size() - at);
        store.Set(name, {type, {input.begin() + at, input.begin() + at + taken}});
        at += taken;
    }
}

// The input that fills a store with the value given for the name.
inline void AppendValue(std::vector<std::uint8_t>& out, std::u16string_view name,
                        const gw::MemorySettingsStore::Value& value) {
    std::size_t index = 0;
    while (kSettingNames[index] != name)
        ++index;
    std::size_t type = 0;
    while (kTypes[type] != value.type)
        ++type;
    out.push_back(static_cast<std::uint8_t>(index));
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(static_cast<std::uint8_t>(value.bytes.size()));
    out.push_back(static_cast<std::uint8_t>(value.bytes.size() >> 8));
    out.insert(out.end(), value.bytes.begin(), value.bytes.end());
}

} // namespace fuzzinput
