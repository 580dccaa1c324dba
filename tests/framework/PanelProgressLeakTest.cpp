// Creating and destroying a thousand panels and progress bars on a shown form leaves the
// process's GDI and USER object counts where they were.
#include "GuiObjectCount.h"
#include "UiTestSupport.h"
#include "framework/Panels.h"
#include "framework/Progress.h"
#include <gtest/gtest.h>

namespace {
using uitest::CountGuiObjects;
using uitest::GuiCounts;

class ShownForm : public platform::Form {
public:
    ShownForm() : platform::Form(nullptr) {
        SetBounds(40, 40, 400, 300);
        Show();
    }
};

template <typename Make>
void ExpectNoLeak(platform::Application& app, Make make) {
    ShownForm form;
    ASSERT_NE(form.WindowHandle(), nullptr) << "this test needs a display";
    {
        // The counts must really count here, or the test proves nothing.
        const GuiCounts before = CountGuiObjects();
        base::UniqueBrush probe(::CreateSolidBrush(0x123456));
        EXPECT_GT(CountGuiObjects().Gdi, before.Gdi) << "GDI objects are not counted";
    }
    // Painting into a bitmap runs the same drawing as a screen paint, without the display's
    // round trips (a thousand screen paints take minutes under Wine).
    platform::Bitmap surface(400, 300);
    surface.Canvas();
    // The first rounds create what lives for the process (fonts, caches, window classes), once
    // for every variant the loop goes through.
    for (int i = 0; i < 8; ++i) delete make(form);
    app.ProcessMessages();
    const GuiCounts before = CountGuiObjects();
    for (int i = 0; i < 1000; ++i) {
        platform::WinControl* c = make(form);
        c->PaintTo(surface.Canvas().Handle());
        delete c;
        if (i % 100 == 0) app.ProcessMessages();
    }
    uitest::PumpUntil([&] { return app.Calls().RunningThreads() == 0; });
    const GuiCounts after = CountGuiObjects();
    EXPECT_EQ(after.Gdi, before.Gdi);
    EXPECT_EQ(after.User, before.User);
}
} // namespace

TEST(Leaks, AThousandPanelsLeaveNoGdiOrUserObjects) {
    platform::Application app;
    ExpectNoLeak(app, [](platform::WinControl& parent) -> platform::WinControl* {
        auto* p = new orva::FXPanel(&parent);
        p->SetBounds(10, 10, 200, 100);
        p->SetParent(&parent);
        p->SetAccentLine(true);
        p->SetCaption(L"Caption");
        p->SetShowCaption(true);
        p->SetBevelOuter(platform::BevelCut::Raised);
        p->UpdateTheme(true);
        return p;
    });
}

TEST(Leaks, AThousandProgressBarsLeaveNoGdiOrUserObjects) {
    platform::Application app;
    int n = 0;
    ExpectNoLeak(app, [&n](platform::WinControl& parent) -> platform::WinControl* {
        auto* bar = new orva::FXProgress(&parent);
        bar->SetBounds(10, 10, 200, 20);
        bar->SetParent(&parent);
        bar->SetValue(static_cast<float>(n % 100));
        bar->SetProgressKind(static_cast<orva::FXProgressKind>(n++ % 4));
        return bar;
    });
}
