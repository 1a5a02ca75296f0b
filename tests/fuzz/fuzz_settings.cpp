// The settings load over a store of any values: DWORDs of any number, strings of any length
// with or without their terminator, values of the wrong type or size. Beyond surviving: every
// loaded value lies within the range the keyboard accepts, and what was loaded saves and loads
// back to the same settings (the touchpad's placement too), and the main window is sized and
// placed from them without overflow.
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/SettingsInput.h"

#include "keyboard/KeyboardModel.h"
#include "shell/MainFrameGeometry.h"

#include <cstdint>
#include <span>

namespace {

using fuzzcheck::Require;

struct Loaded {
    gw::AppSettings app;
    gw::EngineSettings engine;
    gw::MacroSettings macros;
    gw::TouchpadPlacement placement;
    bool operator==(const Loaded&) const = default;
};

Loaded Load(gw::MemorySettingsStore& store) {
    Loaded loaded;
    gw::LoadSettings(store, loaded.app, loaded.engine, loaded.macros);
    loaded.placement = gw::LoadTouchpadPlacement(store);
    return loaded;
}

// A string read back fits its buffer with its terminator and ends at the first zero.
void CheckText(const std::u16string& text, std::size_t bufferBytes) {
    Require((text.size() + 1) * 2 <= bufferBytes, "a string longer than its buffer");
    Require(text.find(u'\0') == std::u16string::npos, "a string past its terminator");
}

void CheckRanges(const Loaded& loaded) {
    Require(loaded.app.keyboardSize >= 1 && loaded.app.keyboardSize <= gw::kSizeCount,
            "a keyboard size out of range");
    Require(loaded.engine.minDrag >= 15, "a drag threshold that turns taps into strokes");
    Require(gw::AlphaForTransparency(loaded.app.transparency) >= 25, "an invisible window");
    Require(loaded.app.circleAreaRatio >= 0, "a negative circle ratio");
    CheckText(loaded.app.language, gw::kSettingsStringBytes);
    CheckText(loaded.macros.currentMacroFilename, gw::kMacroFilenameBytes);
}

// The main window is sized and placed from the loaded values (the sanitizers watch the sums).
void CheckWindow(const Loaded& loaded) {
    const gw::FrameMetrics metrics{};
    const gw::Size size =
        gw::WindowSizeForKeyboard(loaded.app.keyboardState, loaded.app.keyboardSize, metrics);
    Require(size.width > 0 && size.height > 0, "a window of no size");
    const gw::PixelRect work{0, 0, 1920, 1040};
    gw::PlaceAtClosestCorner(work, loaded.app);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::MemorySettingsStore store;
    fuzzinput::FillStore(std::span<const std::uint8_t>(data, size), store);
    const Loaded loaded = Load(store);
    CheckRanges(loaded);
    CheckWindow(loaded);
    Require(store.writes.empty(), "the load wrote to the store");

    gw::MemorySettingsStore saved;
    gw::SaveSettings(saved, loaded.app, loaded.engine, loaded.macros);
    gw::SaveTouchpadPlacement(saved, loaded.placement);
    // The ratio is kept in ten-thousandths: it comes back as the value of its stored form.
    Loaded expected = loaded;
    expected.app.circleAreaRatio =
        gw::CircleAreaRatioFromStored(gw::CircleAreaRatioToStored(loaded.app.circleAreaRatio));
    Require(Load(saved) == expected, "loaded settings do not save and load back the same");
    return 0;
}
