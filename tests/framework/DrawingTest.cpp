/*
 * Drawing helpers are run on small in-memory bitmaps and checked by reading pixels back, while
 * layout and text measuring are checked on the rectangles, lines and heights they return. The
 * pixel tests mostly start from a White canvas, so a pixel other than 0xFFFFFF is one that the
 * call under test changed. Image placement is covered twice: the layout test fixes the rectangles
 * for each mode, and the drawing test then reads points that are coloured only if the image landed
 * on those rectangles.
 */
#include "framework/Drawing.h"
#include "platform/Geometry.h"
#include <gtest/gtest.h>

using namespace orva;
using platform::Bitmap;

namespace {
// A white canvas of the given size (a fresh bitmap is transparent black).
struct White : Bitmap {
    // The brush colour stays white after construction, so the text and frame tests switch the
    // brush style to Clear before they draw. The rectangle's right and bottom are exclusive, so
    // {0, 0, w, h} covers the whole bitmap.
    White(int w, int h) : Bitmap(w, h) {
        Canvas().Brush().Color = 0xFFFFFF;
        Canvas().FillRect(RECT{0, 0, w, h});
    }
};
} // namespace

TEST(Drawing, RoundedRectFromXYAveragesTheCorners) {
    auto r = MakeRoundedRectXY(RECT{0, 0, 40, 20}, 8, 8);
    EXPECT_EQ(r.TopLeft, 8);
    EXPECT_EQ(r.BottomLeft, 8);
    // The radii 4 and 9 average to 6.5 and the expected result is 6, so the half is dropped. The
    // rectangle is empty here, which shows that the radius is not limited by its size.
    EXPECT_EQ(MakeRoundedRectXY(RECT{}, 4, 9).TopRight, 6);
}

TEST(Drawing, PenRectangleThroughABitmapStaysWithinAPenWidthAroundTheShape) {
    White b(64, 48);
    auto pen = NewGPPen(ToFXColor(0x000000, 255), 2);
    GPDrawRectangle(b.Canvas(), RECT{10, 10, 50, 30}, nullptr, pen.get());
    // Both pairs start outside the 64 x 48 canvas so that the first changed pixel replaces them.
    // If nothing were drawn they would keep these values and still pass the four bounds below; the
    // pixel check at (10, 20) is what proves that an outline exists.
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (b.PixelColor(x, y) != 0xFFFFFF) {
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
    // The allowance is one full pen width on each side: 10 - 2 = 8 at the left and top, 50 + 2 =
    // 52 at the right, 30 + 2 = 32 at the bottom. A two-pixel line centred on the edge fits inside
    // with room for smoothed pixels.
    EXPECT_GE(minX, 8);
    EXPECT_GE(minY, 8);
    EXPECT_LT(maxX, 52);
    EXPECT_LT(maxY, 32);
    EXPECT_EQ(b.PixelColor(10, 20), 0) << "the outline lies on the shape's edge";
    EXPECT_EQ(b.PixelColor(30, 20), 0xFFFFFF) << "no brush: the inside keeps what the canvas held";
}

TEST(Drawing, RoundedCornersLeaveTheCanvasOutsideTheArc) {
    White b(40, 40);
    auto brush = NewGPSolidBrush(ToFXColor(0xFF0000, 255));
    // With radius 16 in a 40-pixel square the top edge is straight from x = 16 to 24, so (20, 0)
    // is filled. The pixel (0, 0) is about 22 from the arc's centre at (16, 16), further than the
    // radius, and must keep the canvas colour.
    GPDrawRoundedRect(b.Canvas(), MakeRoundedRectXY(RECT{0, 0, 40, 40}, 16, 16), brush.get(), nullptr);
    EXPECT_EQ(b.PixelColor(0, 0), 0xFFFFFF);
    EXPECT_EQ(b.PixelColor(39, 39), 0xFFFFFF);
    EXPECT_EQ(b.PixelColor(20, 20), 0xFF0000);
    EXPECT_EQ(b.PixelColor(20, 0), 0xFF0000);
}

TEST(Drawing, TranslucentFillBlendsWithTheCanvas) {
    White b(10, 10);
    FillRectAlpha(b.Canvas(), RECT{0, 0, 10, 10}, 0x000000, 128);
    TColor c = b.PixelColor(5, 5);
    // Black at alpha 128 leaves 255 * (255 - 128) / 255 = 127 of the white. One channel is enough
    // because black over white gives equal channels, and the tolerance absorbs rounding in the
    // blend.
    EXPECT_NEAR(c & 0xFF, 127, 2);
}

TEST(Drawing, LayoutOfAGraphicInARectangleByMode) {
    // Fitting 100 x 50 into 40 x 40 scales by 0.4 to 40 x 20, and centring adds (40 - 20) / 2 = 10
    // on top. Filling scales by 0.8 to 80 x 40, and centring that gives (40 - 80) / 2 = -20 on the
    // left. Center3Fill turns 30 x 30 into 60 x 60 in a space 30 high and puts a third of the
    // overhang above: (30 - 60) / 3 = -10.
    struct Case { TDrawMode mode; RECT r; int iw, ih; RECT expected; } cases[] = {
        {TDrawMode::CenterFit, {0, 0, 40, 40}, 100, 50, {0, 10, 40, 30}},
        {TDrawMode::Fit, {0, 0, 40, 40}, 100, 50, {0, 0, 40, 20}},
        {TDrawMode::Fit, {0, 0, 40, 40}, 50, 100, {0, 0, 20, 40}},
        {TDrawMode::Fill, {0, 0, 40, 40}, 100, 50, {0, 0, 80, 40}},
        {TDrawMode::CenterFill, {0, 0, 40, 40}, 100, 50, {-20, 0, 60, 40}},
        {TDrawMode::Center3Fill, {0, 0, 60, 30}, 30, 30, {0, -10, 60, 50}},
        {TDrawMode::Stretch, {5, 5, 25, 15}, 100, 50, {5, 5, 25, 15}},
        {TDrawMode::Center, {0, 0, 40, 40}, 10, 20, {15, 10, 25, 30}},
        {TDrawMode::Normal, {3, 4, 40, 40}, 10, 20, {3, 4, 13, 24}},
    };
    for (const auto& k : cases) {
        auto rects = LayoutGraphicRects(k.r, k.iw, k.ih, k.mode);
        // This has to be a fatal check, because the next line reads rects[0] and an empty result
        // would be read out of range.
        ASSERT_EQ(rects.size(), 1u) << static_cast<int>(k.mode);
        EXPECT_EQ(rects[0], k.expected) << "mode " << static_cast<int>(k.mode);
    }
    auto tiles = LayoutGraphicRects(RECT{0, 0, 25, 15}, 10, 10, TDrawMode::Tile);
    EXPECT_EQ(tiles.size(), 6u) << "three columns and two rows reach the right and bottom edges";
    // Tiles keep their full size, so the last one, in the third column and second row, runs 5 past
    // the rectangle both ways.
    EXPECT_EQ(tiles.back(), (RECT{20, 10, 30, 20}));
}

TEST(Drawing, GraphicInRectDrawsWhereTheLayoutPlacesItWithoutClipping) {
    Bitmap image(4, 2);
    image.Canvas().Brush().Color = 0x00FF00;
    image.Canvas().FillRect(RECT{0, 0, 4, 2});
    White b(40, 40);
    // The 4 x 2 image grows tenfold to 40 x 20 and sits at y 10 to 30. The rows 5 and 35 read
    // below lie in the bands above and below it.
    DrawGraphicInRect(b.Canvas(), RECT{0, 0, 40, 40}, &image, TDrawMode::CenterFit);
    EXPECT_EQ(b.PixelColor(20, 20), 0x00FF00);
    EXPECT_EQ(b.PixelColor(20, 5), 0xFFFFFF);
    EXPECT_EQ(b.PixelColor(20, 35), 0xFFFFFF);
    DrawGraphicInRect(b.Canvas(), RECT{0, 0, 40, 40}, nullptr, TDrawMode::Fill); // nothing to draw

    // Covering and tiling layouts reach past the rectangle, and the drawing follows them.
    const struct {
        TDrawMode mode;
        RECT r;
        // A point beyond r but within the layout, so it turns green only if the drawing isn't
        // clipped to r. In the first case r ends at x = 15 while the image reaches 25, and the
        // point is at x = 20.
        POINT outside;
    } cases[] = {
        {TDrawMode::Fill, {5, 5, 15, 15}, {20, 10}},        // cover: (5, 5, 25, 15)
        {TDrawMode::CenterFill, {10, 5, 20, 15}, {7, 10}},  // cover, centred: (5, 5, 25, 15)
        {TDrawMode::Tile, {0, 0, 5, 3}, {6, 3}},            // tiles of 4 x 2 up to (8, 4)
    };
    for (const auto& c : cases) {
        // A fresh canvas for each mode keeps pixels of an earlier case from satisfying a later
        // one. The corner (39, 39) lies beyond the three layouts and must stay white.
        White canvas(40, 40);
        DrawGraphicInRect(canvas.Canvas(), c.r, &image, c.mode);
        EXPECT_EQ(canvas.PixelColor(c.outside.x, c.outside.y), 0x00FF00) << "mode " << static_cast<int>(c.mode);
        EXPECT_EQ(canvas.PixelColor(39, 39), 0xFFFFFF) << "mode " << static_cast<int>(c.mode);
    }
}

TEST(Drawing, BitmapHQAppliesOpacity) {
    Bitmap image(2, 2);
    image.Canvas().Brush().Color = 0x000000;
    image.Canvas().FillRect(RECT{0, 0, 2, 2});
    White b(20, 20);
    DrawBitmapHQ(b.Canvas().Handle(), RECT{0, 0, 20, 20}, image, 128);
    EXPECT_NEAR(b.PixelColor(10, 10) & 0xFF, 127, 3);
}

TEST(Drawing, WrapTextLinesBreaksAtWidthAndAlwaysAtLineBreaks) {
    Bitmap b(10, 10);
    auto& c = b.Canvas();
    c.Font().SetName(L"DejaVu Sans");
    c.Font().SetHeight(-12);
    int word = c.TextWidth(L"word ");
    // Two words with their trailing spaces fit with two pixels to spare, while the third word does
    // not. The width comes from the same canvas font that wrapping measures with, so the test
    // doesn't depend on exact glyph sizes.
    RECT narrow{0, 0, word * 2 + 2, 100};
    auto lines = WrapTextLines(c, L"word word word", narrow);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"word word ");
    EXPECT_EQ(lines[1], L"word");
    RECT wide{0, 0, 1000, 100};
    // A lone carriage return counts as a line break and is not kept in either line.
    lines = WrapTextLines(c, L"one\rtwo", wide);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"two"}));
    lines = WrapTextLines(c, L"", wide);
    EXPECT_EQ(lines.size(), 1u) << "at least one, empty, line";
}

TEST(Drawing, AutoTextNarrowerThanTheRectangleStaysOnOneLine) {
    White b(200, 60);
    auto& c = b.Canvas();
    c.Font().SetHeight(-12);
    c.Font().SetColor(0);
    c.Brush().Style = platform::BrushStyle::Clear;
    DrawTextRect(c, RECT{0, 0, 200, 60}, L"Hi there", FXTextFlags{FXTextFlag::Auto});
    int lowest = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (b.PixelColor(x, y) != 0xFFFFFF) lowest = y;
    EXPECT_GT(lowest, 0);
    EXPECT_LT(lowest, LineHeightOf(c, L"Hi there") + 1) << "only the first line holds ink";
}

TEST(Drawing, FitFontHeightFindsTheLargestFittingHeight) {
    Bitmap b(10, 10);
    auto& c = b.Canvas();
    c.Font().SetName(L"DejaVu Sans");
    int h = FitFontHeight(c, L"W", 32, 32);
    // The extent is measured without setting the font again, so this check depends on
    // FitFontHeight leaving the height it found on the canvas font.
    SIZE fits = c.TextExtent(L"W");
    EXPECT_LE(fits.cx, 32);
    EXPECT_LE(fits.cy, 32);
    // Heights are negative here, as in GDI's convention for character height, so subtracting one
    // makes the text larger.
    c.Font().SetHeight(h - 1);
    SIZE larger = c.TextExtent(L"W");
    EXPECT_TRUE(larger.cx > 32 || larger.cy > 32) << "one step larger no longer fits";
    EXPECT_EQ(FitFontHeight(c, L"", 32, 32), 0);
}

TEST(Drawing, FrameSitsInsideTheRectangleByThickness) {
    // An even and an odd thickness are both tried, because a pen centred on its path splits into
    // equal halves only when its width is even. Column 19 is the last one inside a rectangle whose
    // exclusive right edge is 20.
    for (int t : {2, 3}) {
        White b(20, 20);
        b.Canvas().Brush().Style = platform::BrushStyle::Clear;
        DrawFrame(b.Canvas(), RECT{0, 0, 20, 20}, 0x0000FF, t, 0);
        EXPECT_EQ(b.PixelColor(0, 10), 0x0000FF) << t;
        EXPECT_EQ(b.PixelColor(10, 10), 0xFFFFFF) << t;
        EXPECT_EQ(b.PixelColor(19, 10), 0x0000FF) << t;
    }
    White b(20, 20);
    // Zero needs its own case since a GDI pen of width 0 still draws a one-pixel line.
    DrawFrame(b.Canvas(), RECT{0, 0, 20, 20}, 0x0000FF, 0, 0);
    EXPECT_EQ(b.PixelColor(0, 0), 0xFFFFFF) << "no thickness, no frame";
}

TEST(Drawing, InvertBlitTwiceRestoresTheCanvas) {
    Bitmap caret(2, 10);
    caret.Canvas().Brush().Color = 0xFFFFFF;
    caret.Canvas().FillRect(RECT{0, 0, 2, 10});
    White b(20, 20);
    // The white source flips white canvas pixels to 0, and the same call again flips them back, as
    // an XOR does. This is how a caret can blink without saving what lies beneath it.
    InvertBlit(caret, b.Canvas(), RECT{5, 5, 7, 15});
    EXPECT_EQ(b.PixelColor(5, 5), 0);
    InvertBlit(caret, b.Canvas(), RECT{5, 5, 7, 15});
    EXPECT_EQ(b.PixelColor(5, 5), 0xFFFFFF);
}
