// Gallery page "images": the legacy image control in its nine draw modes, with opacity,
// mirroring, enlargement, a transparent graphic and an animated GIF.
#include "framework/Panels.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"
#include "gallery/Samples.h"
#include "legacy-visual/Image.h"
#include <windows.h>

namespace gallery {

using namespace orva;

namespace {
const wchar_t* const kModeNames[] = {L"Fill", L"Fit", L"Stretch", L"Center", L"CenterFill", L"Center3Fill",
                                     L"CenterFit", L"Normal", L"Tile"};

// A small landscape that shows at a glance how it was scaled, cut or mirrored: sky, sun at the
// top left, a hill (whose colour the bottom-left pixel gives), and an arrow pointing right.
void PaintLandscape(platform::Bitmap& b) {
    auto& c = b.Canvas();
    const int w = b.Width(), h = b.Height();
    for (int i = 0; i < 8; ++i) {
        c.Brush().Color = (0xF0 - i * 10) << 16 | (0xC8 - i * 8) << 8 | 0x60;
        c.FillRect(RECT{0, h * i / 8, w, h * (i + 1) / 8});
    }
    c.Pen().Color = 0x00C0FF;
    c.Brush().Color = 0x00D8FF;
    c.Ellipse(RECT{w / 10, h / 8, w / 10 + h / 3, h / 8 + h / 3});
    c.Pen().Color = 0x3C8C28;
    c.Brush().Color = 0x46A030;
    c.Ellipse(RECT{-w / 4, h * 3 / 5, w * 5 / 4, h * 2});
    c.Pen().Color = 0xFFFFFF;
    c.Pen().Width = 3;
    c.MoveTo(w / 2, h * 3 / 4);
    c.LineTo(w * 7 / 8, h * 3 / 4);
    c.LineTo(w * 3 / 4, h * 3 / 4 - h / 8);
    c.MoveTo(w * 7 / 8, h * 3 / 4);
    c.LineTo(w * 3 / 4, h * 3 / 4 + h / 8);
    c.Pen().Width = 1;
}

class ImagesPage : public FXForm {
public:
    explicit ImagesPage(bool dark) : FXForm(nullptr) {
        ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        SetCaption(L"Framework gallery");
        SetPosition(platform::FormPosition::ScreenCenter);
        SetBounds(0, 0, 900, 660);
        const int top = GetTitlebarHeight();
        Place<gallery::Caption>(this, RECT{24, top + 8, 860, top + 44}, L"Image control", -24, true);
        platform::Bitmap landscape(96, 60, platform::PixelFormat::Bits24);
        PaintLandscape(landscape);
        FLandscape.SetBitmap(landscape);
        BuildModes(24, top + 52);
        BuildEffects(24, top + 420);
        UpdateTheme(true);
    }

private:
    tav::CImage* AddCell(platform::WinControl* parent, int x, int y, int w, int h, const std::wstring& label) {
        Place<gallery::Caption>(parent, RECT{x, y + h + 2, x + w, y + h + 22}, label, -12);
        // A frame shows the control's bounds, the image paints inside them.
        auto* frame = Place<tav::CImage>(parent, RECT{x - 1, y - 1, x + w + 1, y + h + 1});
        platform::Bitmap border(w + 2, h + 2, platform::PixelFormat::Bits24);
        border.Clear(0xFF808080u);
        frame->Picture().SetBitmap(border);
        frame->SetDrawMode(tav::TDrawMode::Stretch);
        auto* img = Place<tav::CImage>(parent, RECT{x, y, x + w, y + h});
        img->SetPicture(FLandscape);
        return img;
    }

    void BuildModes(int x, int y) {
        auto* panel = Place<FXPanel>(this, RECT{x, y, x + 852, y + 356});
        panel->SetBackgroundColor(FXBackgroundColor::Content);
        Place<gallery::Caption>(panel, RECT{14, 6, 700, 30}, L"Draw modes: a 96 x 60 picture in 150 x 80 controls (framed)",
                                -14, true);
        for (int i = 0; i < 9; ++i) {
            int col = i % 5, row = i / 5;
            auto* img = AddCell(panel, 18 + col * 166, 44 + row * 150, 150, 80, kModeNames[i]);
            img->SetDrawMode(static_cast<tav::TDrawMode>(i));
        }
        // A small picture in a tall control: the modes that keep the size or centre it.
        auto* tall = AddCell(panel, 18 + 4 * 166, 44 + 150, 150, 100, L"CenterFit, taller control");
        tall->SetDrawMode(tav::TDrawMode::CenterFit);
    }

    void BuildEffects(int x, int y) {
        auto* panel = Place<FXPanel>(this, RECT{x, y, x + 852, y + 170});
        panel->SetBackgroundColor(FXBackgroundColor::Content);
        Place<gallery::Caption>(panel, RECT{14, 6, 700, 30}, L"Opacity, mirroring, enlargement, transparency, GIF", -14, true);
        const int cy = 44, w = 120, h = 75;
        auto* half = AddCell(panel, 18, cy, w, h, L"Opacity 128");
        half->SetDrawMode(tav::TDrawMode::Stretch);
        half->SetOpacity(128);
        auto* flipX = AddCell(panel, 18 + 138, cy, w, h, L"FlipX");
        flipX->SetDrawMode(tav::TDrawMode::Stretch);
        flipX->SetFlipX(true);
        auto* flipY = AddCell(panel, 18 + 276, cy, w, h, L"FlipY");
        flipY->SetDrawMode(tav::TDrawMode::Stretch);
        flipY->SetFlipY(true);
        auto* inflated = AddCell(panel, 18 + 414, cy, w, h, L"Inflation -12");
        inflated->SetDrawMode(tav::TDrawMode::Stretch);
        inflated->SetInflationValue(-12);
        auto* keyed = AddCell(panel, 18 + 552, cy, w, h, L"TransparentGraphic");
        keyed->SetDrawMode(tav::TDrawMode::Stretch);
        keyed->SetTransparentGraphic(true);
        auto* gif = AddCell(panel, 18 + 690, cy, w, h, L"Animated GIF");
        tav::CImageGif settings(nullptr);
        settings.SetEnable(true);
        gif->SetGifSettings(settings);
        gif->SetDrawMode(tav::TDrawMode::Center);
        gif->Picture().LoadFromResource(::GetModuleHandleW(nullptr), L"SPINNERGIF");
    }

    platform::Picture FLandscape;
};

PageRegistration registration(L"images", [](bool dark) -> FXForm* { return new ImagesPage(dark); });
} // namespace

} // namespace gallery
