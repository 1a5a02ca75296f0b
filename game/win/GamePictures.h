#pragma once
// The game's pictures, drawn with GDI for the window's DPI: the heart of a life and the frames
// of the explosion animation, each on the background it is shown on.
#include "framework/win/Handles.h"
#include "util/DisplayScale.h"

#include <vector>

inline constexpr COLORREF kFieldColour = RGB(16, 24, 64);
inline constexpr COLORREF kItemColour = RGB(255, 230, 90);
// At 96 DPI.
inline constexpr SIZE kHeartSize{34, 30};
inline constexpr SIZE kExplosionSize{56, 56};
inline constexpr int kExplosionFrames = 6;

inline SIZE ScaledSize(SIZE base, gw::DisplayScale scale) {
    return {scale.Pixels(base.cx), scale.Pixels(base.cy)};
}

class CGamePictures {
public:
    // Draws the pictures anew for a scale; there are none before the first time.
    void Draw(gw::DisplayScale scale);
    SIZE HeartSize() const { return ScaledSize(kHeartSize, scale_); }
    SIZE ExplosionSize() const { return ScaledSize(kExplosionSize, scale_); }
    HBITMAP Heart() const { return static_cast<HBITMAP>(heart_.Get()); }
    HBITMAP ExplosionFrame(int index) const {
        return static_cast<HBITMAP>(explosion_[static_cast<std::size_t>(index)].Get());
    }

private:
    gw::DisplayScale scale_;
    UniqueGdiObject heart_;
    std::vector<UniqueGdiObject> explosion_;
};
