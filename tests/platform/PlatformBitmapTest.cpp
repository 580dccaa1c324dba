#include "platform/Bitmap.h"
#include "platform/Picture.h"
#include <gtest/gtest.h>

using platform::Bitmap;

namespace {
// 2 x 2 PNG: red, half-transparent blue / green, fully transparent.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D, 0x24, 0x00, 0x00, 0x00, 0x14, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x42, 0x0D, 0x20, 0x0A, 0xC8, 0x60, 0x60, 0x00, 0x00,
    0x3A, 0xDC, 0x05, 0x7C, 0x60, 0x89, 0x71, 0xA1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
    0x82};
} // namespace

TEST(Bitmap, CanvasDrawingShowsInTheScanLines) {
    Bitmap b(8, 4);
    b.Canvas().Brush().Color = 0x00FF8040; // blue FF, green 80, red 40
    b.Canvas().FillRect(RECT{2, 1, 5, 3});
    const uint8_t* row = b.ScanLine(1);
    EXPECT_EQ(row[2 * 4 + 0], 0xFF);
    EXPECT_EQ(row[2 * 4 + 1], 0x80);
    EXPECT_EQ(row[2 * 4 + 2], 0x40);
    EXPECT_EQ(b.PixelColor(4, 2), 0x00FF8040);
    EXPECT_EQ(b.PixelColor(5, 2), 0) << "the rectangle's right edge is exclusive";
    EXPECT_EQ(b.PixelColor(2, 0), 0);
}

TEST(Bitmap, TwentyFourBitRowsArePaddedToFourBytes) {
    Bitmap b(3, 2, platform::PixelFormat::Bits24);
    EXPECT_EQ(b.Stride(), 12);
    b.ScanLine(1)[2 * 3 + 2] = 0x55;
    EXPECT_EQ(b.PixelColor(2, 1), 0x55);
}

TEST(Bitmap, ResizingToNothingMakesAnEmptyBitmap) {
    Bitmap b(4, 4);
    b.SetSize(-3, 4);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
}

TEST(Picture, DecodesPngWithPremultipliedAlpha) {
    platform::Picture p;
    ASSERT_TRUE(p.LoadFromBytes(kPng, sizeof kPng));
    ASSERT_EQ(p.Width(), 2);
    ASSERT_EQ(p.Height(), 2);
    const Bitmap& g = *p.Graphic();
    EXPECT_TRUE(g.HasAlpha());
    EXPECT_EQ(g.PixelARGB(0, 0), 0xFFFF0000u);
    EXPECT_EQ(g.PixelARGB(1, 1), 0u);
    uint32_t blue = g.PixelARGB(1, 0);
    EXPECT_EQ(blue >> 24, 128u);
    EXPECT_NEAR(static_cast<int>(blue & 0xFF), 128, 1) << "colour channels are premultiplied";
}

TEST(Picture, RejectsDataThatIsNoPicture) {
    platform::Picture p;
    const char junk[] = "not a picture at all";
    EXPECT_FALSE(p.LoadFromBytes(junk, sizeof junk));
    EXPECT_TRUE(p.Empty());
}

TEST(Picture, AssignCopiesThePixels) {
    platform::Picture a, b;
    ASSERT_TRUE(a.LoadFromBytes(kPng, sizeof kPng));
    b.Assign(a);
    a.Clear();
    ASSERT_FALSE(b.Empty());
    EXPECT_EQ(b.Graphic()->PixelARGB(0, 0), 0xFFFF0000u);
}
