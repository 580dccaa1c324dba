/*
 * Builds tooltips without showing them and checks their colours, the size worked out for a hint
 * and the pixels they paint into a bitmap. The expected size comes from measuring the same text on
 * the tooltip's own canvas, so it does not depend on the font.
 */
#include "framework/ThemeManager.h"
#include "framework/ToolTip.h"
#include "platform/Bitmap.h"
#include <gtest/gtest.h>

using namespace orva;

TEST(ToolTip, VariantsTakeTheThemeManagersTooltipColours) {
    FXLightTooltip light(nullptr);
    FXDarkTooltip dark(nullptr);
    EXPECT_EQ(light.BackColor, 0x00F3F3F3);
    EXPECT_EQ(light.BorderColor, 0x00FBFBFB);
    EXPECT_EQ(dark.BackColor, 0x00202020);
    EXPECT_EQ(dark.BorderColor, 0x002B2B2B);
    EXPECT_EQ(dark.BorderThickness, 2);
    EXPECT_TRUE(dark.ShowShadow);
}

TEST(ToolTip, HintRectIsTheTextPlusPaddingAndBorder) {
    FXLightTooltip tip(nullptr);
    std::wstring longHint;
    for (int i = 0; i < 30; ++i) longHint += L"wrapping words ";
    RECT r = tip.CalcHintRect(300, longHint, nullptr);
    auto& c = tip.MeasureCanvas();
    // DT_CALCRECT draws nothing; it writes the needed size back into this rectangle, wrapping at
    // the same 300 pixels the tooltip was given.
    RECT text{0, 0, 300, 0};
    c.TextRect(text, longHint, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_EQ(r.right, text.right + 18);
    EXPECT_EQ(r.bottom, text.bottom + 14);
    EXPECT_GT(text.bottom, 3 * c.TextHeight(L"W")) << "a long hint wraps into several lines";
}

TEST(ToolTip, AmpersandsAreShownAsTheyAre) {
    FXLightTooltip tip(nullptr);
    RECT one = tip.CalcHintRect(300, L"A&B", nullptr);
    RECT two = tip.CalcHintRect(300, L"A&&B", nullptr);
    EXPECT_GT(two.right, one.right) << "a doubled ampersand is two characters, not an escape";
}

TEST(ToolTip, DarkHintPaintsLightTextOnTheDarkSurfaceWithItsBorder) {
    FXDarkTooltip tip(nullptr);
    tip.SetText(L"Hint");
    tip.SetBounds(0, 0, 80, 30);
    platform::Bitmap b(80, 30);
    tip.PaintTo(b.Canvas().Handle());
    // Column 1 lies inside the border, which is 2 thick; the next point lies past it but clear of
    // the text.
    EXPECT_EQ(b.PixelColor(1, 15), 0x002B2B2B) << "border";
    EXPECT_EQ(b.PixelColor(5, 3), 0x00202020) << "background";
    bool lightText = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) lightText = lightText || b.PixelColor(x, y) == 0x00F3F3F3;
    EXPECT_TRUE(lightText);

    tip.BorderThickness = 0;
    // Paints over the same bitmap, so the background must also cover the border left by the first
    // pass.
    tip.PaintTo(b.Canvas().Handle());
    EXPECT_EQ(b.PixelColor(1, 15), 0x00202020) << "no border at thickness 0";
}
