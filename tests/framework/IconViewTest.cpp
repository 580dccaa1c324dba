// The icon view: square layout, alignment, colours and drawing of its glyphs (rendered buffers,
// no display needed).
#include "UiTestSupport.h"
#include "framework/IconView.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXIconView;
using orva::FXLayout;
using orva::TColor;

namespace {
// The parent is passed as owner too, so the tests never delete the view themselves.
FXIconView* AddView(platform::WinControl& parent, int w, int h) {
    auto* v = new FXIconView(&parent);
    v->SetBounds(0, 0, w, h);
    v->SetParent(&parent);
    v->Image().SetSelectSegoe(std::wstring(1, wchar_t(0xE91F))); // a filled disc
    v->UpdateTheme(false);
    return v;
}
} // namespace

TEST(IconView, TheIconIsASquareScaledAndAlignedInTheControl) {
    BareForm form;
    // The side is the smaller dimension times the scale, and the alignment shares out the rest.
    // For 60x60 at 0.5 the side is 30 and the margin (60 - 30) / 2 = 15, giving 15 to 45. For
    // 45x34 the side is 34 and the left margin 5.5 is cut to 5, so the right edge is 39.
    struct Case { int w, h; double scale; FXLayout horizontal, vertical; RECT expected; } cases[] = {
        {45, 34, 1.0, FXLayout::Center, FXLayout::Center, {5, 0, 39, 34}},
        {60, 60, 0.5, FXLayout::Center, FXLayout::Center, {15, 15, 45, 45}},
        {60, 40, 1.0, FXLayout::Ending, FXLayout::Center, {20, 0, 60, 40}},
        {40, 60, 1.0, FXLayout::Beginning, FXLayout::Ending, {0, 20, 40, 60}},
    };
    for (const auto& c : cases) {
        auto* v = AddView(form, c.w, c.h);
        v->SetScale(c.scale);
        v->SetLayoutHorizontal(c.horizontal);
        v->SetLayoutVertical(c.vertical);
        EXPECT_EQ(v->IconRectangle(), c.expected) << c.w << "x" << c.h << " scale " << c.scale;
    }
}

TEST(IconView, DrawsItsGlyphInTheForegroundAndGreyWhenDisabled) {
    BareForm form;
    auto* v = AddView(form, 60, 60);
    // The centre of the 60x60 view lies inside the filled disc, so this pixel is pure glyph
    // colour, free of smoothed edges.
    EXPECT_EQ(v->BufferBitmap().PixelColor(30, 30), v->DrawColors().ForeGround());
    v->SetEnabled(false);
    EXPECT_EQ(v->BufferBitmap().PixelColor(30, 30), 0x808080);
}

TEST(IconView, LiesOnItsParentUnlessOpaque) {
    BareForm form;
    auto* card = new Card(&form);
    card->Fill = 0x00335577;
    card->SetBounds(0, 0, 100, 100);
    card->SetParent(&form);
    auto* v = AddView(*card, 60, 60);
    v->SetParent(card);
    v->UpdateTheme(false);
    // The corner lies outside the disc, so it shows what is behind the glyph.
    EXPECT_EQ(v->BufferBitmap().PixelColor(1, 1), 0x00335577);
    v->SetTransparent(false);
    EXPECT_EQ(v->BufferBitmap().PixelColor(1, 1), orva::ThemeManager->SystemColor->BackGround())
        << "opaque, it shows the theme's background, not the parent's colour";
}
