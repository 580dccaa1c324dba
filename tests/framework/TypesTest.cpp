/*
 * Checks the colour functions on plain numbers, mostly through tables of inputs and expected
 * results; no control or theme manager is involved. The cases centre on the edges: channels that
 * clamp at 0 or 255, divisions that round down, and thresholds tested on both sides. The last test
 * covers colours that refer to a system colour instead of holding red, green and blue.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/Types.h"

namespace {

using namespace orva;

constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

TEST(ColorArithmetic, AdjustColorChannelsClampsEachChannel) {
    const struct {
        TColor color;
        int amount;
        TColor expected;
    } cases[] = {
        {Rgb(0, 128, 255), 100, Rgb(100, 228, 255)},
        {0x00101010, -30, 0},
        {Rgb(10, 240, 128), 25, Rgb(35, 255, 153)},
        {Rgb(10, 240, 128), -25, Rgb(0, 215, 103)},
        {Rgb(0, 120, 215), 50, Rgb(50, 170, 255)},
        {0x00FFFFFF, 0, 0x00FFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdjustColorChannels(c.color, c.amount), c.expected)
            << std::hex << c.color << " by " << std::dec << c.amount;
}

TEST(ColorArithmetic, MixColorsTruncatesPerChannel) {
    // An amount of 0 gives the first colour and 255 the second. From black to white, 128 gives 255
    // * 128 / 255 = 128, which is 0x80.
    const struct {
        TColor from, to;
        int amount;
        TColor expected;
    } cases[] = {
        {0x00000000, 0x00FFFFFF, 128, 0x00808080},
        {0x00FFFFFF, 0, 255, 0},
        {0x00FFFFFF, 0, 0, 0x00FFFFFF},
        // 200 + (100 - 200) * 100 / 255 = 200 - 39.2 -> 161 (toward zero), per channel.
        {Rgb(200, 0, 10), Rgb(100, 255, 20), 100, Rgb(161, 100, 13)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixColors(c.from, c.to, c.amount), c.expected) << "amount " << c.amount;
}

TEST(ColorArithmetic, AveragesGreysAndSurfaces) {
    // The sum is divided by three and rounded down: 7 / 3 gives 2. The grey below works alike: 30
    // + 60 + 91 = 181, a third of that is 60, or 0x3C in each channel.
    EXPECT_EQ(ColorChannelAverage(Rgb(1, 2, 4)), 2);
    EXPECT_EQ(ColorChannelAverage(0x00FFFFFF), 255);
    EXPECT_EQ(ColorToGrayscale(Rgb(30, 60, 91)), 0x003C3C3C);
    EXPECT_EQ(ContrastingSurface(Rgb(150, 150, 150)), 0x00F3F3F3);
    // The dark surface is chosen only when the average is above 150.
    EXPECT_EQ(ContrastingSurface(Rgb(151, 151, 151)), 0x00202020);
    EXPECT_EQ(ContrastingSurface(Rgb(150, 150, 152)), 0x00F3F3F3) << "average 150.67 is 150";
}

TEST(ColorArithmetic, TextTakesAColourReadableOnItsFill) {
    // Black on white is the largest ratio, (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    EXPECT_NEAR(ContrastRatio(0, 0x00FFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x00FFFFFF, 0x00FFFFFF), 1.0, 1e-9);
    const TColor lightAccent = Rgb(0x32, 0xAA, 0xFF), lightSurface = 0x00F3F3F3;
    EXPECT_NEAR(ContrastRatio(lightSurface, lightAccent), 2.3, 0.1) << "near-white on the light accent";
    const struct {
        TColor text, fill;
        const char* what;
    } cases[] = {
        {lightSurface, lightAccent, "light text on the light accent darkens"},
        {lightAccent, lightSurface, "a link in the light accent on the light surface darkens"},
        {Rgb(0x20, 0x20, 0x20), lightAccent, "dark text on the accent stays"},
        {Rgb(0x80, 0x80, 0x80), Rgb(0x20, 0x20, 0x20), "grey on the dark surface lightens"},
    };
    for (const auto& c : cases) {
        const TColor readable = ReadableTextColor(c.text, c.fill);
        EXPECT_GE(ContrastRatio(readable, c.fill), 4.5) << c.what;
        // Text that already reaches 4.5 must come back unchanged. Other text must reach 4.5 but
        // stay below 4.8, so a jump straight to black or white would fail.
        if (ContrastRatio(c.text, c.fill) >= 4.5) EXPECT_EQ(readable, c.text) << c.what;
        else EXPECT_LT(ContrastRatio(readable, c.fill), 4.8) << c.what << ": moved no further than needed";
    }
    const TColor link = ReadableTextColor(lightAccent, lightSurface);
    EXPECT_GT((link >> 16) & 0xFF, link & 0xFF) << "a darkened accent stays blue";
}

TEST(ColorArithmetic, ToFXColorPutsAlphaAboveRedGreenBlue) {
    // Red and blue trade places: the TColor holds red in its low byte, while the result holds blue
    // there.
    EXPECT_EQ(ToFXColor(Rgb(0x12, 0x34, 0x56), 0x80), 0x80123456u);
    EXPECT_EQ(ToFXColor(0x00D47800, 255), 0xFF0078D4u);
}

TEST(ColorArithmetic, SystemColourReferencesAreRefusedWhereOnlyRgbMakesSense) {
    // The high byte 0x80 marks a reference to a system colour by its index, so the low bytes are
    // not channels and mixing them would give a meaningless colour.
    const TColor systemWindow = static_cast<TColor>(0x80000005u);
    EXPECT_THROW(MixColors(systemWindow, 0, 10), std::out_of_range);
    EXPECT_THROW(MixColors(0, systemWindow, 10), std::out_of_range);
    EXPECT_THROW(ToFXColor(systemWindow, 255), std::out_of_range);
    // The average does not throw for such a reference, unlike the functions above.
    EXPECT_NO_THROW(ColorChannelAverage(systemWindow));
}

} // namespace
