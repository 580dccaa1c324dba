// The push button: colours per kind and theme, layout, drawing (pixels of a rendered buffer,
// no display needed), and the interaction state machine driven by real messages (display needed).
#include "UiTestSupport.h"
#include "framework/Button.h"
#include "framework/PopupMenu.h"
#include "framework/Forms.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace uitest;
using orva::FXButton;
using orva::FXButtonKind;
using orva::FXControlState;
using orva::TColor;

namespace {
// Forces a theme for one test and puts the previous setting back.
class ThemeScope {
public:
    // saved_ is initialised before the body runs, so it takes the setting from before the change.
    // The tests declare the scope ahead of the form: buttons are built under the forced theme, and
    // the old setting returns only after the form is destroyed.
    explicit ThemeScope(bool dark) : saved_(orva::ThemeManager->DarkThemeMode()) {
        orva::ThemeManager->SetDarkThemeMode(dark ? orva::FXDarkSetting::ForceDark : orva::FXDarkSetting::ForceLight);
    }
    // Runs on every way out of the test, an early return by a failed ASSERT included, so a forced
    // theme does not leak through the shared ThemeManager into later tests.
    ~ThemeScope() { orva::ThemeManager->SetDarkThemeMode(saved_); }

private:
    orva::FXDarkSetting saved_;
};

// The form is passed both to the constructor and as the parent, and callers do not delete the
// result. UpdateTheme comes last, so it sees the final bounds, parent and kind before a test reads
// colours or rectangles.
FXButton* AddButton(platform::WinControl& parent, FXButtonKind kind, RECT bounds = RECT{0, 0, 140, 35}) {
    auto* b = new FXButton(&parent);
    b->SetBoundsRect(bounds);
    b->SetParent(&parent);
    b->SetButtonKind(kind);
    b->UpdateTheme(false);
    return b;
}

// Compares channel by channel, with the tolerance included. At the default of 3, red values 100
// and 103 match, while 100 and 104 do not, even when green and blue are equal.
bool Near(TColor a, TColor b, int tolerance = 3) {
    return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
           std::abs(Blue(a) - Blue(b)) <= tolerance;
}

} // namespace

TEST(ButtonColors, EachKindShowsItsRoleAndAnswersThePointerInBothThemes) {
    // Each flag is compared with the outcome of a test, so a false is checked as strictly as a
    // true: a normal button must have a fill that is neither the accent nor the surface.
    const struct {
        FXButtonKind kind;
        const char* name;
        bool border, accentFill, surfaceFill;
        platform::Cursor cursor;
    } kinds[] = {
        {FXButtonKind::Normal, "normal", true, false, false, platform::Cursor::Default},
        {FXButtonKind::Accent, "accent", true, true, false, platform::Cursor::Default},
        {FXButtonKind::Link, "link", false, false, true, platform::Cursor::HandPoint},
        {FXButtonKind::Flat, "flat", false, false, true, platform::Cursor::Default},
    };
    for (bool dark : {false, true}) {
        ThemeScope theme(dark);
        BareForm form;
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + k.name);
            auto* b = AddButton(form, k.kind);
            const auto& c = b->ButtonColors();
            const TColor surface = b->DrawColors().BackGround();
            EXPECT_EQ(b->BorderWidth() > 0, k.border);
            EXPECT_EQ(b->Cursor(), k.cursor);
            // Accent buttons are filled with the theme's accent, links and flat buttons lie on the
            // surface, a normal button stands out from it.
            EXPECT_EQ(c.BackgroundNone() == b->DrawColors().Accent(), k.accentFill);
            EXPECT_EQ(c.BackgroundNone() == surface, k.surfaceFill);
            // The pointer over it and a press each change the fill, by a step small enough to keep
            // the button's look.
            EXPECT_NE(c.BackgroundHover(), c.BackgroundNone());
            EXPECT_NE(c.BackgroundPress(), c.BackgroundHover());
            // The hover fill may differ by at most 16 in each channel, and the check above demands
            // that it differs at all.
            EXPECT_TRUE(Near(c.BackgroundHover(), c.BackgroundNone(), 16))
                << std::hex << c.BackgroundHover() << " against " << c.BackgroundNone();
        }
    }
}

TEST(ButtonColors, EveryKindsTextIsReadableOnItsFillInBothThemesAndEveryState) {
    // The default accent under Wine is the light #32AAFF, on which white text reads at 2.3:1.
    orva::ThemeManager->SetAccentColor(0x00FFAA32);
    // The accent is set before the forms are built, so the buttons take their colours from it. As
    // TColor keeps red in the lowest byte, 0x00FFAA32 is the #32AAFF named above.
    for (bool dark : {false, true}) {
        ThemeScope theme(dark);
        BareForm form;
        for (FXButtonKind kind : {FXButtonKind::Normal, FXButtonKind::Accent, FXButtonKind::Dropdown, FXButtonKind::Link,
                                  FXButtonKind::Flat}) {
            auto* b = AddButton(form, kind);
            const auto& c = b->ButtonColors();
            const struct {
                TColor text, fill;
                const char* state;
            } states[] = {{c.ForeGroundNone(), c.BackgroundNone(), "none"},
                          {c.ForeGroundHover(), c.BackgroundHover(), "hover"},
                          {c.ForeGroundPress(), c.BackgroundPress(), "press"}};
            // 4.5:1 is the WCAG AA minimum for normal text. Two themes, five kinds and three
            // states make 30 pairs, and the message names the one that failed.
            for (const auto& s : states)
                EXPECT_GE(orva::ContrastRatio(s.text, s.fill), 4.5)
                    << (dark ? "dark" : "light") << " kind " << static_cast<int>(kind) << " " << s.state;
        }
    }
    // Puts the accent back to automatic for later tests. The checks above are EXPECTs, which do
    // not leave the function, so a failing pair does not skip this line.
    orva::ThemeManager->SetAutoAccentColor(true);
}

// The expected colours come from two neighbours on the same form instead of fixed numbers, so the
// test holds under whichever theme and accent are active.
TEST(ButtonColors, ToggleShowsAccentColoursOnlyWhileChecked) {
    BareForm form;
    auto* normal = AddButton(form, FXButtonKind::Normal);
    auto* accent = AddButton(form, FXButtonKind::Accent);
    auto* toggle = AddButton(form, FXButtonKind::Toggle);
    EXPECT_EQ(toggle->ButtonColors().BackgroundNone(), normal->ButtonColors().BackgroundNone());
    toggle->SetChecked(true);
    EXPECT_EQ(toggle->ButtonColors().BackgroundNone(), accent->ButtonColors().BackgroundNone());
    EXPECT_EQ(toggle->ButtonColors().ForeGroundPress(), accent->ButtonColors().ForeGroundPress());
}

TEST(ButtonColors, DisabledGreysTheAccentAndNoneColoursOnly) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Accent);
    // Read before the button is disabled, to compare with the value afterwards.
    const auto hover = b->ButtonColors().BackgroundHover();
    b->SetEnabled(false);
    const TColor none = b->ButtonColors().BackgroundNone();
    // Grey means three equal channels, so this check and the next one together prove it without
    // fixing a particular shade.
    EXPECT_EQ(Red(none), Green(none));
    EXPECT_EQ(Green(none), Blue(none)) << "grey background, got " << std::hex << none;
    EXPECT_EQ(Red(b->DrawColors().Accent()), Blue(b->DrawColors().Accent()));
    EXPECT_EQ(b->ButtonColors().BackgroundHover(), hover) << "hover and press colours stay";
    // The expected text colour is mixed from the fill read after disabling. Using the enabled fill
    // here would bring the accent's hue into the result.
    EXPECT_EQ(b->ButtonColors().ForeGroundNone(), orva::MixColors(none, orva::ColorToGrayscale(b->DrawColors().BackGround()), 100));
}

TEST(ButtonColors, CustomButtonColoursReplaceTheKindTable) {
    // The custom values below are the light theme's, so the light theme has to be forced for them
    // to show.
    ThemeScope theme(false);
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Accent);
    b->CustomButtonColors().SetLightBackgroundNone(0x00336699);
    b->CustomButtonColors().SetLightForeGroundNone(0x00112233);
    // No UpdateTheme follows, so switching the custom set on has to show in ButtonColors() at
    // once.
    b->CustomButtonColors().SetEnabled(true);
    EXPECT_EQ(b->ButtonColors().BackgroundNone(), 0x00336699);
    EXPECT_EQ(b->ButtonColors().ForeGroundNone(), 0x00112233);
}

// A Dropdown 300 wide would have both rectangles on a form, as the next test shows. With neither
// owner nor parent they have to stay all zero, and reading them must still work.
TEST(ButtonLayout, WithoutAParentNothingIsLaidOut) {
    FXButton b(nullptr);
    b.SetButtonKind(FXButtonKind::Dropdown);
    b.SetWidth(300);
    EXPECT_EQ(b.CaptionRectangle(), (RECT{}));
    EXPECT_EQ(b.IndicatorRectangle(), (RECT{}));
}

TEST(ButtonLayout, DropdownIndicatorIsThirtyWideOrAsWideAsATallText) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Dropdown, RECT{0, 0, 200, 80});
    // The inset is 8 on each side, so the indicator is expected at {162, 8, 192, 72} and the
    // caption ends at 200 - 8 - 30 - 5 = 157.
    const int inset = 0 + 3 + 5;
    EXPECT_EQ(b->IndicatorRectangle(), (RECT{200 - inset - 30, inset, 200 - inset, 80 - inset}));
    EXPECT_EQ(b->CaptionRectangle().right, 200 - inset - 30 - 5);
    // A negative font height gives the character height, here 40, which makes the text taller than
    // the 30 minimum. UpdateTheme then lays the button out again with the new font.
    b->Font().SetHeight(-40);
    b->UpdateTheme(false);
    // The width is read back instead of fixed, because the measured text height depends on the
    // font. The caption must give way by exactly the same amount.
    const int th = b->IndicatorRectangle().right - b->IndicatorRectangle().left;
    EXPECT_GT(th, 30);
    EXPECT_EQ(b->CaptionRectangle().right, 200 - inset - th - 5);
}

TEST(ButtonLayout, TextWithoutImageIsWrappedAndCentredVertically) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Normal);
    // Without an image, word wrap and vertical centring apply whatever these setters say. Of the
    // three settings only the horizontal one reaches the flags, where Ending becomes Right.
    b->SetWordWrap(false);
    b->SetLayoutVertical(orva::FXLayout::Beginning);
    b->SetLayoutHorizontal(orva::FXLayout::Ending);
    EXPECT_EQ(b->TextDrawFlags(), (orva::FXTextFlags{orva::FXTextFlag::WordWrap, orva::FXTextFlag::VerticalCenter,
                                                     orva::FXTextFlag::Right}));
    EXPECT_EQ(b->TextRectangle(), b->CaptionRectangle());
}

TEST(ButtonLayout, ImageBesideTextCentresTheGroupOrStartsAtTheLeftWhenItDoesNotFit) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Normal, RECT{0, 0, 240, 40});
    b->Image().Enabled = true;
    b->SetText(L"OK");
    b->UpdateTheme(false);
    RECT caption = b->CaptionRectangle(), image = b->ImageRectangle(), text = b->TextRectangle();
    // s is the side of the image and tw the width of the text. Both are taken from the layout, so
    // the checks do not depend on the font.
    const int s = image.right - image.left, tw = text.right - text.left;
    EXPECT_EQ(image.bottom - image.top, s) << "the image is square";
    EXPECT_EQ(text.left, image.right + 5);
    // The gap of 5 is not counted in the centred width. With a caption 200 wide, a text of 20 and
    // an image of 30, the image starts (200 - 20 - 30) / 2 = 75 in. The tolerance of 1 covers the
    // rounding of halves.
    EXPECT_NEAR(image.left - caption.left, (caption.right - caption.left - tw - s) / 2.0, 1.0);

    // There is no UpdateTheme after this, so SetText itself has to lead to a new layout. The
    // caption rectangle and the image size s from above are reused, as neither depends on the
    // text.
    b->SetText(L"A text far too long to stand beside its icon in this button");
    image = b->ImageRectangle();
    text = b->TextRectangle();
    EXPECT_EQ(image.left, caption.left);
    // In a caption 200 wide with an image of 30 the text gets 170. As in the centring above, the
    // gap is not taken off.
    EXPECT_EQ(text.right - text.left, caption.right - caption.left - s) << "the text width is cut to what is left";

    // With the image on top the two are stacked, so the text is centred across the button instead
    // of starting beside the image.
    b->SetImageLayout(orva::FXDrawLayout::Top);
    image = b->ImageRectangle();
    EXPECT_EQ(image.top, caption.top) << "text and image taller than the caption start at its top";
    EXPECT_TRUE(b->TextDrawFlags().Has(orva::FXTextFlag::Center));
}

TEST(ButtonDrawing, AccentButtonFillsItsShapeAndDrawsItsTextInTheForeground) {
    ThemeScope theme(false);
    BareForm form;
    // A white surface keeps the corner pixel well apart from the accent colour.
    form.SetColor(0x00FFFFFF);
    auto* b = AddButton(form, FXButtonKind::Accent, RECT{0, 0, 140, 35});
    const auto& buffer = b->BufferBitmap();
    const TColor accent = b->ButtonColors().BackgroundNone();
    // (8, 17) lies near the left edge at half height and (70, 3) at mid-width near the top. Both
    // are inside the shape and clear of the centred caption, so they show the plain fill.
    EXPECT_TRUE(Near(buffer.PixelColor(8, 17), accent)) << std::hex << buffer.PixelColor(8, 17);
    EXPECT_TRUE(Near(buffer.PixelColor(70, 3), accent)) << "the top edge inside the border";
    EXPECT_FALSE(Near(buffer.PixelColor(0, 0), accent)) << "the rounded corner leaves the background";
    // The test sets no caption and relies on the text a new button starts with. More than 10
    // matching pixels are asked for, so a few stray ones do not pass as text.
    EXPECT_GT(CountNear(buffer, b->TextRectangle(), b->ButtonColors().ForeGroundNone()), 10)
        << "the caption is drawn in the foreground colour";
}

// A dialog sets up its buttons first and then puts them on its footer.
TEST(ButtonDrawing, AButtonSetUpBeforeItHasAParentIsLaidOutAndDrawnOnceItGetsOne) {
    ThemeScope theme(false);
    BareForm form;
    form.SetColor(0x00FFFFFF);
    auto* b = new FXButton(&form);
    b->SetBounds(0, 0, 140, 35);
    b->SetText(L"No");
    b->SetButtonKind(FXButtonKind::Accent);
    // The parent comes last on purpose, and no UpdateTheme follows as it does in AddButton.
    // SetParent alone has to make up for the layout that could not be done before.
    b->SetParent(&form);
    // An ASSERT, because an empty text rectangle would leave the pixel count below with nothing to
    // look at.
    ASSERT_GT(b->TextRectangle().right, b->TextRectangle().left);
    EXPECT_TRUE(Near(b->BufferBitmap().PixelColor(8, 17), b->ButtonColors().BackgroundNone()));
    EXPECT_GT(CountNear(b->BufferBitmap(), b->TextRectangle(), b->ButtonColors().ForeGroundNone()), 10);
}

TEST(ButtonDrawing, HiddenTextLeavesOnlyTheSurface) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Accent);
    b->SetShowText(false);
    // The accent button above shows more than 10 pixels of the foreground colour in its text
    // rectangle. With the text hidden not one may be left.
    EXPECT_EQ(CountNear(b->BufferBitmap(), b->TextRectangle(), b->ButtonColors().ForeGroundNone()), 0);
}

TEST(ButtonDrawing, UnderlineDetailShowsTheAccentBelowTheSurface) {
    ThemeScope theme(false);
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Normal, RECT{0, 0, 140, 40});
    b->SetDetail(orva::FXDetailType::Underline);
    const auto& buffer = b->BufferBitmap();
    // In a button 40 high, row 37 is the third from the bottom and belongs to the underline, while
    // row 10 still shows the normal fill.
    EXPECT_TRUE(Near(buffer.PixelColor(70, 37), b->DrawColors().Accent())) << std::hex << buffer.PixelColor(70, 37);
    EXPECT_TRUE(Near(buffer.PixelColor(70, 10), b->ButtonColors().BackgroundNone()));
}

TEST(ButtonState, TheStateTextStandsInUntilItsTimeRunsOut) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Normal);
    b->SetText(L"Copy");
    b->SetStateText(L"Copied to the clipboard");
    // The image matters for the measurement: without one the text rectangle equals the caption
    // rectangle and would not change with the text. Beside an image it follows the width of the
    // text.
    b->Image().Enabled = true;
    b->StateImage().Enabled = true;
    b->UpdateTheme(false);
    const int plainWidth = b->TextRectangle().right - b->TextRectangle().left;
    // The duration is set before the state is switched on, so that this display already runs with
    // it.
    b->SetStateDuration(40);
    b->SetStateEnabled(true);
    EXPECT_GT(b->TextRectangle().right - b->TextRectangle().left, plainWidth) << "laid out for the longer state text";
    EXPECT_TRUE(PumpUntil([&] { return !b->StateEnabled(); })) << "the state display ends after its duration";
    // The end of the state display has to bring back the layout for "Copy" as well, not just the
    // text.
    EXPECT_EQ(b->TextRectangle().right - b->TextRectangle().left, plainWidth);
}

// ---------------------------------------------------------------------------------------------
// Input: real messages to real windows.

namespace {
// Takes the place of a real menu: it records the screen point at which it is asked to open and
// opens nothing, so a test can read the position afterwards.
class PopupProbe : public orva::FXPopupComponent {
public:
    PopupProbe() : orva::FXPopupComponent(nullptr) {}
    std::vector<POINT> Shown;
    void PopupAtPoint(POINT p) override { Shown.push_back(p); }
};

// A shown form with two buttons. The handlers on `button` append to `events` in the order they are
// called, so a test can check the number and the sequence of events together. `other` has no
// handlers and serves as the target for focus changes.
class ButtonInput : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(60, 60, 420, 260);
        button = new FXButton(form);
        button->SetBounds(20, 60, 140, 35);
        button->SetParent(form);
        button->OnClick = [this](platform::Control*) { events.push_back("click"); };
        button->OnCheck = [this](platform::Control*) { events.push_back("check"); };
        other = new FXButton(form);
        other->SetBounds(200, 60, 140, 35);
        other->SetParent(form);
        form->Show();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body but still call TearDown, so
        // the form is deleted in that case too.
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
    }
    void TearDown() override {
        delete form;
        // Handles what is still queued once the form is gone, while `app` is still alive.
        Pump();
    }
    // SendMessageW returns only after the window has handled the message, so the effects of a
    // click can be checked right after the call. The move comes first, as with a real pointer, and
    // x and y are client coordinates.
    void ClickAt(FXButton* b, int x = 10, int y = 10) {
        HWND h = b->Handle();
        ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Sent messages do not pass through TranslateMessage, so the WM_CHAR that normally follows a
    // key press is sent by hand. In the key-up value 0xC0000001, the two top bits say that the key
    // was down and is now being released, and the low 1 is the repeat count.
    void Key(FXButton* b, WORD vk, wchar_t ch) {
        HWND h = b->Handle();
        ::SendMessageW(h, WM_KEYDOWN, vk, 1);
        // Read between key down and key up, because the pressed state is over by the time Key
        // returns.
        state_after_down = b->Interaction();
        ::SendMessageW(h, WM_CHAR, ch, 1);
        ::SendMessageW(h, WM_KEYUP, vk, 0xC0000001);
    }

    // As a member it exists before SetUp builds the form and is destroyed after TearDown has
    // deleted it.
    platform::Application app;
    orva::FXForm* form = nullptr;
    FXButton* button = nullptr;
    FXButton* other = nullptr;
    std::vector<std::string> events;
    FXControlState state_after_down = FXControlState::None;
};
} // namespace

TEST_F(ButtonInput, AClickRaisesOnClickAndAToggleFlipsAndReportsIt) {
    ClickAt(button);
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    EXPECT_FALSE(button->Checked()) << "a normal button has no checked state of its own";
    events.clear();
    button->SetButtonKind(FXButtonKind::Toggle);
    ClickAt(button);
    EXPECT_TRUE(button->Checked());
    ClickAt(button);
    EXPECT_FALSE(button->Checked());
    // The order counts: for each click OnCheck comes before OnClick.
    EXPECT_EQ(events, (std::vector<std::string>{"check", "click", "check", "click"}));
}

TEST_F(ButtonInput, SpaceAndEnterPressAFocusedButton) {
    for (auto [vk, ch] : {std::pair<WORD, wchar_t>{VK_SPACE, L' '}, {VK_RETURN, L'\r'}}) {
        events.clear();
        button->SetFocus();
        Key(button, vk, ch);
        EXPECT_EQ(state_after_down, FXControlState::Press) << "key " << vk;
        EXPECT_EQ(button->Interaction(), FXControlState::None);
        // Key down, character and key up all reach the button, yet together they may raise just
        // one click.
        EXPECT_EQ(events, (std::vector<std::string>{"click"})) << "key " << vk;
    }
}

TEST_F(ButtonInput, TabReachesTheButtonsInOrderAndShowsTheFocusLine) {
    // `other` is created and parented after `button` in SetUp, which makes it the next stop for
    // Tab.
    button->SetFocus();
    ::SendMessageW(button->Handle(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_TRUE(other->Focused());
    EXPECT_TRUE(other->HasEnteredTab()) << "focus by keyboard asks for the focus line";
    ::SendMessageW(other->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(other->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(other->HasEnteredTab()) << "a click removes the line";
}

TEST_F(ButtonInput, TheModalResultGoesToTheFormUnlessTheHandlerKeepsIt) {
    // Starts at 7, so that the 0 written by the click can be told from a result that was never
    // touched.
    form->SetModalResult(7);
    button->SetModalResult(0);
    ClickAt(button);
    EXPECT_EQ(form->ModalResult(), 0) << "a button without a result still writes 0, which keeps a modal form open";
    button->SetModalResult(1);
    // With `send` set to false the form keeps the 0 from the previous click. Once the handler is
    // removed, the same click writes the 1.
    button->OnBeforeModalResult = [](platform::Control*, bool& send) { send = false; };
    ClickAt(button);
    EXPECT_EQ(form->ModalResult(), 0);
    button->OnBeforeModalResult = nullptr;
    ClickAt(button);
    EXPECT_EQ(form->ModalResult(), 1);
    form->SetModalResult(0);
}

TEST_F(ButtonInput, DropdownOpensItsMenuBelowTheButton) {
    int dropped = 0;
    button->OnDropDown = [&](platform::Control*) { ++dropped; };
    button->SetButtonKind(FXButtonKind::Dropdown);
    ClickAt(button);
    EXPECT_EQ(dropped, 1) << "without a menu the event still comes";
    PopupProbe menu;
    button->SetDropDown(&menu);
    ClickAt(button);
    ASSERT_EQ(menu.Shown.size(), 1u);
    // Five pixels below the button's lower left corner: with a height of 35 that is client point
    // (0, 40), turned into screen coordinates to match what PopupAtPoint receives.
    POINT expected{0, button->Height() + 5};
    ::ClientToScreen(button->Handle(), &expected);
    EXPECT_EQ(menu.Shown[0].x, expected.x);
    EXPECT_EQ(menu.Shown[0].y, expected.y);
    // `menu` is a local and is destroyed before TearDown deletes the button, so the button must
    // not keep a pointer to it.
    button->SetDropDown(nullptr);
}

TEST_F(ButtonInput, LinkOpensItsAddressWithTheShell) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // The log is deleted before the clicks, so that lines left by an earlier run are not counted.
    // Both variables are cleared again after the clicks, so later tests do not inherit them.
    const std::wstring log = std::wstring(temp) + L"tav-button-link.log";
    ::DeleteFileW(log.c_str());
    ::SetEnvironmentVariableW(L"TAV_TEST_SHELL_LOG", log.c_str());
    ::SetEnvironmentVariableW(L"TAV_TEST_SHELL_DRYRUN", L"1");
    int opened = 0;
    button->OnOpenLink = [&](platform::Control*) { ++opened; };
    button->SetButtonKind(FXButtonKind::Link);
    ClickAt(button); // no address: only the event
    button->SetHyperLinkURL(L"https://example.com/quillfetch");
    ClickAt(button);
    ::SetEnvironmentVariableW(L"TAV_TEST_SHELL_LOG", nullptr);
    ::SetEnvironmentVariableW(L"TAV_TEST_SHELL_DRYRUN", nullptr);
    std::ifstream in{std::filesystem::path(log)};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two clicks raise the event twice, but the log may hold one line, as the first click had no
    // address to open.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(text.find("open|https://example.com/quillfetch|"), 0u) << text;
    // The first line break has to be the last character, which means exactly one line. With an
    // empty log both sides would be npos and compare equal; the check above rules that case out.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one start only: " << text;
    ::DeleteFileW(log.c_str());
}

TEST_F(ButtonInput, AutoStateToggleAlternatesWithoutADurationAndRestartsWithOne) {
    button->SetAutoStateToggle(true);
    // With a duration of 0 no timer ends the state, so it stays until the next click switches it
    // off.
    button->SetStateDuration(0);
    ClickAt(button);
    EXPECT_TRUE(button->StateEnabled());
    ClickAt(button);
    EXPECT_FALSE(button->StateEnabled());
    button->SetStateDuration(60);
    ClickAt(button);
    // The second click follows without pumping in between, so the state is still on. It must
    // restart the display here, where without a duration it would have ended it.
    ClickAt(button);
    EXPECT_TRUE(button->StateEnabled()) << "with a duration each click shows the state again";
    EXPECT_TRUE(PumpUntil([&] { return !button->StateEnabled(); }));
}

TEST_F(ButtonInput, AHeldButtonRepeatsItsClickUntilReleased) {
    button->SetRepeatWhenPressed(true);
    HWND h = button->Handle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_TRUE(PumpUntil([&] { return events.size() >= 3; })) << "repeated clicks while held";
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // Counted after the button-up message, since the release may raise a click of its own.
    const size_t afterRelease = events.size();
    // The condition is never true, so this pumps messages for the full 300 ms and gives a repeat
    // that is still running time to show itself.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(events.size(), afterRelease) << "no click after the release";
}

TEST_F(ButtonInput, StateChangesBlendTheColoursWithAShortAnimation) {
    ::SendMessageW(button->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(button->Interaction(), FXControlState::Hover);
    // Has to be checked before any pumping. The interaction state changes at once, while the
    // colours are still on their way.
    EXPECT_TRUE(button->AnimationRunning());
    EXPECT_TRUE(PumpUntil([&] { return !button->AnimationRunning(); }));
    const TColor hover = button->ButtonColors().BackgroundHover();
    EXPECT_TRUE(Near(button->BufferBitmap().PixelColor(10, 17), hover))
        << "the blend ends at the hover colour, got " << std::hex << button->BufferBitmap().PixelColor(10, 17);
}

TEST_F(ButtonInput, AButtonFreedDuringItsAnimationIsNeverReached) {
    for (int i = 0; i < 20; ++i) {
        auto* b = new FXButton(form);
        b->SetBounds(20, 120, 140, 35);
        b->SetParent(form);
        ::SendMessageW(b->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        // Makes sure that the button really is deleted in the middle of an animation; otherwise
        // the loop would prove nothing.
        ASSERT_TRUE(b->AnimationRunning());
        delete b;
    }
    // The animations' late steps arrive here; one that reached its freed button would fault.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
}

TEST(ButtonScale, At150PercentLinesMarginsAndCornersGrowAndTheIconFollowsTheText) {
    BareForm form;
    auto* b = AddButton(form, FXButtonKind::Normal);
    b->Image().Enabled = true;
    // A margin other than 0, so that its growth can be seen: 4 becomes 6.
    b->SetMargin(4);
    b->UpdateTheme(false);
    const int icon = b->ImageRectangle().right - b->ImageRectangle().left;
    // 144 against 96 dpi is a factor of 1.5, which turns the width of 140 into 210.
    b->ChangeScale(144, 96);
    EXPECT_EQ(b->Width(), 210);
    EXPECT_EQ(b->Margin(), 6);
    EXPECT_DOUBLE_EQ(b->LineWidth(), 4.5);
    EXPECT_EQ(b->Roundness(), 15);
    // The image scale stays as it was, because the image is sized from the text height, which has
    // already grown. An icon of 20 should become 30; scaling this factor too would make it 45, far
    // outside the tolerance of 3 below.
    EXPECT_DOUBLE_EQ(b->ImageScale(), 1.25);
    const int scaled = b->ImageRectangle().right - b->ImageRectangle().left;
    EXPECT_NEAR(scaled, icon * 1.5, 3) << "scaled once, with the text";
    EXPECT_GE(b->ImageRectangle().top, 0);
    EXPECT_LE(b->ImageRectangle().bottom, b->Height()) << "the icon is not clipped";
}
