// The radio button: group exclusivity per parent, events, drawing (rendered buffers, no display),
// and input by real messages: clicks, Space and the arrow keys within a group (display needed).
#include "UiTestSupport.h"
#include "framework/Forms.h"
#include "framework/RadioButton.h"
#include <gtest/gtest.h>

using namespace uitest;
using orva::FXRadioButton;
using orva::TColor;

namespace {
// The owner is the parent's form if it has one, otherwise the parent itself. The group does not
// depend on that: it follows from SetParent.
FXRadioButton* AddRadio(platform::WinControl& parent, int top, std::vector<std::string>* log = nullptr,
                        const std::string& name = "") {
    auto* r = new FXRadioButton(parent.ParentForm() ? static_cast<platform::Component*>(parent.ParentForm()) : &parent);
    r->SetBounds(10, top, 200, 30);
    r->SetParent(&parent);
    // The name is captured by value because the handler outlives this call. The log is only
    // pointed to, so it has to live as long as the button can still be checked.
    if (log) r->OnCheck = [log, name](platform::Control*) { log->push_back(name); };
    r->UpdateTheme(false);
    return r;
}

} // namespace

TEST(RadioButtonGroup, CheckingOneUnchecksItsSiblingsAndReportsOnlyItself) {
    BareForm form;
    std::vector<std::string> log;
    auto* agree = AddRadio(form, 0, &log, "agree");
    auto* disagree = AddRadio(form, 40, &log, "disagree");
    agree->SetTag(1);
    disagree->SetTag(2);
    EXPECT_EQ(agree->GetCheckedTag(), 1) << "none checked: the own tag";
    // Checked first so that checking the other button has something to uncheck. The log then holds
    // two names, not three, because the implied unchecking is silent.
    disagree->SetChecked(true);
    agree->SetChecked(true);
    EXPECT_TRUE(agree->Checked());
    EXPECT_FALSE(disagree->Checked());
    EXPECT_EQ(log, (std::vector<std::string>{"disagree", "agree"}));
    // Asked of the unchecked button, the answer is the tag of the checked one, so any member can
    // speak for its group.
    EXPECT_EQ(disagree->GetCheckedTag(), 1);
    agree->SetChecked(false);
    EXPECT_EQ(log.size(), 2u) << "unchecking raises nothing";
}

TEST(RadioButtonGroup, ButtonsOnDifferentParentsAreSeparateGroups) {
    BareForm form;
    auto* panel = new Card(&form);
    panel->SetBounds(0, 100, 200, 100);
    panel->SetParent(&form);
    auto* outside = AddRadio(form, 0);
    auto* inside = AddRadio(*panel, 0);
    outside->SetChecked(true);
    // If the group spanned the whole form, this would uncheck the button outside the panel.
    inside->SetChecked(true);
    EXPECT_TRUE(outside->Checked());
    EXPECT_TRUE(inside->Checked());
}

TEST(RadioButtonDrawing, ACheckedButtonShowsTheAccentDiscAndADisabledOneAGreyDisc) {
    BareForm form;
    auto* r = AddRadio(form, 0);
    const RECT icon = r->IconRectangle();
    const TColor accent = r->IconColors().None();
    EXPECT_LT(CountNear(r->BufferBitmap(), icon, accent, 12), 10) << "unchecked: a ring in the foreground colour";
    r->SetChecked(true);
    EXPECT_GT(CountNear(r->BufferBitmap(), icon, accent, 12), 40);
    const TColor text = r->DrawColors().ForeGround();
    r->SetEnabled(false);
    EXPECT_EQ(CountNear(r->BufferBitmap(), icon, accent, 12), 0);
    EXPECT_GT(CountNear(r->BufferBitmap(), icon, 0x808080, 12), 40) << "the disc turns grey";
    EXPECT_EQ(r->DrawColors().ForeGround(), text) << "the text keeps its colour";
}

// ---------------------------------------------------------------------------------------------

namespace {
// Three buttons on one real form make one group, added from top to bottom so that the arrow keys
// have a known order. Messages are sent, not posted, so their effect can be checked as soon as the
// call returns.
class RadioInput : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(60, 60, 420, 260);
        first = AddRadio(*form, 40, &log, "first");
        second = AddRadio(*form, 80, &log, "second");
        third = AddRadio(*form, 120, &log, "third");
        form->Show();
        // A fatal failure in SetUp keeps the test body from running, but TearDown still deletes
        // the form.
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
    }
    void TearDown() override { delete form; }
    // Plays a whole click: the pointer arrives, presses and releases at (60, 15), which is halfway
    // down the 30 pixel high button and in its own client coordinates.
    void Click(FXRadioButton* r) {
        HWND h = r->Handle();
        ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(60, 15));
        ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 15));
        ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(60, 15));
    }
    // The form is deleted in TearDown, before the members go, so the application outlives it.
    platform::Application app;
    orva::FXForm* form = nullptr;
    FXRadioButton *first = nullptr, *second = nullptr, *third = nullptr;
    std::vector<std::string> log;
};
} // namespace

TEST_F(RadioInput, AClickChecksAndAClickOnACheckedButtonChangesNothing) {
    int clicks = 0;
    second->OnClick = [&](platform::Control*) { ++clicks; };
    Click(second);
    Click(second);
    EXPECT_TRUE(second->Checked());
    // One entry for two clicks: the check event reports a change, while OnClick reports the click
    // itself.
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    EXPECT_EQ(clicks, 2) << "OnClick still comes";
}

TEST_F(RadioInput, SpaceChecksTheFocusedButton) {
    // The character is sent straight to the button's window, without a key press before it.
    third->SetFocus();
    ::SendMessageW(third->Handle(), WM_CHAR, L' ', 0);
    EXPECT_TRUE(third->Checked());
}

TEST_F(RadioInput, ArrowKeysMoveTheCheckAndTheFocusWithinTheGroup) {
    // Each key below goes to the button that should hold the focus by then: Down leads from first
    // to second, Up back to first, and Left from first around to third.
    first->SetFocus();
    first->SetChecked(true);
    ::SendMessageW(first->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_TRUE(second->Focused());
    EXPECT_TRUE(second->Checked());
    EXPECT_FALSE(first->Checked());
    ::SendMessageW(second->Handle(), WM_KEYDOWN, VK_UP, 1);
    ::SendMessageW(first->Handle(), WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_TRUE(third->Focused()) << "the group wraps around";
    EXPECT_TRUE(third->Checked());
    ::SendMessageW(third->Handle(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_FALSE(third->Focused()) << "Tab still leaves the button";
}
