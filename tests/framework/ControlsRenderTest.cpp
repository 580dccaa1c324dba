// Rendering of the buffered base controls, without a display: controls on a form that has no
// window render their buffers, and painting goes into a bitmap.
#include "UiTestSupport.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::TColor;

namespace {
Card* AddCard(platform::WinControl& parent, RECT bounds, TColor fill, int corner = 0) {
    auto* c = new Card(&parent);
    c->Fill = fill;
    c->Corner = corner;
    c->SetBoundsRect(bounds);
    c->SetParent(&parent);
    return c;
}
} // namespace

TEST(ControlsRender, TransparentControlComposesLowerSiblingsIntoItsCorners) {
    BareForm form;
    form.SetColor(0xFFFFFF);
    AddCard(form, RECT{0, 0, 100, 100}, 0x0000FF);                   // red panel, lower index
    auto* top = AddCard(form, RECT{20, 20, 80, 80}, 0xFF0000, 20);    // blue rounded card over it
    const auto& buffer = top->BufferBitmap();
    EXPECT_EQ(buffer.PixelColor(0, 0), 0x0000FF) << "the corner outside the rounding shows the panel beneath";
    EXPECT_EQ(buffer.PixelColor(30, 30), 0xFF0000);
    // Soft pixels (anti-aliased edges, translucent fills) mix with what lies beneath. Wine's
    // vector layer draws no anti-aliased edges, so a half-transparent card shows the mixing.
    top->Alpha = 128;
    top->Invalidate();
    TColor mixed = top->BufferBitmap().PixelColor(30, 30);
    EXPECT_NEAR(Red(mixed), 127, 3) << std::hex << mixed;
    EXPECT_NEAR(Blue(mixed), 128, 3) << std::hex << mixed;
    EXPECT_EQ(top->BufferBitmap().PixelColor(0, 0), 0x0000FF);

    top->SetTransparent(false);
    EXPECT_EQ(top->BufferBitmap().PixelColor(0, 0), top->Color() & 0xFFFFFF)
        << "an opaque control starts from its own colour";
}

TEST(ControlsRender, ASiblingWithAHigherIndexIsNeverCopied) {
    BareForm form;
    auto* first = AddCard(form, RECT{0, 0, 60, 60}, 0x00FF00, 30); // green disc, created first
    first->SetColor(0x123456);
    AddCard(form, RECT{0, 0, 100, 100}, 0x0000FF);                 // red panel created later
    first->Invalidate();
    EXPECT_EQ(first->BufferBitmap().PixelColor(0, 0), 0x123456)
        << "only controls created earlier lie beneath, whatever the window order";
}

TEST(ControlsRender, RepaintingALowerControlRerendersTheTransparentOnesAbove) {
    BareForm form;
    auto* panel = AddCard(form, RECT{0, 0, 100, 100}, 0x0000FF);
    auto* top = AddCard(form, RECT{20, 20, 80, 80}, 0xFF0000, 20);
    int before = top->Renders;
    panel->Fill = 0x00FF00;
    panel->Invalidate();
    panel->InvalidateControlsAbove();
    EXPECT_GT(top->Renders, before);
    EXPECT_EQ(top->BufferBitmap().PixelColor(0, 0), 0x00FF00);
}

TEST(ControlsRender, OpacityBlendsTheBufferOverTheBackgroundAtHalfStrength) {
    BareForm form;
    AddCard(form, RECT{0, 0, 100, 100}, 0x000000);                  // black beneath
    auto* top = AddCard(form, RECT{10, 10, 50, 50}, 0xFFFFFF);       // white card
    top->SetOpacity(128);
    platform::Bitmap screen(40, 40);
    top->PaintTo(screen.Canvas().Handle());
    TColor c = screen.PixelColor(20, 20);
    EXPECT_NEAR(Red(c), 128, 2);
    EXPECT_NEAR(Green(c), 128, 2);
    top->SetOpacity(255);
    top->PaintTo(screen.Canvas().Handle());
    EXPECT_EQ(screen.PixelColor(20, 20), 0xFFFFFF);
}

TEST(ControlsRender, AControlWithoutParentRendersNothing) {
    Card orphan(nullptr);
    orphan.SetBounds(0, 0, 30, 30);
    orphan.Invalidate();
    EXPECT_EQ(orphan.Renders, 0);
}

TEST(ControlsRender, PaddingNarrowsTheClientArea) {
    BareForm form;
    auto* card = AddCard(form, RECT{0, 0, 100, 50}, 0);
    card->PaddingFill().SetLeft(4);
    card->PaddingFill().SetTop(2);
    EXPECT_EQ(card->ClientRect(), (RECT{4, 2, 100, 50}));
}

TEST(ControlsRender, ScaleChangeScalesFontPaddingAndBounds) {
    BareForm form;
    auto* card = AddCard(form, RECT{10, 10, 110, 50}, 0);
    card->Font().SetHeight(20);
    card->PaddingFill().SetLeft(3);
    card->ChangeScale(144, 96);
    EXPECT_EQ(card->Font().Height(), 30);
    EXPECT_EQ(card->PaddingFill().Left(), 4);
    EXPECT_EQ(card->BoundsRect(), (RECT{15, 15, 165, 75}));
}
