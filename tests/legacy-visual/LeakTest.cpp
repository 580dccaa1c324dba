// Creating and destroying a thousand legacy panels and image controls (an animated GIF among
// them) leaves the process's GDI and USER object counts where they were.
#include "tests/framework/GuiObjectCount.h"
#include "legacy-visual/Image.h"
#include "legacy-visual/Panels.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include <gtest/gtest.h>
#include <windows.h>

using uitest::CountGuiObjects;
using uitest::GuiCounts;

TEST(Leaks, AThousandLegacyPanelsAndImagesLeaveNoGdiOrUserObjects) {
    platform::Application app;
    platform::Form form(nullptr);
    form.SetBounds(40, 40, 400, 300);
    form.Show();
    ASSERT_NE(form.WindowHandle(), nullptr) << "this test needs a display";
    platform::Picture gif;
    ASSERT_TRUE(gif.LoadFromResource(::GetModuleHandleW(nullptr), L"FRAMESGIF"));
    platform::Bitmap surface(300, 200);
    surface.Canvas();
    // A tiny GIF tiled over the control costs thousands of draws: tiles get a larger bitmap.
    platform::Picture tile;
    tile.SetBitmap(platform::Bitmap(30, 20));
    auto round = [&](int i) {
        auto* panel = new tav::CPanel(&form);
        panel->SetBounds(0, 0, 300, 200);
        panel->SetParent(&form);
        panel->SetUseAccentColor(static_cast<tav::CAccentColor>(i % 4));
        panel->SetCaption(L"Panel");
        auto* img = new tav::CImage(panel);
        img->SetParent(panel);
        tav::CImageGif settings(nullptr);
        settings.SetEnable(true);
        img->SetGifSettings(settings);
        const auto mode = static_cast<tav::TDrawMode>(i % 9);
        img->SetPicture(mode == tav::TDrawMode::Tile ? tile : gif);
        img->SetDrawMode(mode);
        img->SetDrawCache(i % 2 == 0);
        // Into a bitmap: the same drawing as a screen paint, without the display's round trips.
        panel->PaintTo(surface.Canvas().Handle());
        delete panel;
    };
    // The first rounds create what lives for the process (fonts, caches, window classes), once for
    // every combination of kind, draw mode and cache the loop goes through.
    for (int i = 0; i < 36; ++i) round(i);
    app.ProcessMessages();
    const GuiCounts before = CountGuiObjects();
    for (int i = 0; i < 1000; ++i) {
        round(i);
        if (i % 100 == 0) app.ProcessMessages();
    }
    app.ProcessMessages();
    const GuiCounts after = CountGuiObjects();
    EXPECT_GT(before.Gdi, 0u) << "GDI objects are not counted";
    EXPECT_EQ(after.Gdi, before.Gdi);
    EXPECT_EQ(after.User, before.User);
}
