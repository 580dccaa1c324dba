// The message dialog: buttons per kind with their captions, order, defaults and results; text
// layout; keyboard; the dimmed parent. Dialogs are shown modally on a display (Xvfb).
#include "UiTestSupport.h"
#include "framework/Dialogs.h"
#include "framework/TextBox.h"
#include <gtest/gtest.h>
#include <functional>

using namespace uitest;
using orva::FXButton;
using orva::FXDialog;
using orva::TColor;
using orva::ThemeManager;
using platform::MsgDlgBtn;

namespace {
// Collects the footer's children that are buttons, in the order the footer lists them, which says
// nothing about left and right. The pointers are meant for use while the dialog is open.
std::vector<FXButton*> ButtonsOf(orva::FXDialogBox& d) {
    std::vector<FXButton*> out;
    for (auto* c : d.Footer()->Controls())
        if (auto* b = dynamic_cast<FXButton*>(c)) out.push_back(b);
    return out;
}

// Finds a button by its exact caption, so "Ok" matches and "OK" does not; gives nullptr when the
// dialog has no such button.
FXButton* Captioned(orva::FXDialogBox& d, const std::wstring& caption) {
    for (auto* b : ButtonsOf(d))
        if (b->Text() == caption) return b;
    return nullptr;
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The theme is pinned before the parent is built, so the colours do not depend on the
        // system's setting. ThemeManager is shared between tests, which is why TearDown sets it
        // back to Auto.
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
        parent = new orva::FXForm(nullptr);
        parent->SetBounds(100, 100, 500, 400);
        parent->Show();
        ASSERT_TRUE(parent->WindowHandle()) << "no display for windows";
        Pump();
    }
    void TearDown() override {
        delete parent;
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::Auto);
    }
    // Runs the dialog; `act` looks at it once it is built and posts what the user does.
    int Run(FXDialog& d, const std::function<void(orva::FXDialogBox&)>& act) {
        // Execute does not return before the dialog is closed, so the test has to do its work in
        // this callback and end it by posting an answer. Input is posted and not sent: a posted
        // message waits in the queue for the dialog's message loop, while a sent one would be
        // handled inside the callback.
        d.OnShowing = [act](orva::FXDialogBox& shown) { act(shown); };
        return d.Execute();
    }
    static void PostKey(platform::WinControl* target, WORD key) {
        ::PostMessageW(target->WindowHandle(), WM_KEYDOWN, key, 0);
    }
    // Posts move, press and release at one point. They are handled in this order, so the button is
    // hovered before it is pressed, as with a real mouse.
    static void PostClick(FXButton* b) {
        HWND h = b->WindowHandle();
        ::PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    platform::Application app;
    orva::FXForm* parent = nullptr;
};
} // namespace

TEST(DialogButtons, KindsCarryTheirCaptionsAndModalResults) {
    struct Row { MsgDlgBtn kind; const wchar_t* caption; int result; };
    // The results are spelled out as numbers, so a change in the constants is noticed. 1 to 9 are
    // the values Windows gives its own message box buttons; the three "all" kinds follow at 12 to
    // 14.
    for (Row r : {Row{MsgDlgBtn::Yes, L"Yes", 6}, Row{MsgDlgBtn::No, L"No", 7}, Row{MsgDlgBtn::OK, L"Ok", 1},
                  Row{MsgDlgBtn::Cancel, L"Cancel", 2}, Row{MsgDlgBtn::Abort, L"Abort", 3}, Row{MsgDlgBtn::Retry, L"Retry", 4},
                  Row{MsgDlgBtn::Ignore, L"Ignore", 5}, Row{MsgDlgBtn::All, L"All", 12},
                  Row{MsgDlgBtn::NoToAll, L"No to All", 13}, Row{MsgDlgBtn::YesToAll, L"Yes to All", 14},
                  Row{MsgDlgBtn::Help, L"Help", 9}, Row{MsgDlgBtn::Close, L"Close", 8}}) {
        EXPECT_STREQ(orva::ButtonCaption(r.kind), r.caption);
        EXPECT_EQ(platform::ModalResultOf(r.kind), r.result) << r.caption;
    }
    // A dialog that was never shown, to check the defaults a caller gets without setting anything.
    FXDialog d;
    EXPECT_EQ(d.Buttons(), (platform::MsgDlgButtons{MsgDlgBtn::OK}));
    EXPECT_EQ(d.Kind(), orva::FXMessageType::Information);
    EXPECT_FALSE(d.ScreenCenter());
}

TEST_F(Dialogs, AnOkDialogHasOneAccentOkButtonAndReturnAnswersOne) {
    FXDialog d(parent);
    d.SetTitle(L"Error");
    d.SetText(L"The provided instalation path is invalid!");
    bool dimmed = false;
    const int result = Run(d, [&](orva::FXDialogBox& shown) {
        // Read while the dialog is open, because the dimming has ended by the time Execute
        // returns.
        dimmed = parent->SmokeEffect();
        auto buttons = ButtonsOf(shown);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0]->Text(), L"Ok");
        EXPECT_EQ(buttons[0]->ButtonKind(), orva::FXButtonKind::Accent);
        EXPECT_TRUE(buttons[0]->Default());
        PostKey(buttons[0], VK_RETURN);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(dimmed) << "the parent is dimmed while the dialog shows";
    EXPECT_FALSE(parent->SmokeEffect());
}

TEST_F(Dialogs, YesSitsRightmostAndAccentedAndNoAnswersSeven) {
    FXDialog d(parent);
    d.SetTitle(L"Are you sure?");
    d.SetText(L"Are you sure you want to delete all the temporary files");
    d.SetButtons({MsgDlgBtn::Yes, MsgDlgBtn::No});
    const int result = Run(d, [&](orva::FXDialogBox& shown) {
        FXButton* yes = Captioned(shown, L"Yes");
        FXButton* no = Captioned(shown, L"No");
        ASSERT_TRUE(yes && no);
        // Positions are compared, not list order: Yes comes first in the set, yet must stand to
        // the right of No.
        EXPECT_GT(yes->Left(), no->Left());
        EXPECT_EQ(yes->ButtonKind(), orva::FXButtonKind::Accent);
        EXPECT_NE(no->ButtonKind(), orva::FXButtonKind::Accent);
        EXPECT_EQ(yes->Height(), no->Height());
        PostKey(yes, VK_ESCAPE); // no Cancel button: Escape does nothing
        // Both inputs wait in the queue with Escape in front. Had Escape closed the dialog, the
        // click would come too late and the result would not be 7.
        PostClick(no);
    });
    EXPECT_EQ(result, 7);
}

TEST_F(Dialogs, EscapeAnswersCancelAndAnEmptySetGivesAnEmptyFooter) {
    FXDialog d(parent);
    d.SetText(L"Retry?");
    d.SetButtons({MsgDlgBtn::OK, MsgDlgBtn::Cancel, MsgDlgBtn::Retry});
    int seen = 0;
    EXPECT_EQ(Run(d, [&](orva::FXDialogBox& shown) {
                  seen = static_cast<int>(ButtonsOf(shown).size());
                  EXPECT_TRUE(Captioned(shown, L"Cancel")->Cancel());
                  // The key goes to the Ok button on purpose: the answer 2 shows that Escape is
                  // passed on to the button marked Cancel, not to the one that received it.
                  PostKey(Captioned(shown, L"Ok"), VK_ESCAPE);
              }),
              2);
    EXPECT_EQ(seen, 3);

    FXDialog empty(parent);
    empty.SetText(L"Nothing to press");
    // Without buttons there is nothing to press, so the callback closes the dialog's form with
    // WM_CLOSE and the result is not looked at.
    empty.SetButtons({});
    Run(empty, [&](orva::FXDialogBox& shown) {
        EXPECT_TRUE(shown.Footer()->Visible());
        EXPECT_TRUE(ButtonsOf(shown).empty());
        ::PostMessageW(shown.DialogForm()->WindowHandle(), WM_CLOSE, 0, 0);
    });
}

TEST_F(Dialogs, LongTextWrapsAtSixtyFiveCharactersAndAnEmptyTitleMovesTheTextUp) {
    FXDialog d(parent);
    d.SetTitle(L"Help");
    // "word " and the first run make 45 characters; with a space and the next run it would be 86,
    // over the limit of 65. Two runs alone need 81, so each run lands on a line of its own.
    d.SetText(std::wstring(L"word ") + std::wstring(40, L'a') + L" " + std::wstring(40, L'b') + L" " + std::wstring(40, L'c'));
    Run(d, [&](orva::FXDialogBox& shown) {
        auto* prompt = shown.TextPrompt();
        // The title is a single line here and gives the measure for the height of one line.
        const int lineHeight = shown.TitlePrompt()->Height();
        EXPECT_GT(prompt->Height(), lineHeight) << "more than one line";
        EXPECT_GT(prompt->Top(), shown.TitlePrompt()->Top());
        ::PostMessageW(shown.DialogForm()->WindowHandle(), WM_CLOSE, 0, 0);
    });

    FXDialog untitled(parent);
    untitled.SetText(L"Short");
    Run(untitled, [&](orva::FXDialogBox& shown) {
        // The title label exists even without a title, and its top is the place the text moves up
        // to.
        EXPECT_EQ(shown.TextPrompt()->Top(), shown.TitlePrompt()->Top());
        EXPECT_GE(shown.DialogForm()->Width(), 300) << "at least 300 wide";
        ::PostMessageW(shown.DialogForm()->WindowHandle(), WM_CLOSE, 0, 0);
    });
}

TEST_F(Dialogs, ADarkFormGivesWhiteTitleAndText) {
    // Replaces the light theme from SetUp before the dialog is made, so it is built dark from the
    // start.
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    FXDialog d(parent);
    d.SetTitle(L"Dark");
    d.SetText(L"White letters");
    Run(d, [&](orva::FXDialogBox& shown) { ::PostMessageW(shown.DialogForm()->WindowHandle(), WM_CLOSE, 0, 0); });
    // The fonts are reached through the FXDialog and not the shown box, so the colours chosen for
    // the dark form can still be read after Execute.
    EXPECT_EQ(d.TextFont().Color(), 0xFFFFFF);
    EXPECT_EQ(d.TitleFont().Color(), 0xFFFFFF);
}

TEST_F(Dialogs, TheFooterFollowsAThemeChangeWhileTheDialogIsOpen) {
    FXDialog d(parent);
    d.SetTitle(L"Theme");
    d.SetText(L"The footer is a shade darker than the form");
    TColor lightFooter = 0, darkFooter = 0, darkButton = 0;
    Run(d, [&](orva::FXDialogBox& shown) {
        lightFooter = dynamic_cast<orva::FXControl*>(shown.Footer())->Background();
        // The theme changes in the middle of the callback and the colours are read right after it,
        // so the change has to reach the footer and its buttons at once, without waiting for a
        // message.
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
        darkFooter = dynamic_cast<orva::FXControl*>(shown.Footer())->Background();
        darkButton = ButtonsOf(shown).front()->Background();
        ::PostMessageW(shown.DialogForm()->WindowHandle(), WM_CLOSE, 0, 0);
    });
    // Each channel drops by 10: 0xF3 is 243, which gives 233 or 0xE9; in the dark theme 0x20 is
    // 32, which gives 22 or 0x16.
    EXPECT_EQ(lightFooter, 0x00E9E9E9) << "the light background darkened by 10";
    EXPECT_EQ(darkFooter, 0x00161616) << "the dark background darkened by 10";
    EXPECT_EQ(darkButton, darkFooter) << "its buttons blend to the new tone";
}

// The programs' first messages come before any window of theirs exists.
TEST(DialogsAlone, ADialogWithNoOtherFormStaysUntilAnswered) {
    // No fixture is used, since its SetUp would open a form. The application is made here, and the
    // dialog gets no parent.
    platform::Application app;
    FXDialog d;
    d.SetTitle(L"Error");
    d.SetText(L"The uninstaller cannot start as there is no install report file avalabile");
    d.SetButtons({MsgDlgBtn::Yes, MsgDlgBtn::No});
    d.OnShowing = [](orva::FXDialogBox& shown) {
        FXButton* no = Captioned(shown, L"No");
        ASSERT_NE(no, nullptr);
        // The click is written out because PostClick belongs to the fixture, which this test does
        // without.
        HWND h = no->WindowHandle();
        ::PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    // The 7 comes from the click on No, so the dialog's loop kept running until that message
    // although no other form was open.
    EXPECT_EQ(d.Execute(), 7);
}
