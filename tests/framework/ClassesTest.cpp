/*
 * Checks the small settings objects a control owns: the padding around its content, and the icon
 * choice with its drawing. A counting owner takes the place of a real control, so the tests can
 * tell which setters ask for a theme update, which ask for a repaint and which stay silent. Icon
 * drawing needs no window: it goes into a white bitmap, where single pixels or a count of
 * non-white ones show the outcome.
 */
#include "UiTestSupport.h"
#include "framework/Classes.h"
#include "framework/IconGlyphs.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {
// A themed owner that counts what its sub-objects ask of it.
class Owner : public platform::Control, public FXControl {
public:
    Owner() : platform::Control(nullptr) {}
    int ThemeUpdates = 0, Invalidates = 0;
    bool IsContainer() override { return false; }
    void UpdateTheme(bool) override { ++ThemeUpdates; }
    TColor Background() override { return 0; }
    void Invalidate() override { ++Invalidates; }
};
} // namespace

TEST(Padding, AppliesToARectangleAndMeasures) {
    FXPadding p(nullptr);
    p.SetLeft(4); p.SetTop(2); p.SetRight(6); p.SetBottom(8);
    // Left and top move inward by 4 and 2, right and bottom by 6 and 8: 100 - 6 = 94 and 50 - 8 =
    // 42.
    EXPECT_EQ(p.ApplyTo(RECT{0, 0, 100, 50}), (RECT{4, 2, 94, 42}));
    EXPECT_EQ(p.PadWidth(), 10);
    EXPECT_EQ(p.PadHeight(), 10);
    // A left of 3 is set because 3 * 1.5 has a fraction to lose; the bottom scales to exactly 8 *
    // 1.5 = 12.
    p.SetLeft(3);
    p.ScaleChanged(1.5f);
    EXPECT_EQ(p.Left(), 4) << "the integer part of 4.5";
    EXPECT_EQ(p.Bottom(), 12);
}

TEST(Padding, EveryWriteNotifiesTheOwnerAndFiresOnChangeUnlessTheOwnerIsBeingBuilt) {
    Owner owner;
    FXPadding p(&owner);
    int changes = 0;
    p.OnChange = [&](platform::Persistent*) { ++changes; };
    p.SetLeft(0); // the current value: still notifies
    EXPECT_EQ(owner.ThemeUpdates, 1);
    EXPECT_EQ(changes, 1);
    // Between BeginBuild and EndBuild a setter holds back the theme update but still fires
    // OnChange, so the two counters part here.
    owner.BeginBuild();
    p.SetTop(5);
    EXPECT_EQ(owner.ThemeUpdates, 1) << "no theme update while the owner is being built";
    EXPECT_EQ(changes, 2);
    owner.EndBuild();
    // Building has ended by now, so the unmoved count is due to ScaleChanged itself and not to the
    // building state.
    p.ScaleChanged(2.0f);
    EXPECT_EQ(owner.ThemeUpdates, 1) << "scaling does not notify";
}

TEST(Padding, AssignCopiesByPropertyName) {
    FXPadding a(nullptr), b(nullptr);
    // Four different values, so a side copied under the wrong name would show in the rectangle: 10
    // - 3 = 7 and 10 - 4 = 6.
    a.SetLeft(1); a.SetTop(2); a.SetRight(3); a.SetBottom(4);
    b.Assign(a);
    EXPECT_EQ(b.ApplyTo(RECT{0, 0, 10, 10}), (RECT{1, 2, 7, 6}));
    FXIconSelect icon(nullptr);
    EXPECT_THROW(b.Assign(icon), platform::AssignError);
}

TEST(IconSelect, SettersInvalidateTheOwnerOnlyForTheShownType) {
    Owner owner;
    FXIconSelect icon(&owner);
    EXPECT_EQ(icon.IconType, FXIconType::SegoeIcon);
    EXPECT_EQ(icon.SelectSegoe(), std::wstring(1, wchar_t(0xE734)));
    platform::Picture picture;
    icon.SetSelectPicture(picture);
    icon.SetSelectImageIndex(3);
    EXPECT_EQ(owner.Invalidates, 0) << "the picture and index are stored without a repaint";
    icon.SetSelectSegoe(L"\xE10A");
    EXPECT_EQ(owner.Invalidates, 1);
    // With the image list as the shown type, the index setter that was silent above now asks for a
    // repaint; this write and the next together raise the count by one.
    icon.IconType = FXIconType::ImageList;
    icon.SetSelectImageIndex(4);
    EXPECT_EQ(owner.Invalidates, 2);
}

TEST(IconSelect, AssignCopiesEverything) {
    FXIconSelect a(nullptr), b(nullptr);
    a.Enabled = true;
    a.IconType = FXIconType::BitMap;
    // The width of 3 is the mark by which the copied bitmap is recognised in b.
    platform::Bitmap bmp(3, 3);
    a.SetSelectBitmap(bmp);
    a.SetSelectSegoe(L"\xE73E");
    a.SetSelectImageIndex(7);
    b.Assign(a);
    EXPECT_TRUE(b.Enabled);
    EXPECT_EQ(b.IconType, FXIconType::BitMap);
    EXPECT_EQ(b.SelectBitmap().Width(), 3);
    EXPECT_EQ(b.SelectSegoe(), L"\xE73E");
    EXPECT_EQ(b.SelectImageIndex(), 7);
}

namespace {
// Counts the pixels that are not pure white, so 0 means that nothing visible was drawn.
int InkPixels(const platform::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelColor(x, y) != 0xFFFFFF) ++n;
    return n;
}

// A 40x40 drawing surface for icons. The white fill comes before the brush is set to Clear,
// because a clear brush would fill nothing; the black font makes glyphs countable as ink.
struct WhiteCanvas : platform::Bitmap {
    WhiteCanvas() : platform::Bitmap(40, 40) {
        Canvas().Brush().Color = 0xFFFFFF;
        Canvas().FillRect(RECT{0, 0, 40, 40});
        Canvas().Brush().Style = platform::BrushStyle::Clear;
        Canvas().Font().SetColor(0x000000);
    }
};
} // namespace

TEST(IconSelect, ImageListDrawsNothing) {
    FXIconSelect icon(nullptr);
    icon.IconType = FXIconType::ImageList;
    WhiteCanvas b;
    icon.DrawIcon(b.Canvas(), RECT{0, 0, 40, 40});
    EXPECT_EQ(InkPixels(b), 0);
}

TEST(IconSelect, LayeredGlyphsPaintOverEachOtherAndKeepTheCanvasFont) {
    FXIconSelect icon(nullptr);
    WhiteCanvas outline;
    icon.SetSelectSegoe(L"\xE003");                  // box outline
    icon.DrawIcon(outline.Canvas(), RECT{0, 0, 40, 40});
    WhiteCanvas layered;
    // A marker name: it must still be on the canvas font after drawing, whatever font the glyphs
    // needed meanwhile.
    layered.Canvas().Font().SetName(L"Before");
    icon.SetSelectSegoe(L"\xE003\xE73B");            // outline, then the filled box over it
    icon.DrawIcon(layered.Canvas(), RECT{0, 0, 40, 40});
    EXPECT_GT(InkPixels(outline), 0) << "a glyph shows something even without the icon font";
    EXPECT_EQ(outline.PixelColor(20, 20), 0xFFFFFF) << "the outline leaves the middle empty";
    EXPECT_EQ(layered.PixelColor(20, 20), 0x000000) << "the second glyph fills it";
    EXPECT_EQ(layered.Canvas().Font().Name(), L"Before");
}

TEST(IconSelect, ImageIsDrawnCentredAndWhole) {
    FXIconSelect icon(nullptr);
    icon.IconType = FXIconType::BitMap;
    // The image is twice as wide as high. Even stretched to the full width of 40 it would be 20
    // high and cover rows 10 to 30, so row 5 stays white and row 20 is painted.
    platform::Bitmap wide(20, 10);
    wide.Canvas().Brush().Color = 0x0000FF;
    wide.Canvas().FillRect(RECT{0, 0, 20, 10});
    icon.SetSelectBitmap(wide);
    WhiteCanvas b;
    icon.DrawIcon(b.Canvas(), RECT{0, 0, 40, 40});
    EXPECT_EQ(b.PixelColor(20, 20), 0x0000FF);
    EXPECT_EQ(b.PixelColor(20, 5), 0xFFFFFF);
}

TEST(IconGlyphs, TheProgramsGlyphsHaveBuiltInShapes) {
    // Only the code points listed here are checked, so a glyph the program starts to use has no
    // cover until it is added.
    for (wchar_t g : {0xE10A, 0xE100, 0xE101, 0xE102, 0xF167, 0xE97C, 0xE977, 0xF259, 0xE8A6, 0xEA3A, 0xE73E,
                      0xEA39, 0xE118, 0xE107, 0xE16F, 0xE734, 0xE70D, 0xE003, 0xE005, 0xE73B, 0xE73C, 0xECCA,
                      0xE91F, 0xECCC, 0xE8C6, 0xE8C8, 0xE77F, 0xE7A7, 0xE8B3, 0xE915, 0xE76C})
        EXPECT_TRUE(HasBuiltInGlyph(g)) << std::hex << static_cast<int>(g);
}
