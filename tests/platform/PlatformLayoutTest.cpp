/*
 * Checks how a parent places its graphic controls: by alignment, with margins, after scaling, by
 * anchors when it grows, and around hidden ones. The tests build a borderless form of 300 by 200,
 * add controls through one helper and read the bounds back straight after a change, with no
 * message loop between. A layout therefore has to be finished when the setter returns. The last
 * test turns to lifetime and counts destructors once the form is deleted.
 */
#include "platform/Form.h"
#include "platform/GraphicControl.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A form that never makes a window: its client area is its whole size.
class Sheet : public Form {
public:
    Sheet() : Form(nullptr) {
        SetBorderStyle(platform::BorderStyle::None);
        SetBounds(0, 0, 300, 200);
    }
};

// The bounds go in before the alignment because an aligned control keeps its own thickness: the
// height for Top and Bottom, the width for Left and Right. The parent is also the owner, so a test
// must not delete the result.
GraphicControl* Add(WinControl& parent, Align align, RECT bounds) {
    auto* c = new GraphicControl(&parent);
    c->SetBoundsRect(bounds);
    c->SetParent(&parent);
    c->SetAlign(align);
    return c;
}
} // namespace

TEST(Layout, AlignedControlsShareTheClientAreaInOrder) {
    Sheet form;
    auto* top = Add(form, Align::Top, RECT{0, 0, 10, 30});
    auto* bottom = Add(form, Align::Bottom, RECT{0, 0, 10, 20});
    auto* left = Add(form, Align::Left, RECT{0, 0, 40, 10});
    auto* right = Add(form, Align::Right, RECT{0, 0, 50, 10});
    auto* client = Add(form, Align::Client, RECT{});
    // Top takes 30 rows and Bottom 20 over the full width, which leaves y from 30 to 180. Left
    // then takes 40 columns and Right 50, so Client gets x from 40 to 250.
    struct Case { Control* c; RECT expected; } cases[] = {
        {top, {0, 0, 300, 30}}, {bottom, {0, 180, 300, 200}}, {left, {0, 30, 40, 180}},
        {right, {250, 30, 300, 180}}, {client, {40, 30, 250, 180}},
    };
    for (const auto& k : cases) EXPECT_EQ(k.c->BoundsRect(), k.expected) << k.c;
}

TEST(Layout, MarginsApplyOnlyWithAlignWithMargins) {
    Sheet form;
    auto* top = Add(form, Align::Top, RECT{0, 0, 10, 30});
    top->Margins() = Margins{10, 5, 20, 5};
    EXPECT_EQ(top->BoundsRect(), (RECT{0, 0, 300, 30}));
    top->SetAlignWithMargins(true);
    // The left edge is at 10, the right at 300 - 20 = 280, and the bottom at 5 + 30 = 35: margins
    // shrink the width but leave the height at 30.
    EXPECT_EQ(top->BoundsRect(), (RECT{10, 5, 280, 35}));
    auto* client = Add(form, Align::Client, RECT{});
    // Top margin 5, height 30 and bottom margin 5 add up to 40.
    EXPECT_EQ(client->Top(), 40) << "the next control starts below the bottom margin";
}

// At 150 % a margin that stayed at its 96-dpi size let covered controls show below a header.
TEST(Layout, ScalingScalesMarginsWithTheBounds) {
    Sheet form;
    auto* top = Add(form, Align::Top, RECT{0, 0, 10, 50});
    top->SetAlignWithMargins(true);
    top->Margins() = Margins{10, 20, 10, 5};
    form.ChangeScale(3, 2);
    EXPECT_EQ(top->Margins().Value().Left, 15);
    EXPECT_EQ(top->Margins().Value().Top, 30);
    // 5 * 3 / 2 is 7.5, so the expected 8 pins down that a half rounds up.
    EXPECT_EQ(top->Margins().Value().Bottom, 8);
    // The control starts at its scaled top margin, so the form was aligned again with the new
    // margins and not the old ones.
    EXPECT_EQ(top->Top(), 30);
    EXPECT_EQ(top->Height(), 75);
}

TEST(Layout, AnchorsFollowTheParentsSize) {
    Sheet form;
    auto* pinned = Add(form, Align::None, RECT{200, 150, 280, 180});
    pinned->SetAnchors(akRight | akBottom);
    auto* stretched = Add(form, Align::None, RECT{10, 10, 290, 40});
    stretched->SetAnchors(akLeft | akTop | akRight);
    auto* fixed = Add(form, Align::None, RECT{10, 50, 60, 80});
    // The form grows by 100 across and 60 down. The pinned control moves by both amounts, the
    // stretched one moves only its right edge from 290 to 390, and the one with untouched anchors
    // stays put.
    form.SetBounds(0, 0, 400, 260);
    EXPECT_EQ(pinned->BoundsRect(), (RECT{300, 210, 380, 240}));
    EXPECT_EQ(stretched->BoundsRect(), (RECT{10, 10, 390, 40}));
    EXPECT_EQ(fixed->BoundsRect(), (RECT{10, 50, 60, 80}));
}

TEST(Layout, HiddenControlsTakeNoRoom) {
    Sheet form;
    auto* top = Add(form, Align::Top, RECT{0, 0, 10, 30});
    auto* client = Add(form, Align::Client, RECT{});
    // Hiding and showing must each re-align the parent by themselves, as nothing else here asks
    // for it.
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), (RECT{0, 0, 300, 200}));
    top->Show();
    EXPECT_EQ(client->BoundsRect(), (RECT{0, 30, 300, 200}));
}

namespace {
// Counts its own end, so that a test can see who freed it.
class Counted : public GraphicControl {
public:
    // The counter is held by reference and must outlive the control, so the test declares it ahead
    // of the form.
    Counted(Component* owner, int& freed) : GraphicControl(owner), freed_(freed) {}
    ~Counted() override { ++freed_; }
private:
    int& freed_;
};
} // namespace

TEST(Layout, ChildrenAreFreedWithTheirParent) {
    int freed = 0;
    auto* form = new Sheet;
    auto* panel = new WinControl(form);
    panel->SetParent(form);
    (new Counted(nullptr, freed))->SetParent(panel); // owned by nobody: the parent still frees it
    (new Counted(form, freed))->SetParent(panel);    // owned by the form, lying on the panel
    // Only direct children count: the panel, not the two controls lying on it.
    EXPECT_EQ(form->ControlCount(), 1);
    delete form;
    // Exactly two: the control that has both an owner and a parent is freed once, not once by
    // each.
    EXPECT_EQ(freed, 2);
}
