// The platform's windows: custom title bar hit testing and buttons, tab order, update lock.
// Needs a display (Xvfb under Wine).
#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/platform/TestSupport.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Takes part in the tab order and counts its paints, which is how the update lock is observed.
class Counting : public WinControl {
public:
    explicit Counting(Component* owner) : WinControl(owner) { SetTabStop(true); }
    int Paints = 0;
protected:
    void Paint() override { ++Paints; WinControl::Paint(); }
};

// Shows the form before each test, so a control added later joins a parent that already has a
// window. The form owns what is added and frees it in TearDown.
class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form = new Form(nullptr);
        form->SetBounds(40, 40, 420, 260);
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        uitest::Pump();
    }
    void TearDown() override { delete form; }
    Counting* Add(RECT r) {
        auto* c = new Counting(form);
        c->SetBoundsRect(r);
        c->SetParent(form);
        return c;
    }
    // Takes a point in client coordinates and converts it, as WM_NCHITTEST carries screen
    // coordinates.
    LRESULT HitAt(POINT client) {
        POINT s = form->ClientToScreen(client);
        return ::SendMessageW(form->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
    }
    Application app;
    Form* form = nullptr;
};
} // namespace

TEST_F(PlatformWindow, CustomTitleBarDragsFromItsCaptionAndClosesFromItsButton) {
    auto* panel = new TitleBarPanel(form);
    panel->SetParent(form);
    form->CustomTitleBar().SetControl(panel);
    form->CustomTitleBar().SetEnabled(true);
    uitest::Pump();
    ASSERT_TRUE(panel->Visible());
    // Enabling the title bar also places the panel: across the whole client width, 32 pixels high.
    EXPECT_EQ(panel->BoundsRect(), (RECT{0, 0, form->ClientWidth(), 32}));
    EXPECT_EQ(HitAt(POINT{60, 16}), HTCAPTION);
    RECT close = panel->ButtonRect(CaptionButton::Close);
    // The middle of the button, at half the height of the 32-pixel strip.
    POINT onClose{(close.left + close.right) / 2, 16};
    // The button must count as client area although it lies in the title bar. As caption, a press
    // there would start dragging the window and never reach the button.
    EXPECT_EQ(HitAt(onClose), HTCLIENT);
    EXPECT_EQ(HitAt(POINT{60, 100}), HTCLIENT);

    // The messages go to the form's window. The panel lies at 0,0, so the button's rectangle
    // serves as client coordinates without conversion.
    HWND h = form->WindowHandle();
    ::SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(onClose.x, onClose.y));
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onClose.x, onClose.y));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(onClose.x, onClose.y));
    // Closing may finish only after some messages have been served, hence the wait. The form is
    // hidden and not freed, as the test goes on to show it again.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !form->Visible(); })) << "the close button closes the form";

    form->Show();
    form->CustomTitleBar().SetEnabled(false);
    EXPECT_FALSE(panel->Visible());
    EXPECT_NE(HitAt(POINT{60, 16}), HTCAPTION);
}

TEST_F(PlatformWindow, TabOrderFollowsCreationAndSkipsWhatCannotTakeFocus) {
    auto* a = Add(RECT{10, 10, 60, 40});
    auto* b = Add(RECT{70, 10, 120, 40});
    auto* c = Add(RECT{130, 10, 180, 40});
    auto* d = Add(RECT{190, 10, 240, 40});
    // With b disabled and d hidden only a and c remain. Forward from a skips b, forward from c
    // skips d and comes round to a, and backward from a passes d again and ends at c.
    b->SetEnabled(false);
    d->Hide();
    a->SetFocus();
    form->SelectNext(a, true);
    EXPECT_TRUE(c->Focused());
    form->SelectNext(c, true);
    EXPECT_TRUE(a->Focused()) << "wraps around";
    form->SelectNext(a, false);
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(form->ActiveControl(), c);
}

TEST_F(PlatformWindow, NoPaintingWhileUpdatesAreLocked) {
    auto* a = Add(RECT{10, 10, 60, 40});
    ::UpdateWindow(a->WindowHandle());
    // Taken after the pending first paint has been flushed, so that one cannot be mistaken for a
    // paint under the lock.
    int before = a->Paints;
    // The lock is on the form while the control invalidated is its child, so the lock has to reach
    // down to children.
    form->LockUpdates();
    a->Invalidate();
    ::UpdateWindow(a->WindowHandle());
    EXPECT_EQ(a->Paints, before) << "a child of a locked form does not paint";
    form->UnlockUpdates();
    ::UpdateWindow(a->WindowHandle());
    // There is no new Invalidate after unlocking, so unlocking itself must bring the paint back.
    // How many paints follow is left open.
    EXPECT_GT(a->Paints, before);
}
