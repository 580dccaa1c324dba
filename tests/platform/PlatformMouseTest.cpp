// Double clicks of the platform's windows: the class style that makes Windows report them and
// their routing to windowed and graphic controls. Needs a display (Xvfb under Wine).
#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/platform/TestSupport.h"
#include "platform/GraphicControl.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Records every mouse event it receives, in order.
template <typename Base>
class Recorder : public Base {
public:
    // The handlers capture this, so a recorder has to stay where it was created. The this-> is
    // needed because the event members belong to a base that depends on the template parameter.
    explicit Recorder(Component* owner) : Base(owner) {
        this->OnMouseDown = [this](Control*, MouseButton b, ShiftState s, int x, int y) {
            // A press is logged with its button, a 2 if the shift state marks it as double, and
            // its position: a marked left press at 5,6 reads "down2@5,6".
            Log.push_back(std::string(b == MouseButton::Left ? "down" : "rdown") + ((s & ssDouble) ? "2" : "") + "@" +
                          std::to_string(x) + "," + std::to_string(y));
        };
        this->OnMouseUp = [this](Control*, MouseButton, ShiftState, int, int) { Log.push_back("up"); };
        this->OnClick = [this](Control*) { Log.push_back("click"); };
        this->OnDblClick = [this](Control*) { Log.push_back("dblclick"); };
    }
    std::vector<std::string> Log;
};

// Puts a windowed and a graphic control side by side on a shown form, so the same double click can
// be sent to either. The form owns both, so deleting it in TearDown is enough, and the application
// object outlives it as a member of the fixture.
class PlatformMouse : public ::testing::Test {
protected:
    void SetUp() override {
        form = new Form(nullptr);
        form->SetBounds(40, 40, 320, 200);
        windowed = new Recorder<WinControl>(form);
        windowed->SetBounds(10, 10, 100, 60);
        windowed->SetParent(form);
        graphic = new Recorder<GraphicControl>(form);
        graphic->SetBounds(150, 10, 100, 60);
        graphic->SetParent(form);
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        uitest::Pump();
    }
    void TearDown() override { delete form; }
    // Sends the sequence Windows produces for a class with CS_DBLCLKS, where the second press
    // arrives as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN. SendMessage returns after the window
    // has handled the message, so the log can be read without pumping.
    static void DoubleClick(HWND h, int x, int y) {
        ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    Application app;
    Form* form = nullptr;
    Recorder<WinControl>* windowed = nullptr;
    Recorder<GraphicControl>* graphic = nullptr;
};

// The double click comes right after the second press and before its release, and that release
// still brings a click of its own.
const std::vector<std::string> kDoubleClickAt5x6{"down@5,6", "up", "click", "down2@5,6", "dblclick", "up", "click"};
} // namespace

TEST_F(PlatformMouse, WindowsOfEveryClassAskForDoubleClicks) {
    for (HWND h : {form->WindowHandle(), windowed->Handle()})
        EXPECT_TRUE(::GetClassLongPtrW(h, GCL_STYLE) & CS_DBLCLKS)
            << "without the class style Windows reports a fast second press as a plain press";
}

TEST_F(PlatformMouse, DoubleClickReachesAWindowedControlAfterItsSecondPress) {
    DoubleClick(windowed->Handle(), 5, 6);
    EXPECT_EQ(windowed->Log, kDoubleClickAt5x6);
}

TEST_F(PlatformMouse, DoubleClickOnTheParentReachesTheGraphicControlUnderThePointer) {
    // The graphic control has no window, so the form gets the messages and must translate the
    // point: 155 - 150 = 5 and 16 - 10 = 6.
    DoubleClick(form->WindowHandle(), 155, 16);
    EXPECT_EQ(graphic->Log, kDoubleClickAt5x6);
}

TEST_F(PlatformMouse, RightDoubleClickIsAMarkedPressWithoutDblClick) {
    HWND h = windowed->Handle();
    ::SendMessageW(h, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(3, 4));
    ::SendMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    // The exact comparison also proves that neither a click nor a double click was raised for the
    // right button.
    EXPECT_EQ(windowed->Log, (std::vector<std::string>{"rdown2@3,4", "up"}));
}
