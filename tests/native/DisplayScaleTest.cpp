// The keyboard at 150 % and 200 % scaling: every pixel figure scales by dpi / 96, and a point at
// the same place on the screen gives the same engine units, so a stroke of the same physical
// length gives the same character.
#include "keyboard/KeyboardPictureLayout.h"
#include "keyboard/KeyboardViewRules.h"
#include "shell/MainFrameGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace gw {
namespace {

constexpr DisplayScale k144{144};
constexpr DisplayScale k192{192};

TEST(DisplayScale, RoundsToTheNearestPixel) {
    struct Case {
        int dpi, base, expected;
    };
    const Case cases[] = {
        {96, 37, 37}, {144, 37, 56}, {144, 3, 5},   {144, 2, 3},   {192, 37, 74},
        {120, 3, 4},  {120, 2, 3},   {144, -3, -5}, {144, 0, 0},   {168, 148, 259},
        {0, 37, 37},  {-5, 37, 37},  {288, 30, 90}, {144, 45, 68}, {192, -30, -60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayScale{c.dpi}.Pixels(c.base), c.expected) << c.dpi << " " << c.base;
}

TEST(DisplayScale, PictureSizesHighlightsAndTraceScale) {
    EXPECT_EQ(NormalHeights({}), kBuiltInNormalHeights);
    EXPECT_EQ(NormalHeights(k144), (std::array<int, kSizeCount>{168, 224, 272, 360, 452, 600}));
    EXPECT_EQ(NormalHeights({120}), (std::array<int, kSizeCount>{140, 184, 224, 300, 376, 500}));
    EXPECT_EQ(NormalHeights(k192), (std::array<int, kSizeCount>{224, 296, 360, 480, 600, 800}));
    EXPECT_EQ(BuiltInPictureSize(kHorizontal, 6, k192), (Size{1400, 800}));
    EXPECT_EQ(BuiltInPictureSize(kVertical, 2, k192), (Size{222, 666}));
    EXPECT_EQ(BuiltInPictureSize(kVertical, 1, k192), (Size{}));
    EXPECT_EQ(HighlightTemplate(3, kAltHighlight, k192), (Rect{2, 2, 32, 28}));
    EXPECT_EQ(HighlightTemplate(1, kShiftHighlight, k144), (Rect{99, 42, 114, 54}));
    EXPECT_EQ(TraceDotHalfSize(1, k192), 4);
    EXPECT_EQ(TraceLineWidth(6, k144), 5);
    EXPECT_EQ(TraceLineWidth(1, k144), 3);
}

// Every picture of every state and size at a scale: the highlights are found for the scaled
// size and placed at the scaled templates, and a point at the same place of the picture as a
// 96-DPI point hits the same area and gives that point's engine units (to within the rounding
// of the pixels). Points sit inside the areas' edges and away from the cells' inner edges, where
// the rounding of a cell may put a pixel either side.
TEST(DisplayScale, SamePlaceOnTheScreenSameEngineUnits) {
    for (const DisplayScale scale : {k144, k192}) {
        for (int state = 0; state < kStateCount; ++state) {
            for (int size = 1; size <= kSizeCount; ++size) {
                const auto s = static_cast<KeyboardState>(state);
                const Size base = BuiltInPictureSize(s, size);
                const Size scaled = BuiltInPictureSize(s, size, scale);
                if (base.width == 0)
                    continue;
                SCOPED_TRACE("dpi " + std::to_string(scale.dpi) + " state " +
                             std::to_string(state) + " size " + std::to_string(size));
                KeyGeometry at96;
                at96.Compute(base.width, base.height, s, true);
                KeyGeometry atScale;
                atScale.scale = scale;
                atScale.Compute(scaled.width, scaled.height, s, true);
                for (int h = 0; h < kHighlightCount; ++h) {
                    const Rect t = HighlightTemplate(size, h, scale);
                    const Rect& r = atScale.highlights[h];
                    EXPECT_EQ(r.right - r.left, t.right - t.left) << "highlight " << h;
                    EXPECT_EQ(r.bottom - r.top, t.bottom - t.top) << "highlight " << h;
                }
                for (int area = 0; area < kKeyAreaCount; ++area) {
                    const KeyArea& a = at96.areas[area];
                    if (!a.enabled)
                        continue;
                    const int xs[] = {a.rect.left + 1, a.rect.left + 14, a.rect.right - 1};
                    const int ys[] = {a.rect.top + 1, a.rect.top + 14, a.rect.bottom - 1};
                    for (int x : xs) {
                        for (int y : ys) {
                            const Point p{x * scaled.width / base.width,
                                          y * scaled.height / base.height};
                            const Point p96 = at96.ToEngineUnits(area, {x, y});
                            const Point pScaled = atScale.ToEngineUnits(area, p);
                            // Cells scale whole; a truncated pixel is 2 units.
                            EXPECT_LE(std::abs(p96.x - pScaled.x), 2) << area << " " << x;
                            EXPECT_LE(std::abs(p96.y - pScaled.y), 2) << area << " " << y;
                            EXPECT_EQ(atScale.HitTest(p), at96.HitTest({x, y}))
                                << area << " " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(DisplayScale, DrawnPicturesScaleTheirLettersWithThePicture) {
    const KeyboardLayout layout;
    const PictureDescription at96 =
        DescribeKeyboardPicture(kNormal, 3, PictureKind::kLower, layout);
    const PictureDescription at192 =
        DescribeKeyboardPicture(kNormal, 3, PictureKind::kLower, layout, k192);
    EXPECT_EQ(at192.size, (Size{360, 360}));
    ASSERT_EQ(at192.glyphs.size(), at96.glyphs.size());
    for (std::size_t i = 0; i < at96.glyphs.size(); ++i) {
        EXPECT_EQ(at192.glyphs[i].look, at96.glyphs[i].look);
        EXPECT_NEAR(at192.glyphs[i].textHeight, 2 * at96.glyphs[i].textHeight, 2) << i;
        EXPECT_NEAR(at192.glyphs[i].box.left, 2 * at96.glyphs[i].box.left, 2) << i;
    }
}

TEST(DisplayScale, SnappingDistanceScales) {
    const PixelRect work{0, 0, 2560, 1600};
    EXPECT_EQ(SnapToWorkArea({50, 300, 450, 700}, work, k192), (Point{0, 300}));
    EXPECT_EQ(SnapToWorkArea({50, 300, 450, 700}, work), (Point{50, 300}));
}

TEST(DockAfterScaleChange, KeepsTheGapsToTheNearestCorner) {
    const PixelRect work{1920, 0, 4480, 1560}; // a second monitor right of the first
    struct Case {
        const char* what;
        PixelRect suggested;
        Size size;
        Point expected;
    };
    const Case cases[] = {
        {"top-left keeps its left and top gaps", {1930, 20, 2130, 220}, {400, 420}, {1930, 20}},
        {"bottom-right keeps its right and bottom gaps",
         {4200, 1300, 4470, 1550},
         {540, 520},
         {3930, 1030}},
        {"centred counts as right, as the corner is recorded",
         {3100, 20, 3300, 220},
         {400, 400},
         {2900, 20}},
        {"too wide: the left edge of the work area",
         {1930, 20, 2130, 220},
         {3000, 300},
         {1920, 20}},
        {"a gap that would push it out is held inside",
         {4000, 1200, 4600, 1500},
         {800, 500},
         {3680, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockAfterScaleChange(c.suggested, c.size, work), c.expected) << c.what;
}

} // namespace
} // namespace gw
