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
// BuildModes uses one index for both this table and tav::TDrawMode, so the names must stay in the
// order of the enumerators.
const wchar_t* const kModeNames[] = {L"Fill", L"Fit", L"Stretch", L"Center", L"CenterFill", L"Center3Fill",
                                     L"CenterFit", L"Normal", L"Tile"};

// A small landscape that shows at a glance how it was scaled, cut or mirrored: sky, sun at the
// top left, a hill (whose colour the bottom-left pixel gives), and an arrow pointing right.
void PaintLandscape(platform::Bitmap& b) {
    auto& c = b.Canvas();
    const int w = b.Width(), h = b.Height();
    for (int i = 0; i < 8; ++i) {
        // The colour has blue in the high byte and red in the low one. The bands run from 0xF0C860
        // at the top to 0xAA9060 at the bottom, with red held at 0x60.
        c.Brush().Color = (0xF0 - i * 10) << 16 | (0xC8 - i * 8) << 8 | 0x60;
        // Each band ends where the next begins, even when the height does not divide by 8: at
        // height 60 the first two are 0 to 7 and 7 to 15.
        c.FillRect(RECT{0, h * i / 8, w, h * (i + 1) / 8});
    }
    c.Pen().Color = 0x00C0FF;
    c.Brush().Color = 0x00D8FF;
    c.Ellipse(RECT{w / 10, h / 8, w / 10 + h / 3, h / 8 + h / 3});
    c.Pen().Color = 0x3C8C28;
    c.Brush().Color = 0x46A030;
    // The ellipse reaches far outside the bitmap, so just its top shows as a hill. At 96 x 60 it
    // spans -24, 36 to 120, 120 and covers the bottom-left corner, which gives that pixel the
    // hill's colour; a narrower ellipse would leave sky there.
    c.Ellipse(RECT{-w / 4, h * 3 / 5, w * 5 / 4, h * 2});
    c.Pen().Color = 0xFFFFFF;
    c.Pen().Width = 3;
    // At 96 x 60 the shaft runs from 48, 45 to the tip at 84, 45, and the barbs end at 72, 38 and
    // 72, 52. The second MoveTo goes back to the tip for the lower barb.
    c.MoveTo(w / 2, h * 3 / 4);
    c.LineTo(w * 7 / 8, h * 3 / 4);
    c.LineTo(w * 3 / 4, h * 3 / 4 - h / 8);
    c.MoveTo(w * 7 / 8, h * 3 / 4);
    c.LineTo(w * 3 / 4, h * 3 / 4 + h / 8);
    c.Pen().Width = 1;
}

gallery::Caption* Label(FXForm& form, platform::WinControl& parent, RECT r, const std::wstring& text, int height,
                        bool bold = false) {
    auto* c = new gallery::Caption(&form, text, height, bold);
    c->SetBoundsRect(r);
    c->SetParent(&parent);
    return c;
}

// Puts a grey frame, the image and a caption below it into parent, and returns the image so that
// the caller can choose its mode. The frame is made first so that the image lies over it and
// leaves one pixel visible on each side. The caption takes another 22 pixels below h.
tav::CImage* AddCell(FXForm& form, platform::WinControl& parent, const platform::Picture& picture, int x, int y, int w,
                     int h, const std::wstring& label) {
    Label(form, parent, RECT{x, y + h + 2, x + w, y + h + 22}, label, -12);
    // A frame shows the control's bounds; the image paints inside them.
    auto* frame = Place<tav::CImage>(form, parent, RECT{x - 1, y - 1, x + w + 1, y + h + 1});
    // The same size as the frame control, so stretching it changes nothing.
    platform::Bitmap border(w + 2, h + 2, platform::PixelFormat::Bits24);
    border.Clear(0xFF808080u);
    frame->Picture().SetBitmap(border);
    frame->SetDrawMode(tav::TDrawMode::Stretch);
    auto* img = Place<tav::CImage>(form, parent, RECT{x, y, x + w, y + h});
    img->SetPicture(picture);
    return img;
}

FXPanel* AddPanel(FXForm& form, RECT r) {
    auto* panel = Place<FXPanel>(form, form, r);
    panel->SetBackgroundColor(FXBackgroundColor::Content);
    return panel;
}

// Coordinates inside the panel start at its own corner. Nine modes go in rows of five; mode 7, for
// example, is in column 2, row 1, at 350, 194.
void BuildModes(FXForm& form, const platform::Picture& picture, int x, int y) {
    auto* panel = AddPanel(form, RECT{x, y, x + 852, y + 356});
    Label(form, *panel, RECT{14, 6, 700, 30}, L"Draw modes: a 96 x 60 picture in 150 x 80 controls (framed)", -14, true);
    for (int i = 0; i < 9; ++i) {
        int col = i % 5, row = i / 5;
        auto* img = AddCell(form, *panel, picture, 18 + col * 166, 44 + row * 150, 150, 80, kModeNames[i]);
        img->SetDrawMode(static_cast<tav::TDrawMode>(i));
    }
    // Takes the tenth place, column 4 of row 1, which the nine modes leave free. It is 20 pixels
    // taller than the others, to compare with the CenterFit cell above.
    auto* tall = AddCell(form, *panel, picture, 18 + 4 * 166, 44 + 150, 150, 100, L"CenterFit, taller control");
    tall->SetDrawMode(tav::TDrawMode::CenterFit);
}

void BuildEffects(FXForm& form, const platform::Picture& picture, int x, int y) {
    auto* panel = AddPanel(form, RECT{x, y, x + 852, y + 170});
    Label(form, *panel, RECT{14, 6, 700, 30}, L"Opacity, mirroring, enlargement, transparency, GIF", -14, true);
    // The cells have the picture's own proportions, 120 : 75 = 96 : 60, so Stretch enlarges it by
    // 1.25 without distortion and what differs between cells comes from the effect shown.
    const int cy = 44, w = 120, h = 75;
    auto* half = AddCell(form, *panel, picture, 18, cy, w, h, L"Opacity 128");
    half->SetDrawMode(tav::TDrawMode::Stretch);
    half->SetOpacity(128);
    auto* flipX = AddCell(form, *panel, picture, 18 + 138, cy, w, h, L"FlipX");
    flipX->SetDrawMode(tav::TDrawMode::Stretch);
    flipX->SetFlipX(true);
    auto* flipY = AddCell(form, *panel, picture, 18 + 276, cy, w, h, L"FlipY");
    flipY->SetDrawMode(tav::TDrawMode::Stretch);
    flipY->SetFlipY(true);
    auto* inflated = AddCell(form, *panel, picture, 18 + 414, cy, w, h, L"Inflation -12");
    inflated->SetDrawMode(tav::TDrawMode::Stretch);
    inflated->SetInflationValue(-12);
    auto* keyed = AddCell(form, *panel, picture, 18 + 552, cy, w, h, L"TransparentGraphic");
    keyed->SetDrawMode(tav::TDrawMode::Stretch);
    keyed->SetTransparentGraphic(true);
    auto* gif = AddCell(form, *panel, picture, 18 + 690, cy, w, h, L"Animated GIF");
    tav::CImageGif settings(nullptr);
    settings.SetEnable(true);
    gif->SetGifSettings(settings);
    gif->SetDrawMode(tav::TDrawMode::Center);
    // Replaces the landscape that AddCell gave this cell. A null module name means the running
    // executable, so the GIF has to be linked into the program as a resource under this name.
    gif->Picture().LoadFromResource(::GetModuleHandleW(nullptr), L"SPINNERGIF");
}

// Nothing refers to this object; it exists for its constructor, which runs at program start, while
// the function it is given runs when the form builds this page. The panels take 356 and 170 pixels
// with 14 between them, ending at top + 540 in a form top + 590 high.
PageRegistration registration(L"images", [](FXForm& form, int top) {
    form.SetBounds(form.Left(), form.Top(), 900, top + 590);
    platform::Bitmap landscape(96, 60, platform::PixelFormat::Bits24);
    PaintLandscape(landscape);
    platform::Picture picture;
    picture.SetBitmap(landscape);
    BuildModes(form, picture, 24, top);
    BuildEffects(form, picture, 24, top + 370);
});
} // namespace

} // namespace gallery
