#pragma once
// Pixel figures given for 96 DPI, scaled for the DPI of a screen. Header only: the keyboard and
// the practice game both use it, and the game links nothing of the keyboard.

namespace gw {

// A monitor of another DPI (150 % is 144, 200 % is 192) scales every 96-DPI figure by dpi / 96,
// so what is drawn has the same physical size.
constexpr int kBaseDpi = 96;
struct DisplayScale {
    int dpi = kBaseDpi; // a value of 0 or less counts as 96
    // A 96-DPI pixel figure at this DPI, rounded to the nearest pixel (halves away from zero).
    constexpr int Pixels(int basePixels) const {
        if (dpi <= 0 || dpi == kBaseDpi)
            return basePixels;
        const long long scaled = static_cast<long long>(basePixels) * dpi;
        const long long half = kBaseDpi / 2;
        return static_cast<int>(scaled >= 0 ? (scaled + half) / kBaseDpi
                                            : (scaled - half) / kBaseDpi);
    }
    bool operator==(const DisplayScale&) const = default;
};

} // namespace gw
