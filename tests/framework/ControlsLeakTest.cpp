// Creating and destroying a thousand of each control leaves the process's GDI and USER object
// counts where they were. Needs a display (the controls make real windows).
// GetGuiResources answers 0 under Wine; there the counts come from the windows of the process
// (USER) and from probing the GDI handle table, whose lookup accepts a bare table index.
#include "UiTestSupport.h"
#include "framework/Button.h"
#include "framework/CheckBox.h"
#include "framework/Forms.h"
#include "framework/IconView.h"
#include "framework/RadioButton.h"
#include "framework/TextBox.h"
#include <gtest/gtest.h>

using namespace uitest;

namespace {
struct GuiCounts {
    DWORD Gdi, User;
};

BOOL CALLBACK CountWindow(HWND h, LPARAM counter) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (pid != ::GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<DWORD*>(counter);
    ::EnumChildWindows(h, CountWindow, counter);
    return TRUE;
}

DWORD CountOwnWindows() {
    DWORD n = 0;
    ::EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&n));
    for (HWND h = nullptr; (h = ::FindWindowExW(HWND_MESSAGE, h, nullptr, nullptr));) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(h, &pid);
        n += pid == ::GetCurrentProcessId();
    }
    return n;
}

DWORD CountGdiHandles() {
    DWORD n = 0;
    for (UINT_PTR index = 1; index < 0x10000; ++index)
        n += ::GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return n;
}

GuiCounts Counts() {
    GuiCounts c{::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS),
                ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)};
    if (c.Gdi == 0) c.Gdi = CountGdiHandles();
    if (c.User == 0) c.User = CountOwnWindows();
    return c;
}

class ControlsLeak : public ::testing::Test {
protected:
    void SetUp() override {
        form = new orva::FXForm(nullptr);
        form->SetBounds(60, 60, 300, 200);
        form->Show();
        ASSERT_NE(form->WindowHandle(), nullptr) << "no display: these tests need one (Xvfb under Wine)";
        Pump();
    }
    void TearDown() override { delete form; }

    // Makes the control live as on a page: window, render, a property change, and now and then
    // a hover (a button starts its animation, freed mid-way); then frees it.
    template <typename T>
    void Cycle(const std::function<void(T&)>& use, bool hover) {
        auto* c = new T(form);
        c->SetBounds(10, 10, 160, 36);
        c->SetParent(form);
        if (hover) ::SendMessageW(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        use(*c);
        delete c;
    }

    template <typename T>
    void ExpectNoLeak(const char* name, const std::function<void(T&)>& use) {
        for (int i = 0; i < 20; ++i) Cycle<T>(use, true); // caches filled once (fonts, glyph tables)
        PumpUntil([] { return false; }, std::chrono::milliseconds(40));
        const GuiCounts before = Counts();
        for (int i = 0; i < 1000; ++i) {
            Cycle<T>(use, i % 10 == 0);
            if (i % 100 == 0) Pump();
        }
        PumpUntil([] { return false; }, std::chrono::milliseconds(100)); // late animation steps and timer messages
        const GuiCounts after = Counts();
        EXPECT_LE(after.Gdi, before.Gdi + 2) << name << ": GDI objects " << before.Gdi << " -> " << after.Gdi;
        EXPECT_LE(after.User, before.User + 2) << name << ": USER objects " << before.User << " -> " << after.User;
    }

    platform::Application app;
    orva::FXForm* form = nullptr;
};
} // namespace

TEST_F(ControlsLeak, TheCountersSeeObjectsComeAndGo) {
    const GuiCounts before = Counts();
    std::vector<HGDIOBJ> brushes;
    for (int i = 0; i < 5; ++i) brushes.push_back(::CreateSolidBrush(RGB(i, 0, 0)));
    auto* extra = new platform::WinControl(form);
    extra->SetBounds(0, 0, 10, 10);
    extra->SetParent(form);
    extra->Handle();
    const GuiCounts during = Counts();
    EXPECT_GE(during.Gdi, before.Gdi + 5) << "the counters must count, or the test below proves nothing";
    EXPECT_GE(during.User, before.User + 1);
    for (HGDIOBJ b : brushes) ::DeleteObject(b);
    delete extra;
    EXPECT_GE(during.Gdi - Counts().Gdi, 5u) << "freed objects leave the count";
}

TEST_F(ControlsLeak, AThousandButtonsComeAndGoWithoutATrace) {
    ExpectNoLeak<orva::FXButton>("button", [](orva::FXButton& b) {
        b.Image().Enabled = true;
        b.SetButtonKind(orva::FXButtonKind::Dropdown);
    });
}

TEST_F(ControlsLeak, AThousandCheckBoxesComeAndGoWithoutATrace) {
    ExpectNoLeak<orva::FXCheckBox>("check box", [](orva::FXCheckBox& c) { c.SetChecked(true); });
}

TEST_F(ControlsLeak, AThousandRadioButtonsComeAndGoWithoutATrace) {
    ExpectNoLeak<orva::FXRadioButton>("radio button", [](orva::FXRadioButton& r) { r.SetChecked(true); });
}

TEST_F(ControlsLeak, AThousandTextBoxesComeAndGoWithoutATrace) {
    ExpectNoLeak<orva::FXTextBox>("text box", [](orva::FXTextBox& t) { t.SetCaption(L"Installing"); });
}

TEST_F(ControlsLeak, AThousandIconViewsComeAndGoWithoutATrace) {
    ExpectNoLeak<orva::FXIconView>("icon view", [](orva::FXIconView& v) { v.Image().SetSelectSegoe(L"\xEA3A\xE73E"); });
}
