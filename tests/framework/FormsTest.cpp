// The framework form: theme application and its fade, the smoke sheet, full screen, broadcasts.
// Forms are shown, so a display is needed (Xvfb under Wine).
#include "UiTestSupport.h"
#include "framework/Forms.h"
#include "framework/ToolTip.h"
#include "platform/GraphicControl.h"
#include "platform/Hints.h"
#include "base/Thread.h"
#include "platform/Timer.h"
#include "base/UniqueHandle.h"
#include <gtest/gtest.h>
#include <thread>

using namespace uitest;
using orva::FXThemeType;
using orva::TColor;
using orva::ThemeManager;

namespace {
// Logs every colour the form takes.
class LoggingForm : public orva::FXForm {
public:
    // The null owner means no one else frees the form; the fixture does that by hand in TearDown.
    LoggingForm() : orva::FXForm(nullptr) {}
    std::vector<TColor> Colors;
    // Outlives the form: what reaches a form after its end shows here.
    std::vector<TColor>* Outside = nullptr;
    void SetColor(int c) override {
        // The comparison has to come before the base call, which makes Color() equal to c. A
        // repeated colour is left out, so the size of Colors counts real changes and the fade test
        // can ask for an exact number.
        if (c != Color()) Colors.push_back(c);
        // Unlike Colors, this log also takes repeats, so even a call that changes nothing leaves a
        // trace.
        if (Outside) Outside->push_back(c);
        orva::FXForm::SetColor(c);
    }
};

// Another thread's call that waits for the main thread: whoever waits for a thread on the main
// thread serves it, so a main thread that waits shows by having run it.
class WaitingCall : public base::Thread {
public:
    // The thread runs Execute of this class and writes to Ran, so it must have ended before the
    // object goes. The wait is no deadlock on the main thread, because waiting there serves the
    // pending Synchronize.
    ~WaitingCall() override { WaitFor(); }
    bool Ran = false;
protected:
    // Synchronize returns once the main thread has run the lambda. Ran is thus written and read on
    // the main thread alone and needs no lock.
    void Execute() override { Synchronize([this] { Ran = true; }); }
};

// Records the form broadcasts it receives.
class Listener : public platform::GraphicControl {
public:
    using platform::GraphicControl::GraphicControl;
    std::vector<std::pair<UINT, LPARAM>> Received;
protected:
    // Nothing is handed to the base class, so the listener answers every message with 0 and does
    // no work of its own.
    LRESULT WndProc(UINT msg, WPARAM, LPARAM lp) override {
        if (msg == orva::FM_FORMMOVED || msg == orva::FM_FORMRESIZED) Received.emplace_back(msg, lp);
        return 0;
    }
};

// The form is a raw pointer that the fixture owns. The application is a member, so it exists
// before SetUp creates the form and goes only after TearDown has deleted it.
class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the form is created, so the form starts light whatever the system's own
        // setting is.
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
        form = new LoggingForm;
        form->SetBounds(60, 60, 360, 240);
        // Attached after construction, so changes holds only what the form reports from here on.
        form->OnThemeChange = [this](platform::Control*, FXThemeType kind, bool dark, TColor) {
            changes.emplace_back(kind, dark);
        };
    }
    void TearDown() override {
        // The form goes before the theme is switched back, so these switches cannot start a change
        // on it. A test that has freed the form itself sets the pointer to null, which makes this
        // delete do nothing.
        delete form;
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
        ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::Auto);
    }
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // it in ASSERT_NO_FATAL_FAILURE, or they would go on with a form that has no window.
    void ShowForm() {
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
    }

    platform::Application app;
    LoggingForm* form = nullptr;
    std::vector<std::pair<FXThemeType, bool>> changes;
};
} // namespace

TEST_F(Forms, AHiddenFormTakesTheNewColoursAtOnce) {
    const TColor light = ThemeManager->SystemColor->BackGround();
    EXPECT_EQ(form->Color(), light);
    // Drops the colours logged so far, so the list below holds only what the switch to dark
    // causes.
    form->Colors.clear();
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    const TColor dark = ThemeManager->SystemColor->BackGround();
    EXPECT_EQ(form->Color(), dark);
    EXPECT_EQ(form->Colors, (std::vector<TColor>{dark})) << "no fade before the form is shown";
    // back() on an empty vector is undefined, so this check has to be fatal.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_pair(FXThemeType::AppTheme, true));
    EXPECT_EQ(form->Font().Color(), ThemeManager->SystemColor->ForeGround());
}

TEST_F(Forms, AnUpdateWithoutAColourChangeReportsRedraw) {
    changes.clear();
    // The mode has not changed since SetUp, so the resolved colours are the same and the form
    // reports Redraw instead of AppTheme.
    form->UpdateTheme(true);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, FXThemeType::Redraw);
}

TEST_F(Forms, CustomColoursReplaceTheThemes) {
    // Only the dark background is set, so the custom colour can show only after the switch to
    // ForceDark below.
    form->CustomColors().SetDarkBackGround(0x00336699);
    form->CustomColors().SetEnabled(true);
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    EXPECT_EQ(form->Color(), 0x00336699);
    EXPECT_EQ(form->Background(), 0x00336699);
}

TEST_F(Forms, AVisibleFormFadesInSixStepsAndEndsOnTheNewColour) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    const TColor from = form->Color();
    form->Colors.clear();
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    const TColor to = ThemeManager->SystemColor->BackGround();
    // The fade runs on its own thread and hands its steps to the main thread, so the colour moves
    // only while messages are pumped. The extra Pump afterwards lets a surplus step arrive and
    // spoil the count.
    ASSERT_TRUE(PumpUntil([&] { return form->Color() == to; }));
    Pump();
    ASSERT_EQ(form->Colors.size(), 7u) << "six mixed steps, then the new colour exactly";
    EXPECT_EQ(form->Colors.back(), to);
    // These are the bounds for the mixed steps: first is the lightest red allowed, last the
    // darkest. With a proportional mix, a red of 240 fading to 32 would start near 220, reach
    // about 138 at the sixth step and then jump to 32.
    const int first = Red(orva::MixColors(from, to, 25)), last = Red(orva::MixColors(from, to, 125));
    int previous = Red(from);
    // The last entry is the exact target, darker than the lower bound, so the loop stops one short
    // of it. Writing i + 1 < size() instead of i < size() - 1 also avoids wrapping round on an
    // empty list.
    for (size_t i = 0; i + 1 < form->Colors.size(); ++i) {
        int red = Red(form->Colors[i]);
        EXPECT_LT(red, previous) << "step " << i << " moves towards the dark colour";
        EXPECT_LE(red, first);
        EXPECT_GE(red, last) << "the fade runs from 25 to 125 of 255 before the last jump";
        previous = red;
    }
    EXPECT_EQ(form->CustomTitleBar().BackgroundColor, to) << "the title bar ends in the new colour too";
}

TEST_F(Forms, ShowingSetsUpTheCustomTitleBarInTheFormsColours) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    EXPECT_TRUE(form->TitlebarInitialized());
    auto& bar = form->CustomTitleBar();
    EXPECT_TRUE(bar.Enabled());
    // Fatal, because the next check reads the height through this pointer.
    ASSERT_NE(bar.Control(), nullptr);
    EXPECT_EQ(form->GetTitlebarHeight(), bar.Control()->Height());
    // Light theme: a light background (average >= 100) darkens pressed buttons by 30; a dark
    // foreground (average < 100) lightens the faded foreground by 30 and the hover by 15.
    const TColor bg = form->Color(), fg = form->DrawColors().ForeGround();
    EXPECT_EQ(bar.BackgroundColor, bg);
    // The expected values come from the same helper the offsets are named for, so these lines pin
    // which offset belongs to which colour, not how the helper treats a channel that would leave 0
    // to 255.
    EXPECT_EQ(bar.ButtonPressedBackgroundColor, orva::AdjustColorChannels(bg, -30));
    EXPECT_EQ(bar.ButtonHoverBackgroundColor, orva::AdjustColorChannels(bg, 15));
    EXPECT_EQ(bar.ButtonHoverForegroundColor, orva::AdjustColorChannels(fg, 15));
    EXPECT_EQ(bar.InactiveForegroundColor, orva::AdjustColorChannels(fg, 30));
    EXPECT_EQ(bar.ButtonPressedForegroundColor, orva::AdjustColorChannels(fg, 30));
}

TEST_F(Forms, MicaDrawsTheWindowWithAlpha251) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    BYTE alpha = 0;
    DWORD flags = 0;
    // The call fails on a window that has no layered attributes, so its success already shows that
    // the form is layered. The colour key is not wanted, and null is allowed for it.
    ASSERT_TRUE(::GetLayeredWindowAttributes(form->WindowHandle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 251);
    form->SetMicaEffect(false);
    // Turning the effect off has to remove the layered style itself; raising the alpha to 255
    // would not pass.
    EXPECT_FALSE(::GetWindowLongW(form->WindowHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(Forms, SmokeBlocksResizingAndClosingThenFadesOut) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    platform::Form* sheet = form->SmokeSheet();
    form->SetSmokeEffect(true);
    EXPECT_TRUE(sheet->Visible());
    EXPECT_EQ(sheet->AlphaBlendValue(), 150);
    EXPECT_EQ(sheet->BoundsRect(), form->ClientRect()) << "the sheet covers the client area";
    // Zeroed, so a size found below must have been written by the form while it handled the
    // message.
    MINMAXINFO info{};
    ::SendMessageW(form->WindowHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Equal minimum and maximum track sizes leave the user no room to drag: a form 360 wide may be
    // no less and no more than 360.
    EXPECT_EQ(info.ptMinTrackSize.x, form->Width());
    EXPECT_EQ(info.ptMaxTrackSize.x, form->Width());
    EXPECT_EQ(info.ptMinTrackSize.y, form->Height());
    EXPECT_EQ(info.ptMaxTrackSize.y, form->Height());
    ::SendMessageW(sheet->WindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(sheet->Visible()) << "closing the sheet is refused while the smoke is on";

    form->SetSmokeEffect(false);
    // The sheet is hidden at the end of a fade, not by the call itself, so messages must be pumped
    // until then.
    ASSERT_TRUE(PumpUntil([&] { return !sheet->Visible(); }));
    EXPECT_EQ(sheet->AlphaBlendValue(), 0);
    // A marker value: a form that still locked its size would overwrite it with its own width.
    info.ptMaxTrackSize = POINT{9999, 9999};
    ::SendMessageW(form->WindowHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 9999) << "resizing is free again";
}

TEST_F(Forms, SmokeTurnedOnDuringItsFadeStopsTheFade) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    form->SetSmokeEffect(true);
    form->SetSmokeEffect(false);
    // The test pumps no messages between these calls, so the fade out is still under way when the
    // smoke is wanted again.
    form->SetSmokeEffect(true);
    // Gives a step left over from the stopped fade the chance to arrive; it would lower the alpha
    // below 150 or hide the sheet.
    Pump();
    EXPECT_TRUE(form->SmokeSheet()->Visible());
    EXPECT_EQ(form->SmokeSheet()->AlphaBlendValue(), 150);
}

TEST_F(Forms, FullScreenRoundTripRestoresBoundsAndBorder) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    // Taken after showing, so it holds the bounds the form really has on the screen when full
    // screen begins.
    const RECT before = form->BoundsRect();
    form->SetFullScreen(true);
    EXPECT_EQ(form->BorderStyle(), platform::BorderStyle::None);
    EXPECT_FALSE(form->CustomTitleBar().Enabled());
    EXPECT_EQ(form->BoundsRect(), form->MonitorBounds());
    form->SetFullScreen(false);
    EXPECT_EQ(form->BorderStyle(), platform::BorderStyle::Sizeable);
    EXPECT_TRUE(form->CustomTitleBar().Enabled());
    EXPECT_EQ(form->BoundsRect(), before);
}

TEST_F(Forms, MovingAndResizingReachTheControlsWithTheForm) {
    auto* panel = new platform::WinControl(form);
    panel->SetParent(form);
    auto* listener = new Listener(form);
    listener->SetParent(panel); // two levels down
    int moves = 0;
    // Adds 1 only when the sender is the form itself. The handler is in place before the form is
    // shown, so the count of 1 below also says that showing raised no OnMove.
    form->OnMove = [&](platform::Control* sender) { moves += sender == form; };
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    // Showing the form may broadcast too; only the two changes below are to be counted.
    listener->Received.clear();
    form->SetLeft(form->Left() + 15);
    EXPECT_EQ(moves, 1);
    form->SetWidth(form->Width() + 20);
    // One broadcast for the move and one for the resize, in that order. The check is fatal because
    // the entries are read by index next.
    ASSERT_EQ(listener->Received.size(), 2u);
    EXPECT_EQ(listener->Received[0], std::make_pair(orva::FM_FORMMOVED, reinterpret_cast<LPARAM>(form)));
    EXPECT_EQ(listener->Received[1].first, orva::FM_FORMRESIZED);
}

TEST_F(Forms, ModalShowingEndsWithTheModalResult) {
    platform::Timer answer(20);
    // ShowModal does not return until a modal result is set, so the answer has to come from inside
    // its message loop. The timer is started beforehand for that; without it the test would hang.
    answer.OnTimer = [&] { form->SetModalResult(platform::mrOk); };
    EXPECT_EQ(form->ShowModal(), platform::mrOk);
    EXPECT_FALSE(form->Visible());
}

// A sheet opened from a button's click: the button's window still holds the mouse and would
// take every press meant for the sheet.
TEST_F(Forms, ModalShowingTakesTheMouseFromTheControlThatOpenedIt) {
    // A control's window inside another window: disabling the outer window leaves it the mouse.
    base::UniqueWindow owner(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                                   nullptr, ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(owner);
    // Declared after its parent window, so it is destroyed first, while the parent still exists.
    base::UniqueWindow clicked(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                                     owner.get(), nullptr, ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(clicked);
    ::SetCapture(clicked.get());
    // The test means something only if the mouse is really held before the form opens.
    ASSERT_EQ(::GetCapture(), clicked.get());
    // Starts as the failing value, so the last check also fails if the timer never gets to run.
    HWND heldDuringModal = clicked.get();
    platform::Timer answer(20);
    answer.OnTimer = [&] {
        // Read before the result is set, while the form is still modal; the capture after closing
        // would prove nothing.
        heldDuringModal = ::GetCapture();
        form->SetModalResult(platform::mrOk);
    };
    EXPECT_EQ(form->ShowModal(), platform::mrOk);
    EXPECT_NE(heldDuringModal, clicked.get()) << "the opening control kept the mouse while the form was modal";
}

TEST_F(Forms, TheThemeUpdateInstallsTheMatchingTooltip) {
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    // The fixture's form handles the theme change and installs the tooltip class. It is hidden
    // here, so it changes at once and nothing needs pumping before the hint window is made.
    auto dark = platform::CreateHintWindow();
    EXPECT_NE(dynamic_cast<orva::FXDarkTooltip*>(dark.get()), nullptr);
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
    auto light = platform::CreateHintWindow();
    EXPECT_NE(dynamic_cast<orva::FXLightTooltip*>(light.get()), nullptr);
}

TEST_F(Forms, TheColorizationMessageUpdatesTheTheme) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    changes.clear();
    ::SendMessageW(form->WindowHandle(), 0x0320 /* colourisation changed */, 0, 0);
    // One message gives exactly one report, although the colours themselves are unchanged.
    EXPECT_EQ(changes.size(), 1u);
}

namespace {
// Windows under the form that still carry the given object as their window data.
int WindowsOf(HWND root, const void* object) {
    // The callback takes no captures, since it is passed as a plain function pointer; what it
    // looks for and its count travel through the one LPARAM.
    struct Search {
        const void* object;
        int found;
    } search{object, 0};
    ::EnumChildWindows(
        root,
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            // The object's address is only compared, never followed, so a deleted object may be
            // asked for. It must be the WinControl pointer, as a derived class's pointer could
            // differ in value.
            if (reinterpret_cast<const void*>(::GetWindowLongPtrW(h, GWLP_USERDATA)) == s->object) ++s->found;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
} // namespace

TEST_F(Forms, DeletingTheFocusedControlOrAContainerOfItLeavesNothingBehind) {
    // Levels of plain panels between the form and the focused control; the deleted one is the
    // outermost (or the control itself at 0).
    for (int levels : {0, 1, 2}) {
        SCOPED_TRACE(levels);
        platform::WinControl* parent = form;
        std::vector<platform::WinControl*> panels;
        for (int i = 0; i < levels; ++i) {
            // The form owns each panel while the parent moves inwards, so at two levels the chain
            // is form, panels[0], panels[1], card. Deleting the outermost must take down what it
            // contains, not what it owns.
            auto* panel = new platform::WinControl(form);
            panel->SetBounds(5, 35, 300, 150);
            panel->SetParent(parent);
            panels.push_back(panel);
            parent = panel;
        }
        auto* card = new Card(form);
        card->SetBounds(10, 10, 50, 30);
        card->SetParent(parent);
        ASSERT_NO_FATAL_FAILURE(ShowForm());
        card->SetFocus();
        ASSERT_EQ(form->ActiveControl(), card);
        // Kept as a WinControl pointer for both the delete and the later search by address, where
        // the card no longer exists.
        platform::WinControl* cardControl = card;
        // At level 0 panels is empty; the conditional evaluates only the branch it picks, so
        // panels[0] is not touched then.
        delete (levels == 0 ? cardControl : panels[0]);
        EXPECT_EQ(form->ActiveControl(), nullptr);
        // Focus coming back to the form must not reach (or re-create) anything deleted.
        ::SendMessageW(form->WindowHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
        ::SetFocus(form->WindowHandle());
        Pump();
        EXPECT_EQ(form->ActiveControl(), nullptr);
        for (const void* gone : std::vector<const void*>(panels.begin(), panels.end()))
            EXPECT_EQ(WindowsOf(form->WindowHandle(), gone), 0) << "a window of a deleted panel lives on";
        EXPECT_EQ(WindowsOf(form->WindowHandle(), cardControl), 0) << "a window of the deleted control lives on";
    }
}

TEST_F(Forms, AThemeChangeDuringAFadeNeitherWaitsForItNorLetsItFinish) {
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    auto& calls = app.Calls();
    // The counts of pending calls below must belong to the dark fade, so the fade that showing
    // starts has to be over first.
    ASSERT_TRUE(PumpUntil([&] { return calls.RunningThreads() == 0; })) << "the fade of showing";
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    // The fade's first value is now waiting for the main thread, and so is another call.
    while (calls.PendingCalls() < 1) std::this_thread::yield();
    WaitingCall other;
    other.Start();
    while (calls.PendingCalls() < 2) std::this_thread::yield();
    // No step of the dark fade has run yet, since the main thread has not pumped. From here the
    // log holds only what arrives after the second change.
    form->Colors.clear();
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceLight);
    // Had the theme change joined the fade's thread, that wait would have served the pending calls
    // and set Ran.
    EXPECT_FALSE(other.Ran) << "the theme change waited for the running fade";
    const TColor light = ThemeManager->SystemColor->BackGround();
    // Pumping until no thread is left lets a late step of the dark fade arrive before the colours
    // are checked.
    ASSERT_TRUE(PumpUntil([&] { return calls.RunningThreads() == 0; }));
    EXPECT_EQ(form->Color(), light);
    // Colors omits repeats, so it may well be empty: the form never left its light colour.
    for (TColor c : form->Colors) EXPECT_EQ(c, light) << "a step of the replaced dark fade arrived";
}

TEST_F(Forms, AFormFreedDuringItsFadeIsNeverReachedByIt) {
    // Declared in the test, so it is still there to be written to when the form is gone.
    std::vector<TColor> afterwards;
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    auto& calls = app.Calls();
    ASSERT_TRUE(PumpUntil([&] { return calls.RunningThreads() == 0; })) << "the fade of showing";
    ThemeManager->SetDarkThemeMode(orva::FXDarkSetting::ForceDark);
    while (calls.PendingCalls() < 1) std::this_thread::yield();
    form->Outside = &afterwards;
    delete form;
    // TearDown deletes this pointer again, which is harmless only when it is null.
    form = nullptr;
    // Colours set while the form was being destroyed are allowed; only calls after its end count.
    afterwards.clear();
    ASSERT_TRUE(PumpUntil([&] { return calls.RunningThreads() == 0; }));
    EXPECT_TRUE(afterwards.empty()) << "the fade reached the freed form";
}

TEST_F(Forms, TabInsideTheSmokeSheetKeepsTheFocusInTheSheet) {
    // A control that can take the focus, so a Tab that escaped the sheet would have somewhere to
    // go.
    auto* under = new Card(form);
    under->SetBounds(10, 40, 50, 30);
    under->SetParent(form);
    ASSERT_NO_FATAL_FAILURE(ShowForm());
    platform::Form* sheet = form->SmokeSheet();
    form->SetSmokeEffect(true);
    sheet->SetFocus();
    ASSERT_TRUE(sheet->Focused());
    ::SendMessageW(sheet->WindowHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_FALSE(under->Focused()) << "Tab on the sheet reached the form under it";
    EXPECT_TRUE(sheet->Focused());

    // The form owns this card, but its parent is the sheet, and keyboard navigation is expected to
    // follow the parent.
    auto* onSheet = new Card(form);
    onSheet->SetBounds(20, 20, 50, 30);
    onSheet->SetParent(sheet);
    onSheet->SetFocus();
    ASSERT_TRUE(onSheet->Focused());
    // Arrow keys move the focus between controls as Tab does. This is the only card on the sheet,
    // so neither key may move it.
    for (WORD key : {WORD(VK_TAB), WORD(VK_RIGHT)}) {
        ::SendMessageW(onSheet->WindowHandle(), WM_KEYDOWN, key, 0);
        EXPECT_FALSE(under->Focused()) << "key " << key << " on the sheet reached the form under it";
        EXPECT_TRUE(onSheet->Focused()) << "key " << key;
    }
}
