// The framework's panel: colours from the theme or its custom set, the accent bar, theme
// changes passed on to the children.
#include "UiTestSupport.h"
#include "framework/Panels.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXPanel;
using orva::ThemeManager;
using orva::TColor;

namespace {
// The panels are drawn into bitmaps, so the tests need neither a shown form nor an Application.
class Panels : public ::testing::Test {
protected:
    // The theme manager is shared by all tests, so each starts from the light theme and TearDown
    // hands it back on Auto.
    void SetUp() override { ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight); }
    void TearDown() override { ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::Auto); }

    // The form is both owner and parent, so the tests leave the panel to it and never delete it.
    FXPanel* AddPanel(RECT bounds) {
        auto* p = new FXPanel(&form);
        p->SetBoundsRect(bounds);
        p->SetParent(&form);
        return p;
    }
    // The bitmap has the size of the control, so pixel positions in the tests are the control's
    // own coordinates.
    static std::unique_ptr<platform::Bitmap> Render(platform::WinControl& c) {
        auto b = std::make_unique<platform::Bitmap>(c.Width(), c.Height());
        c.PaintTo(b->Canvas().Handle());
        return b;
    }
    BareForm form;
};

// Counts the theme updates it receives.
class Child : public Card {
public:
    using Card::Card;
    int Updates = 0;
    void UpdateTheme(bool children) override {
        ++Updates;
        Card::UpdateTheme(children);
    }
};

class CountingPanel : public FXPanel {
public:
    using FXPanel::FXPanel;
    int Invalidations = 0;
    // Counts the request and still passes it on, so the panel behaves as usual.
    void Invalidate() override {
        ++Invalidations;
        FXPanel::Invalidate();
    }
};
} // namespace

TEST_F(Panels, ConstructionValues) {
    auto* p = AddPanel(RECT{0, 0, 100, 50});
    EXPECT_FALSE(p->ShowCaption());
    EXPECT_FALSE(p->ParentColor()) << "the panel paints its own resolved colour";
    EXPECT_FALSE(p->FullRepaint());
    EXPECT_FALSE(p->ParentBackground());
    EXPECT_EQ(p->BevelOuter(), platform::BevelCut::None);
    EXPECT_EQ(p->BevelKind(), platform::BevelKind::None);
    EXPECT_EQ(p->AccentLineWidth(), 8);
    EXPECT_FALSE(p->AccentLine());
    EXPECT_TRUE(p->IsContainer());
    EXPECT_EQ(p->Font().Name(), ThemeManager->FormFont());
    EXPECT_EQ(p->BackgroundColor(), orva::FXBackgroundColor::Background);
    EXPECT_EQ(p->Background(), ThemeManager->SystemColor->BackGround());
}

TEST_F(Panels, AccentBarRunsFromTenToHeightLessTen) {
    auto* p = AddPanel(RECT{0, 0, 100, 50});
    // White makes every pixel outside the bar known in advance, so the checks on its four sides
    // can be exact.
    p->SetColor(0xFFFFFF);
    p->SetAccentLine(true);
    const TColor accent = ThemeManager->SystemColor->Accent();
    auto b = Render(*p);
    EXPECT_EQ(b->PixelColor(14, 25), accent) << "inside the bar";
    EXPECT_EQ(b->PixelColor(14, 12), accent);
    EXPECT_EQ(b->PixelColor(14, 37), accent);
    EXPECT_EQ(b->PixelColor(14, 6), 0xFFFFFF) << "above y = 10";
    EXPECT_EQ(b->PixelColor(14, 43), 0xFFFFFF) << "below y = 40";
    EXPECT_EQ(b->PixelColor(7, 25), 0xFFFFFF) << "left of x = 10";
    EXPECT_EQ(b->PixelColor(20, 25), 0xFFFFFF) << "right of x = 18 (width 8)";
    // The left edge stays at 10, so at width 30 the bar reaches x = 40 and covers 35, which lay
    // outside the 8 wide bar.
    p->SetAccentLineWidth(30);
    EXPECT_EQ(Render(*p)->PixelColor(35, 25), accent) << "the width follows AccentLineWidth";
    p->SetAccentLine(false);
    EXPECT_EQ(Render(*p)->PixelColor(14, 25), 0xFFFFFF);
}

TEST_F(Panels, UpdateThemeReachesTheChildrenOnlyWhenAsked) {
    auto* p = AddPanel(RECT{0, 0, 100, 50});
    auto* child = new Child(p);
    child->SetBoundsRect(RECT{0, 0, 20, 20});
    child->SetParent(p);
    p->UpdateTheme(false);
    // Zero also shows that giving the child its parent did not count as a theme update.
    EXPECT_EQ(child->Updates, 0) << "UpdateChildren false recolours the panel only";
    p->UpdateTheme(true);
    EXPECT_EQ(child->Updates, 1);
}

TEST_F(Panels, ThemeChangesRecolourFontAndBackground) {
    auto* p = AddPanel(RECT{0, 0, 100, 50});
    p->SetBackgroundColor(orva::FXBackgroundColor::Content);
    EXPECT_FALSE(p->ParentColor()) << "an explicit surface ends ParentColor";
    EXPECT_EQ(p->Color(), 0xFBFBFB) << "the light interior";
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    // The test tells the panel about the new mode itself; false is enough, as the panel has no
    // children here.
    p->UpdateTheme(false);
    EXPECT_EQ(p->Color(), 0x2B2B2B) << "the dark interior";
    EXPECT_EQ(p->Background(), 0x2B2B2B);
    EXPECT_EQ(p->Font().Color(), ThemeManager->SystemColor->ForeGround());
    p->SetBackgroundColor(orva::FXBackgroundColor::Background);
    // No UpdateTheme comes before this check: setting the surface resolves the colour at once,
    // here to the dark background.
    EXPECT_EQ(p->Color(), 0x202020);
}

TEST_F(Panels, CustomColoursReplaceTheThemes) {
    auto* p = AddPanel(RECT{0, 0, 100, 50});
    p->SetParentColor(false);
    // SetUp forces the light theme, so the light background is the custom value that applies.
    p->CustomColors().SetLightBackGround(0x00336699);
    p->CustomColors().SetAccent(0x000000FF);
    p->CustomColors().SetEnabled(true);
    p->UpdateTheme(false);
    EXPECT_EQ(p->Color(), 0x00336699);
    p->SetAccentLine(true);
    EXPECT_EQ(Render(*p)->PixelColor(14, 25), 0x0000FF);
}

TEST_F(Panels, AccentLineWhileReadingIsStoredWithoutDrawing) {
    auto* p = new CountingPanel(&form);
    p->SetParent(&form);
    p->BeginBuild();
    // Read after the parent is set and building has begun, so repaints caused by the setup do not
    // count.
    const int before = p->Invalidations;
    p->SetAccentLine(true);
    p->SetAccentLineWidth(12);
    // Between BeginBuild and EndBuild both setters only store their value.
    EXPECT_EQ(p->Invalidations, before);
    EXPECT_TRUE(p->AccentLine());
    p->EndBuild();
    p->SetAccentLine(false);
    // After EndBuild the same setter asks for a repaint again, which shows that the silence came
    // from building.
    EXPECT_GT(p->Invalidations, before);
}

TEST_F(Panels, ThePaintedColourIsTheOneChildrenBlendTo) {
    // A colour none of the panels should show: one that took its parent's colour instead of its
    // own would give itself away.
    form.SetColor(0x00123456);
    // Custom colours show without clearing ParentColor by hand.
    auto* custom = AddPanel(RECT{0, 0, 100, 50});
    custom->CustomColors().SetLightBackGround(0x00336699);
    custom->CustomColors().SetEnabled(true);
    custom->UpdateTheme(false);
    // A surface stored while the form is read shows once reading ends.
    auto* stored = new FXPanel(&form);
    stored->SetBoundsRect(RECT{0, 60, 100, 110});
    stored->BeginBuild();
    // Set before the panel has a parent and while it is building, so the colour can be settled
    // only later, by EndBuild.
    stored->SetBackgroundColor(orva::FXBackgroundColor::Content);
    stored->SetParent(&form);
    stored->EndBuild();
    auto* plain = AddPanel(RECT{0, 120, 100, 170});
    // Color() is what the panel holds, Background() what children blend to, and the rendered pixel
    // what is seen; all three must agree. Each panel is 100 by 50, so (50, 25) is its centre,
    // clear of any edge.
    const struct {
        FXPanel* panel;
        TColor painted;
    } cases[] = {{custom, 0x00336699}, {stored, 0x00FBFBFB}, {plain, ThemeManager->SystemColor->BackGround()}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.panel->Color(), c.painted);
        EXPECT_EQ(c.panel->Background(), c.painted) << "children blend to what is painted";
        EXPECT_EQ(Render(*c.panel)->PixelColor(50, 25), c.painted);
    }
}
