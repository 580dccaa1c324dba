// The check box: its states and their changes, the check-mark animation, layout and drawing
// (rendered buffers, no display), and input by real messages (display needed).
#include "UiTestSupport.h"
#include "framework/CheckBox.h"
#include "framework/Forms.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXCheckBox;
using orva::FXCheckBoxState;
using orva::FXDrawLayout;
using orva::TColor;

namespace {
// Works like AddButton in the button tests: the theme update comes last, once bounds and parent
// are set, and the caller does not delete the box.
FXCheckBox* AddCheckBox(platform::WinControl& parent, RECT bounds = RECT{0, 0, 180, 30}) {
    auto* c = new FXCheckBox(&parent);
    c->SetBoundsRect(bounds);
    c->SetParent(&parent);
    c->UpdateTheme(false);
    return c;
}

} // namespace

TEST(CheckBoxStates, ToggleCyclesThroughTwoOrThreeStates) {
    using S = FXCheckBoxState;
    struct Case { bool allowGrayed; S from, to; } cases[] = {
        {false, S::Unchecked, S::Checked}, {false, S::Checked, S::Unchecked}, {false, S::Grayed, S::Unchecked},
        {true, S::Unchecked, S::Checked},  {true, S::Checked, S::Grayed},     {true, S::Grayed, S::Unchecked},
    };
    BareForm form;
    for (const auto& c : cases) {
        auto* box = AddCheckBox(form);
        // Grayed is allowed first, whatever the case asks for. Switching it off below turns a
        // Grayed box into an Unchecked one, which is why the starting state is set a second time.
        // In the case {false, Grayed, Unchecked} that second call restores Grayed before the key
        // arrives.
        box->SetAllowGrayed(true);
        box->SetState(c.from);
        box->SetAllowGrayed(c.allowGrayed);
        box->SetState(c.from); // a program may set Grayed whatever AllowGrayed says
        // Perform hands the message straight to the control, so neither focus nor a display is
        // needed.
        box->Perform(WM_CHAR, L' ', 0);
        EXPECT_EQ(box->State(), c.to) << "from " << static_cast<int>(c.from) << " allow grayed " << c.allowGrayed;
    }
}

TEST(CheckBoxStates, CheckedReadsTrueWhenGrayedAndWritesTwoStates) {
    BareForm form;
    auto* box = AddCheckBox(form);
    box->SetState(FXCheckBoxState::Grayed);
    // Checked() folds three states into two. Code that has to tell a grayed box from a checked one
    // must read State().
    EXPECT_TRUE(box->Checked());
    box->SetChecked(false);
    EXPECT_EQ(box->State(), FXCheckBoxState::Unchecked);
    box->SetChecked(true);
    EXPECT_EQ(box->State(), FXCheckBoxState::Checked);
}

TEST(CheckBoxStates, OnChangeComesForEveryChangeButNotForDroppingGrayed) {
    BareForm form;
    auto* box = AddCheckBox(form);
    int changes = 0;
    box->OnChange = [&](platform::Control*) { ++changes; };
    box->SetAllowGrayed(true);
    box->SetState(FXCheckBoxState::Grayed);
    box->SetState(FXCheckBoxState::Grayed);
    EXPECT_EQ(changes, 1) << "the same state again is no change";
    // The state changes here without a call of OnChange, so a handler that mirrors the state
    // elsewhere is not told about it.
    box->SetAllowGrayed(false);
    EXPECT_EQ(box->State(), FXCheckBoxState::Unchecked);
    EXPECT_EQ(changes, 1) << "turning AllowGrayed off drops Grayed silently";
}

TEST(CheckBoxStates, OnlyUncheckedToCheckedAnimatesTheMark) {
    // Declared before the form and so destroyed after it. The animation below runs while PumpUntil
    // handles messages.
    platform::Application app;
    BareForm form;
    auto* box = AddCheckBox(form);
    box->SetState(FXCheckBoxState::Grayed);
    box->SetState(FXCheckBoxState::Checked);
    EXPECT_EQ(box->AnimationStatus(), 100) << "from Grayed the mark shows at once";
    box->SetState(FXCheckBoxState::Unchecked);
    box->SetState(FXCheckBoxState::Checked);
    // Read before any pumping, so the mark is still at its start; 100 means fully drawn.
    EXPECT_EQ(box->AnimationStatus(), 0);
    EXPECT_TRUE(PumpUntil([&] { return box->AnimationStatus() == 100; })) << "the mark draws itself in";
    box->SetState(FXCheckBoxState::Unchecked);
    box->SetAnimationEnabled(false);
    box->SetState(FXCheckBoxState::Checked);
    EXPECT_EQ(box->AnimationStatus(), 100);
}

TEST(CheckBoxLayout, GlyphTextAndImageFollowTheLayout) {
    const RECT d{0, 0, 200, 60};
    // Left: the icon column is 20 + 2 * 6 = 32 wide, the image runs from 38 to 38 + 24 = 62, and
    // the text starts 6 further on at 68. Right: the icon takes 20 + 6 = 26 and starts at 174, and
    // the text ends 2 * 6 before it at 162. Top: the glyph is centred at (200 - 20) / 2 = 90, and
    // the text starts at 20 + 3 * 6 = 38.
    const int g = 20, sp = 6, th = 16; // image size round(16 * 1.5) = 24
    auto left = orva::LayoutGlyphAndText(d, FXDrawLayout::Left, g, sp, true, 1.5, th);
    EXPECT_EQ(left.IconRect, (RECT{0, 0, 32, 60}));
    EXPECT_EQ(left.ImageRect, (RECT{38, 0, 62, 60}));
    EXPECT_EQ(left.TextRect, (RECT{68, 0, 200, 60}));
    auto right = orva::LayoutGlyphAndText(d, FXDrawLayout::Right, g, sp, false, 1.5, th);
    EXPECT_EQ(right.IconRect, (RECT{174, 0, 200, 60}));
    EXPECT_EQ(right.TextRect, (RECT{0, 0, 162, 60}));
    auto top = orva::LayoutGlyphAndText(d, FXDrawLayout::Top, g, sp, false, 1.5, th);
    EXPECT_EQ(top.IconRect, (RECT{90, 0, 110, 20}));
    EXPECT_EQ(top.TextRect, (RECT{0, 38, 200, 60}));
    EXPECT_EQ(top.TextLayout, orva::FXLayout::Center);
    auto bottom = orva::LayoutGlyphAndText(d, FXDrawLayout::Bottom, g, sp, false, 1.5, th);
    EXPECT_EQ(bottom.IconRect, (RECT{90, 40, 110, 60}));
    EXPECT_LE(bottom.TextRect.bottom, 60 - g) << "the text stays clear of the glyph";
}

TEST(CheckBoxDrawing, CheckedBoxIsFilledWithTheAccentAndDisabledWithGrey) {
    BareForm form;
    auto* box = AddCheckBox(form);
    box->SetAnimationEnabled(false);
    const RECT icon = box->IconRectangle();
    // Kept from the enabled box, so that the last part of the test can show that none of this
    // colour is left once the box is disabled.
    const TColor accent = box->IconColors().None();
    const int before = CountNear(box->BufferBitmap(), icon, accent, 10);
    box->SetAnimationEnabled(true);
    box->SetState(FXCheckBoxState::Grayed); // filled box, no animation
    const int filled = CountNear(box->BufferBitmap(), icon, accent, 10);
    EXPECT_GT(filled, 100) << "the filled box in the accent colour";
    // The empty box is compared with the filled one, not with a fixed count, because the number of
    // outline pixels depends on the size of the glyph.
    EXPECT_LT(before, filled / 4) << "the empty box is an outline in the foreground colour";
    box->SetEnabled(false);
    EXPECT_EQ(CountNear(box->BufferBitmap(), icon, accent, 10), 0);
    EXPECT_GT(CountNear(box->BufferBitmap(), icon, 0x808080, 10), 100) << "a disabled box is grey";
    EXPECT_EQ(box->DrawColors().ForeGround(), 0x808080);
}

TEST(CheckBoxDrawing, TheFinishedMarkIsDrawnInTheBackgroundColourOverTheFilledBox) {
    BareForm form;
    auto* box = AddCheckBox(form, RECT{0, 0, 180, 40});
    box->SetState(FXCheckBoxState::Grayed);
    box->SetState(FXCheckBoxState::Checked); // no animation from Grayed: the whole mark
    const RECT icon = box->IconRectangle();
    const int w = icon.right - icon.left;
    // For an icon rectangle of {0, 0, 32, 40} the centre is (16, 20) and the bend (14, 23), which
    // gives the 5 by 5 area {12, 21, 17, 26}. The wide tolerance of 60 also accepts pixels partly
    // blended with the accent, and one match is enough.
    const int cx = (icon.left + icon.right) / 2, cy = (icon.top + icon.bottom) / 2;
    // The mark's bend lies at (cx - w/12, cy + w/10): background-coloured pixels near it.
    RECT bend{cx - w / 12 - 2, cy + w / 10 - 2, cx - w / 12 + 3, cy + w / 10 + 3};
    EXPECT_GT(CountNear(box->BufferBitmap(), bend, box->DrawColors().BackGround(), 60), 0);
}

// ---------------------------------------------------------------------------------------------

namespace {
// The box is 220 by 30, so in the tests x = 5 lies on the glyph, x = 150 on the text and x = 400
// outside the control.
class CheckBoxInput : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(60, 60, 420, 200);
        box = new FXCheckBox(form);
        box->SetBounds(20, 60, 220, 30);
        box->SetParent(form);
        box->OnClick = [this](platform::Control*) { ++clicks; };
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
    }
    void TearDown() override { delete form; }
    // upX moves the release elsewhere on the same line; a negative value releases where the press
    // was. No move is sent in between, so the control has to judge by the coordinates of the
    // button-up message.
    void Click(int x, int y, int upX = -1) {
        HWND h = box->Handle();
        ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(upX < 0 ? x : upX, y));
    }
    platform::Application app;
    orva::FXForm* form = nullptr;
    FXCheckBox* box = nullptr;
    int clicks = 0;
};
} // namespace

TEST_F(CheckBoxInput, AClickOnTheGlyphOrTheTextToggles) {
    Click(5, 15);
    EXPECT_TRUE(box->Checked());
    Click(150, 15);
    EXPECT_FALSE(box->Checked()) << "the text is part of the control";
    EXPECT_EQ(clicks, 2);
}

TEST_F(CheckBoxInput, APressDraggedOffTheControlDoesNotToggle) {
    Click(5, 15, 400);
    EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBoxInput, SpaceTogglesTheFocusedBox) {
    box->SetFocus();
    ::SendMessageW(box->Handle(), WM_CHAR, L' ', 0);
    EXPECT_TRUE(box->Checked());
    ::SendMessageW(box->Handle(), WM_CHAR, L' ', 0);
    EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBoxInput, ADisabledBoxIgnoresClicks) {
    // Windows keeps real mouse input away from a disabled window, but sent messages still arrive,
    // so the box itself has to ignore them here.
    box->SetEnabled(false);
    Click(5, 15);
    EXPECT_FALSE(box->Checked());
}

TEST_F(CheckBoxInput, TheHandAppearsOverTheGlyphWhenAsked) {
    box->SetAutomaticCursorPointer(true);
    ::SendMessageW(box->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 15));
    // The cursor depends on the part under the pointer: the glyph shows the hand, and moving on to
    // the text has to bring the default back.
    EXPECT_EQ(box->Cursor(), platform::Cursor::HandPoint);
    ::SendMessageW(box->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 15));
    EXPECT_EQ(box->Cursor(), platform::Cursor::Default);
}

// For a window class that asks for double clicks, Windows sends WM_LBUTTONDBLCLK in place of the
// second WM_LBUTTONDOWN. A control that handled just the latter would miss every second click of a
// fast user.
TEST_F(CheckBoxInput, ADoubleClickTogglesTwice) {
    HWND h = box->Handle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 15));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 15));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 15));
    EXPECT_TRUE(box->Checked());
    ::SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 15));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 15));
    EXPECT_FALSE(box->Checked()) << "the second press of a double click is a press too";
}

TEST(CheckBoxScale, At150PercentTheGlyphSpacingAndTextGrowAndTheImageFollowsTheText) {
    BareForm form;
    auto* box = AddCheckBox(form);
    box->Image().Enabled = true;
    box->UpdateTheme(false);
    // Taken before scaling, as are the image bounds below, because ChangeScale alters the fonts in
    // place.
    const int icon = box->IconFont().Height(), text = box->Font().Height();
    const RECT image = box->ImageRectangle();
    box->ChangeScale(144, 96);
    // lround rounds halves away from zero, for negative font heights too: -15 * 1.5 = -22.5
    // becomes -23.
    EXPECT_EQ(box->IconFont().Height(), static_cast<int>(std::lround(icon * 1.5)));
    EXPECT_EQ(box->Font().Height(), static_cast<int>(std::lround(text * 1.5)));
    EXPECT_EQ(box->TextSpacing(), 9);
    EXPECT_EQ(box->ImageScale(), 1.5f) << "the image size follows the text height, which already grew";
    const int before = image.right - image.left, after = box->ImageRectangle().right - box->ImageRectangle().left;
    // An image of 24 should become 36. Scaling the factor as well as the text would give 54, well
    // outside the tolerance, which is there for the rounding of the text height.
    EXPECT_NEAR(after, before * 1.5, 3);
}
