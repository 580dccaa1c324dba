// Input of the buffered base controls: messages sent to real windows (a display is needed;
// under Wine that is Xvfb).
#include "UiTestSupport.h"
#include "framework/Forms.h"
#include "framework/PopupMenu.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXControlState;

namespace {
// Notes the points at which it is asked to open and shows nothing, so a test can compare them
// afterwards.
class PopupProbe : public orva::FXPopupComponent {
public:
    PopupProbe() : orva::FXPopupComponent(nullptr) {}
    std::vector<POINT> Shown;
    void PopupAtPoint(POINT p) override { Shown.push_back(p); }
};

// A shown form with two cards side by side in the same rows: a covers x 20 to 120, b covers 140 to
// 240. Card a is created first, and Tab from b wraps around to it. The cards are owned by the
// form, so deleting the form in TearDown frees them too.
class ControlsInput : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(50, 50, 400, 300);
        a = AddCard(RECT{20, 60, 120, 100});
        b = AddCard(RECT{140, 60, 240, 100});
        form->Show();
        // A fatal failure in SetUp keeps the test body from running, while TearDown still runs and
        // frees the form.
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
    }
    void TearDown() override { delete form; }
    Card* AddCard(RECT r) {
        auto* c = new Card(form);
        c->SetBoundsRect(r);
        c->SetParent(form);
        return c;
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    // As a member, the application exists before SetUp makes the form and outlives its deletion in
    // TearDown.
    platform::Application app;
    orva::FXForm* form = nullptr;
    Card* a = nullptr;
    Card* b = nullptr;
};
} // namespace

TEST_F(ControlsInput, MouseDrivesTheInteractionStatesAndEvents) {
    std::vector<std::string> events;
    a->OnMouseEnter = [&](platform::Control*) { events.push_back("enter"); };
    a->OnMouseLeave = [&](platform::Control*) { events.push_back("leave"); };
    a->OnClick = [&](platform::Control*) { events.push_back("click"); };
    HWND h = a->Handle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, At(5, 5));
    // SendMessage returns only after the window has handled the message, so the state can be read
    // at once, without pumping.
    EXPECT_EQ(a->Interaction(), FXControlState::Hover);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(a->Interaction(), FXControlState::Press);
    EXPECT_TRUE(a->Focused()) << "a press takes the focus";
    ::SendMessageW(h, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(a->Interaction(), FXControlState::Hover);
    EXPECT_EQ(a->PreviousInteraction(), FXControlState::Press);
    ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(a->Interaction(), FXControlState::None);
    // The release leads back to Hover and not to None, because the pointer is still over the card;
    // None comes only with the leave message.
    EXPECT_EQ(a->States, (std::vector<FXControlState>{FXControlState::Hover, FXControlState::Press,
                                                      FXControlState::Hover, FXControlState::None}));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "click", "leave"}));
}

TEST_F(ControlsInput, RightReleaseOpensThePopupMenuAtTheReleasePoint) {
    HWND h = a->Handle();
    ::SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At(7, 9));
    ::SendMessageW(h, WM_RBUTTONUP, 0, At(7, 9)); // no menu: nothing happens
    PopupProbe menu;
    a->SetPopupMenu(&menu);
    ::SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At(7, 9));
    ::SendMessageW(h, WM_RBUTTONUP, 0, At(7, 9));
    ASSERT_EQ(menu.Shown.size(), 1u);
    // Mouse messages carry client coordinates, but the menu is opened at a screen point, so the
    // expected point is converted.
    POINT expected{7, 9};
    ::ClientToScreen(h, &expected);
    EXPECT_EQ(menu.Shown[0].x, expected.x);
    EXPECT_EQ(menu.Shown[0].y, expected.y);
    // The menu is a local and dies at the end of this test, before TearDown deletes the form, so
    // the card has to let go of it first.
    a->SetPopupMenu(nullptr);
}

TEST_F(ControlsInput, FocusFlagsKeepTheirKeysAndLetTheOthersNavigate) {
    std::vector<WORD> keys;
    a->OnKeyDown = [&](platform::Control*, WORD& key, platform::ShiftState) { keys.push_back(key); };
    // Only left and right are claimed. The other keys in the table go to navigation: OnKeyDown is
    // not called for them and the focus leaves the card.
    a->SetFocusFlags({orva::FXFocusFlag::CatchLeft, orva::FXFocusFlag::CatchRight});
    a->SetFocus();
    ASSERT_TRUE(a->Focused());
    struct Case { WORD key; bool arrives; } cases[] = {
        {VK_LEFT, true}, {VK_RIGHT, true}, {VK_DOWN, false}, {VK_UP, false}, {VK_TAB, false}};
    for (const auto& k : cases) {
        // The case before may have moved the focus away, so each one starts again from this card
        // with an empty key list.
        a->SetFocus();
        keys.clear();
        ::SendMessageW(a->Handle(), WM_KEYDOWN, k.key, 0);
        EXPECT_EQ(!keys.empty(), k.arrives) << "key " << k.key;
        EXPECT_EQ(a->Focused(), k.arrives) << "key " << k.key << " moves the focus unless caught";
    }
}

TEST_F(ControlsInput, TabShowsTheFocusLineAndAClickRemovesIt) {
    b->SetFocus();
    ::SendMessageW(b->Handle(), WM_KEYDOWN, VK_TAB, 0); // wraps around to the first tab stop
    ASSERT_TRUE(a->Focused());
    EXPECT_TRUE(a->HasEnteredTab());
    platform::Bitmap screen(a->Width(), a->Height());
    a->PaintTo(screen.Canvas().Handle());
    // The top byte is masked off so that the theme colour compares with the three colour bytes
    // read from the bitmap.
    const orva::TColor line = orva::ThemeManager->SystemColor->ForeGround() & 0xFFFFFF;
    // The focus line runs along the edge: column 0 at half height shows it, while the centre keeps
    // the fill.
    EXPECT_EQ(screen.PixelColor(0, a->Height() / 2), line);
    EXPECT_EQ(screen.PixelColor(a->Width() / 2, a->Height() / 2), a->Fill);

    ::SendMessageW(a->Handle(), WM_MOUSEMOVE, 0, At(5, 5));
    ::SendMessageW(a->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    ::SendMessageW(a->Handle(), WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_FALSE(a->HasEnteredTab());
    // Painted again into the same bitmap, the edge pixel that held the line must now show the
    // fill.
    a->PaintTo(screen.Canvas().Handle());
    EXPECT_EQ(screen.PixelColor(0, a->Height() / 2), a->Fill);
}

TEST_F(ControlsInput, HitTestFalseLetsTheMouseThrough) {
    POINT p = a->ClientToScreen(POINT{5, 5});
    // WM_NCHITTEST carries screen coordinates, unlike the mouse messages in the other tests.
    // HTTRANSPARENT tells Windows to look for a window of the same thread underneath.
    const LPARAM at = MAKELPARAM(p.x, p.y);
    EXPECT_EQ(::SendMessageW(a->Handle(), WM_NCHITTEST, 0, at), HTCLIENT);
    a->SetHitTest(false);
    EXPECT_EQ(::SendMessageW(a->Handle(), WM_NCHITTEST, 0, at), HTTRANSPARENT);
}

TEST_F(ControlsInput, ChangingEnabledReresolvesTheThemeColours) {
    // A made-up colour: that it is gone after SetEnabled shows the theme colours were resolved
    // anew.
    a->Fill = 0x123456;
    a->SetEnabled(false);
    EXPECT_EQ(a->Fill, orva::ThemeManager->SystemColor->BackGround());
    EXPECT_FALSE(::IsWindowEnabled(a->Handle()));
}

TEST_F(ControlsInput, LeavingAGraphicControlReportsAnEnterAndNoLeave) {
    class Graphic : public orva::FXBufferGraphicControl {
    public:
        using orva::FXBufferGraphicControl::FXBufferGraphicControl;
    };
    auto* g = new Graphic(form);
    // A graphic control has no window of its own, so the messages below go to the form in the
    // form's coordinates. The control covers x 20 to 100 and y 150 to 190: (30, 160) is inside,
    // (300, 250) is outside it and both cards.
    g->SetBounds(20, 150, 80, 40);
    g->SetParent(form);
    int enters = 0, leaves = 0;
    g->OnMouseEnter = [&](platform::Control*) { ++enters; };
    g->OnMouseLeave = [&](platform::Control*) { ++leaves; };
    HWND h = form->Handle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, At(30, 160));
    EXPECT_EQ(g->Interaction(), FXControlState::Hover);
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 160));
    EXPECT_EQ(g->Interaction(), FXControlState::Press);
    ::SendMessageW(h, WM_LBUTTONUP, 0, At(30, 160));
    EXPECT_EQ(g->Interaction(), FXControlState::Hover);
    ::SendMessageW(h, WM_MOUSEMOVE, 0, At(300, 250));
    EXPECT_EQ(g->Interaction(), FXControlState::None);
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(leaves, 0);
}

TEST_F(ControlsInput, ASizeChangeMadeByTheSystemRendersTheBufferAgain) {
    // The card starts at 100x40. The resize below goes straight to Windows and not through
    // SetBounds, so the control learns of it only from the messages the system sends, and the
    // render count must still rise.
    const int renders = a->Renders;
    ::SetWindowPos(a->Handle(), nullptr, 20, 60, 150, 70, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(a->Width(), 150);
    EXPECT_EQ(a->Height(), 70);
    EXPECT_GT(a->Renders, renders) << "the control was not rendered for its new size";
    EXPECT_EQ(a->BufferBitmap().Width(), 150);
    EXPECT_EQ(a->BufferBitmap().Height(), 70);
    RECT window;
    ::GetWindowRect(a->Handle(), &window);
    EXPECT_EQ(window.right - window.left, 150) << "the window keeps the size the system gave it";
}
