// The platform panel: parent colour, bevels and caption, alignment inside the frame, and
// margins whose change re-aligns the parent. Painting goes into a bitmap, without a display.
#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/Form.h"
#include "platform/GraphicControl.h"
#include "platform/Panel.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Without a border the client area is the full 300 by 200, which the aligned page below relies on.
class Sheet : public Form {
public:
    Sheet() : Form(nullptr) {
        SetBorderStyle(platform::BorderStyle::None);
        SetBounds(0, 0, 300, 200);
    }
};

// The panel is owned by the parent it lies on, so it goes with the form at the end of the test.
Panel* AddPanel(WinControl& parent, RECT bounds) {
    auto* p = new Panel(&parent);
    p->SetBoundsRect(bounds);
    p->SetParent(&parent);
    return p;
}

// The bitmap has the panel's own size, so pixel positions in the tests are panel coordinates, with
// the last column at Width - 1.
std::unique_ptr<Bitmap> Render(Panel& p) {
    auto b = std::make_unique<Bitmap>(p.Width(), p.Height());
    p.PaintTo(b->Canvas().Handle());
    return b;
}
} // namespace

TEST(PlatformPanel, ParentColorFollowsTheParentUntilAColourIsSet) {
    Sheet form;
    form.SetColor(0x112233);
    auto* outer = AddPanel(form, RECT{0, 0, 200, 100});
    auto* inner = AddPanel(*outer, RECT{10, 10, 100, 60});
    EXPECT_TRUE(outer->ParentColor());
    EXPECT_EQ(outer->Color(), 0x112233) << "a new panel takes its parent's colour";
    EXPECT_EQ(inner->Color(), 0x112233) << "through every level";

    // Both panels still follow their parents here, so one change at the form has to travel down
    // two levels before the setter returns.
    form.SetColor(0x445566);
    EXPECT_EQ(outer->Color(), 0x445566);
    EXPECT_EQ(inner->Color(), 0x445566);

    outer->SetColor(0x0000FF);
    EXPECT_FALSE(outer->ParentColor()) << "an explicit colour ends ParentColor";
    EXPECT_EQ(inner->Color(), 0x0000FF) << "the child follows its own parent";
    // The outer panel now has a colour of its own, so the form's change stops there. The new value
    // is picked up only when following is turned on again below.
    form.SetColor(0x778899);
    EXPECT_EQ(outer->Color(), 0x0000FF);

    outer->SetParentColor(true);
    EXPECT_EQ(outer->Color(), 0x778899) << "turning it on takes the parent's colour at once";
    // The point lies below the inner panel, which ends at y 60, and clear of the bevel, so it
    // shows the outer panel's own fill.
    EXPECT_EQ(Render(*outer)->PixelColor(100, 80), 0x778899) << "and paints with it";
}

TEST(PlatformPanel, RaisedAndLoweredBevelsFrameTheFill) {
    Sheet form;
    auto* p = AddPanel(form, RECT{0, 0, 60, 40});
    p->SetColor(0x00FF00);
    // The system colours are resolved to plain RGB first, as the bitmap returns real pixel values
    // and the colours depend on the user's settings.
    const int light = ColorToRGB(SystemColor(COLOR_BTNHIGHLIGHT)), shadow = ColorToRGB(SystemColor(COLOR_BTNSHADOW));
    auto raised = Render(*p);
    // No bevel has been set yet, so this also fixes the default: a raised outer bevel, light on
    // the left and in shadow on the right and at the bottom.
    EXPECT_EQ(raised->PixelColor(0, 20), light);
    EXPECT_EQ(raised->PixelColor(59, 20), shadow);
    EXPECT_EQ(raised->PixelColor(30, 39), shadow);
    EXPECT_EQ(raised->PixelColor(30, 20), 0x00FF00);

    p->SetBevelOuter(BevelCut::Lowered);
    p->SetBevelWidth(2);
    auto lowered = Render(*p);
    // With a width of 2, column 1 is the inner of the two left columns and column 58 the first of
    // the two on the right. The light and shadow sides have swapped.
    EXPECT_EQ(lowered->PixelColor(1, 20), shadow) << "two pixels deep";
    EXPECT_EQ(lowered->PixelColor(58, 20), light);

    p->SetBevelOuter(BevelCut::None);
    EXPECT_EQ(Render(*p)->PixelColor(0, 0), 0x00FF00) << "without bevels the fill reaches the edges";
}

TEST(PlatformPanel, CaptionIsDrawnOnlyWhenShown) {
    Sheet form;
    auto* p = AddPanel(form, RECT{0, 0, 120, 40});
    // The shadow of a bevel could be counted as dark text, so the bevels go and the fill is white.
    p->SetBevelOuter(BevelCut::None);
    p->SetColor(0xFFFFFF);
    p->Font().SetColor(0x000000);
    p->Font().SetHeight(-20);
    p->SetCaption(L"WWWW");
    // Looks only at the red byte, which is enough for black text on white: the fill has 255 there
    // and a fully covered pixel 0. The limit of 128 also counts edge pixels that are more than
    // half dark.
    auto countDark = [](const Bitmap& b) {
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) n += (b.PixelColor(x, y) & 0xFF) < 128;
        return n;
    };
    const int shown = countDark(*Render(*p));
    EXPECT_GT(shown, 20) << "the caption's text";
    p->SetShowCaption(false);
    EXPECT_EQ(countDark(*Render(*p)), 0);
}

TEST(PlatformPanel, ChildrenAlignInsideTheBevelsAndTheBorder) {
    Sheet form;
    auto* p = AddPanel(form, RECT{0, 0, 100, 80});
    p->SetBevelInner(BevelCut::Lowered);
    p->SetBevelWidth(2);
    p->SetBorderWidth(3);
    auto* child = new GraphicControl(p);
    child->SetParent(p);
    child->SetAlign(Align::Client);
    // The inset of 7 applies to each side, so the far edges are 100 - 7 = 93 and 80 - 7 = 73. The
    // outer bevel was never set and counts through its default.
    EXPECT_EQ(child->BoundsRect(), (RECT{7, 7, 93, 73})) << "outer 2 + border 3 + inner 2";
    // The child is not touched here: changing the edge must re-align what lies inside the panel.
    p->SetBevelKind(BevelKind::Flat);
    EXPECT_EQ(child->BoundsRect(), (RECT{8, 8, 92, 72})) << "a flat edge adds one pixel";
}

TEST(PlatformPanel, ChangingAMarginReAlignsTheParent) {
    Sheet form;
    auto* page = AddPanel(form, RECT{0, 0, 100, 100});
    page->SetAlign(Align::Client);
    page->SetAlignWithMargins(true);
    // The margins are cleared explicitly so that the page starts out filling the form, whatever
    // margins a new control has.
    page->Margins() = Margins{0, 0, 0, 0};
    EXPECT_EQ(page->BoundsRect(), (RECT{0, 0, 300, 200}));
    // A page slide moves the page by its left margin, step by step.
    for (int left : {40, 120, 0}) {
        // Setting one side through the margins object must reach the parent without a call to
        // align. The right edge stays at 300, so a left margin of 40 leaves a width of 260.
        page->Margins().SetLeft(left);
        EXPECT_EQ(page->Left(), left);
        EXPECT_EQ(page->Width(), 300 - left);
    }
    page->SetAlignWithMargins(false);
    page->Margins().SetLeft(50);
    EXPECT_EQ(page->Left(), 0) << "margins count only when aligning with them";
}
