/*
 * Draws hint windows with wrapped text inside a rounded border. CalcHintRect sizes the window from
 * its text, and Paint lays the text out again with the same font, flags and padding, so a change
 * to one needs the same change in the other. The light and dark variants read their colours from
 * ThemeManager while being constructed, so it must exist by then.
 */
#include "framework/ToolTip.h"
#include "framework/ThemeManager.h"

namespace orva {

namespace {
constexpr int kPadX = 7, kPadY = 5;
}

FXCustomTooltip::FXCustomTooltip(platform::Component* aOwner) : platform::HintWindow(aOwner) {}

void FXCustomTooltip::UseFont(platform::Canvas& canvas) const {
    canvas.Font().SetName(L"Segoe UI");
    canvas.Font().SetSize(8);
}

void FXCustomTooltip::GetCreateParams(CreateParams& p) {
    platform::HintWindow::GetCreateParams(p);
    p.Style &= ~static_cast<DWORD>(WS_BORDER);
    if (!ShowShadow) {
        p.ClassStyle &= ~static_cast<UINT>(CS_DROPSHADOW);
        // The shadow belongs to the window class, which all its windows share, so the variant
        // without one needs its own class name. ShowShadow must be set before the window is
        // created.
        p.ClassName = L"OrvaHintFlat";
    }
}

RECT FXCustomTooltip::CalcHintRect(int MaxWidth, const std::wstring& AHint, const void*) {
    auto& c = MeasureCanvas();
    UseFont(c);
    RECT r{0, 0, MaxWidth, 0};
    // No prefix processing: an ampersand is shown as it is.
    c.TextRect(r, AHint, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // With the default border of 2 this adds 2 * (7 + 2) = 18, so the window can be wider than
    // MaxWidth.
    r.right += 2 * (kPadX + BorderThickness);
    r.bottom += 2 * (kPadY + BorderThickness);
    return r;
}

void FXCustomTooltip::Paint() {
    auto& c = Canvas();
    const int w = Width(), h = Height(), t = BorderThickness;
    c.Brush().Style = platform::BrushStyle::Solid;
    c.Brush().Color = BackColor;
    c.FillRect(RECT{0, 0, w, h});
    c.Brush().Style = platform::BrushStyle::Clear;
    if (t != 0) {
        c.Pen() = platform::Pen{BorderColor, t, platform::PenStyle::Solid};
        // The pen is centred on its path, hence the inset by half its width: t = 2 gives e = 0, t
        // = 3 gives e = 1.
        int e = t / 2 - (t % 2 == 0 ? 1 : 0);
        c.RoundRect(RECT{t / 2, t / 2, w - e, h - e}, 5, 5);
    }
    UseFont(c);
    c.Font().SetColor(ContrastingSurface(BackColor));
    RECT text{kPadX + t, kPadY + t, w - kPadX - t, h - kPadY - t};
    // Word-broken text is centred by measuring it first: the platform centres single lines only.
    RECT measured = text;
    c.TextRect(measured, Text(), DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int free = (text.bottom - text.top) - (measured.bottom - measured.top);
    if (free > 0) text.top += free / 2;
    c.TextRect(text, Text(), DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
}

bool FXCustomTooltip::NcPaint(HDC) { return true; }

FXLightTooltip::FXLightTooltip(platform::Component* aOwner) : FXCustomTooltip(aOwner) { ApplyColor(); }

void FXLightTooltip::ApplyColor() {
    BackColor = ThemeManager->FSystemToolTip->LightBackGround();
    BorderColor = ThemeManager->FSystemToolTip->LightBackGroundInterior();
}

FXDarkTooltip::FXDarkTooltip(platform::Component* aOwner) : FXCustomTooltip(aOwner) { ApplyColor(); }

void FXDarkTooltip::ApplyColor() {
    BackColor = ThemeManager->FSystemToolTip->DarkBackGround();
    BorderColor = ThemeManager->FSystemToolTip->DarkBackGroundInterior();
}

} // namespace orva
