// The text box (label): automatic size, wrapping, colours from the parent, drawing. No display
// needed: the controls render into their buffers on a form without a window.
#include "UiTestSupport.h"
#include "framework/TextBox.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXLayout;
using orva::FXTextBox;
using orva::TColor;

namespace {
// The theme update comes last, once the box sits on its parent, because the tests go on to read
// colours that are taken from that parent.
FXTextBox* AddTextBox(platform::WinControl& parent, const std::wstring& text) {
    auto* t = new FXTextBox(&parent);
    t->SetParent(&parent);
    t->SetCaption(text);
    t->UpdateTheme(false);
    return t;
}

// Gives the size of the text in the box's own font, without any padding, so the expected sizes
// hold whatever the font's metrics are on the machine. The 1 by 1 bitmap only supplies a canvas;
// nothing is drawn on it.
SIZE Measure(FXTextBox& t, const std::wstring& text) {
    platform::Bitmap probe(1, 1);
    probe.Canvas().SetFont(t.Font());
    return probe.Canvas().TextExtent(text);
}

// Columns of the buffer that hold a pixel of the colour.
std::pair<int, int> InkColumns(const platform::Bitmap& b, TColor colour) {
    // Both stay at -1 when no pixel matches, so a first column of 0 or more proves that the colour
    // was drawn.
    int first = -1, last = -1;
    for (int x = 0; x < b.Width(); ++x)
        for (int y = 0; y < b.Height(); ++y) {
            TColor p = b.PixelColor(x, y);
            // The tolerance lets smoothed glyph edges count as ink: a channel of 27 accepts 0 to
            // 86. All three channels must match at once.
            if (std::abs(Red(p) - Red(colour)) < 60 && std::abs(Green(p) - Green(colour)) < 60 &&
                std::abs(Blue(p) - Blue(colour)) < 60) {
                // Columns are visited from left to right, so first is set once and last moves on
                // with each hit. One hit settles a column.
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}
} // namespace

TEST(TextBox, CaptionAndTextAreOneValue) {
    BareForm form;
    auto* t = AddTextBox(form, L"Ready to install");
    EXPECT_EQ(t->Text(), L"Ready to install");
    t->SetText(L"Installing");
    EXPECT_EQ(t->Caption(), L"Installing");
}

TEST(TextBox, AutoSizeFitsASingleLineAndItsPadding) {
    BareForm form;
    auto* t = AddTextBox(form, L"Welcome");
    SIZE text = Measure(*t, L"Welcome");
    EXPECT_EQ(t->Width(), text.cx);
    EXPECT_EQ(t->Height(), text.cy);
    // No resize is requested here: with AutoSize on, the padding setters must themselves bring the
    // size up to date.
    t->PaddingFill().SetLeft(4);
    t->PaddingFill().SetBottom(6);
    EXPECT_EQ(t->Width(), text.cx + 4);
    EXPECT_EQ(t->Height(), text.cy + 6);
    t->SetCaption(L"Welcome to the installer");
    EXPECT_EQ(t->Width(), Measure(*t, L"Welcome to the installer").cx + 4);
    t->SetAutoSize(false);
    t->SetCaption(L"W");
    EXPECT_EQ(t->Width(), Measure(*t, L"Welcome to the installer").cx + 4) << "without AutoSize the size stays";
}

TEST(TextBox, WrappedAutoSizeKeepsItsWidthAndFollowsTheLineCount) {
    for (int margin : {0, 5}) {
        SCOPED_TRACE(margin);
        BareForm form;
        auto* t = AddTextBox(form, L"One");
        t->SetInnerMargin(margin);
        // AutoSize is off while the width is set, so that the text's own width does not replace
        // 120. Word wrap is on before AutoSize returns, which leaves only the height to follow the
        // text.
        t->SetAutoSize(false);
        t->SetWidth(120);
        t->SetWordWrap(true);
        t->SetAutoSize(true);
        const int one = t->Height();
        EXPECT_EQ(t->Width(), 120);
        t->SetCaption(L"One\rTwo\rThree");
        EXPECT_EQ(t->Width(), 120) << "repeated updates keep the width";
        // Exactly three times the height, with either margin. A margin counted once per box would
        // fail: lines of 15 with 10 extra give 25 for one line but 55 for three, not 75.
        EXPECT_EQ(t->Height(), 3 * one);
        t->SetCaption(L"One");
        EXPECT_EQ(t->Height(), one);
    }
}

TEST(TextBox, TheSameCaptionAgainNeitherResizesNorRepaints) {
    BareForm form;
    auto* t = AddTextBox(form, L"Same");
    int renders = 0;
    // Hooked up after the box is built, so the renders caused by its creation are not counted.
    t->OnPaintBuffer = [&](platform::Control*) { ++renders; };
    const int width = t->Width();
    t->SetCaption(L"Same");
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(t->Width(), width);
    t->SetCaption(L"Other");
    EXPECT_GT(renders, 0);
}

TEST(TextBox, DrawsOnItsParentsBackgroundInTheForeground) {
    BareForm form;
    auto* card = new Card(&form);
    // Set directly on the card. The theme update below goes to the text box alone, because
    // Card::UpdateTheme would replace this colour with the theme's background.
    card->Fill = 0x00203040;
    card->SetBounds(0, 0, 300, 60);
    card->SetParent(&form);
    auto* t = AddTextBox(*card, L"Licence");
    t->SetParent(card);
    t->UpdateTheme(false);
    EXPECT_EQ(t->DrawColors().BackGround(), 0x00203040) << "the parent's background";
    EXPECT_EQ(t->BufferBitmap().PixelColor(0, 0), 0x00203040);
    const TColor ink = t->DrawColors().ForeGround();
    EXPECT_GE(InkColumns(t->BufferBitmap(), ink).first, 0) << "the text is drawn in the foreground colour";
}

TEST(TextBox, HorizontalLayoutMovesTheText) {
    BareForm form;
    auto* t = AddTextBox(form, L"Next");
    t->SetAutoSize(false);
    t->SetWidth(200);
    const TColor ink = t->DrawColors().ForeGround();
    const int textWidth = Measure(*t, L"Next").cx;
    // The columns each layout may use in a width of 200. For a text 30 wide: 0 to 30, 85 to 115
    // and 170 to 200. The checks allow one pixel more on either side.
    struct Case { FXLayout layout; int left, right; } cases[] = {
        {FXLayout::Beginning, 0, textWidth},
        {FXLayout::Center, (200 - textWidth) / 2, (200 + textWidth) / 2},
        {FXLayout::Ending, 200 - textWidth, 200},
    };
    for (const auto& c : cases) {
        t->SetLayoutHorizontal(c.layout);
        auto [first, last] = InkColumns(t->BufferBitmap(), ink);
        EXPECT_GE(first, c.left - 1) << static_cast<int>(c.layout);
        EXPECT_LE(last, c.right + 1) << static_cast<int>(c.layout);
    }
}

TEST(TextBox, EllipsisTrimsALineThatDoesNotFit) {
    BareForm form;
    auto* t = AddTextBox(form, L"C:\\Program Files\\Quillfetch\\a rather long folder name");
    t->SetAutoSize(false);
    t->SetWidth(80);
    EXPECT_FALSE(t->TextFlags().Has(orva::FXTextFlag::TrimDots));
    // Copies the whole buffer row by row, so the comparison needs no knowledge of where the dots
    // land or how they look.
    auto pixels = [&] {
        std::vector<TColor> all;
        for (int y = 0; y < t->Height(); ++y)
            for (int x = 0; x < t->Width(); ++x) all.push_back(t->BufferBitmap().PixelColor(x, y));
        return all;
    };
    const auto cut = pixels();
    t->SetElipsis(true);
    EXPECT_TRUE(t->TextFlags().Has(orva::FXTextFlag::TrimDots));
    EXPECT_NE(pixels(), cut) << "the line ends in dots instead of being cut";
}
