/*
 * Draws the gallery's sample controls: text, a rounded card and a pill button. The shared base
 * copies the theme's colours into fields on each theme update, and the painting code reads those
 * fields. Each control paints in the same order: background, its own shapes and text, then the
 * framework's painting. Input on the pill changes its state and invalidates it, so the next paint
 * shows the result.
 */
#include "gallery/Samples.h"
#include "framework/Drawing.h"
#include "framework/ThemeManager.h"
#include <cmath>

namespace gallery {

using namespace orva;

// The qualified call says what happens anyway: during construction no derived override would run.
// It fills the colours before a first paint.
ThemedControl::ThemedControl(platform::Component* owner) : FXWindowsControl(owner) { ThemedControl::UpdateTheme(false); }

void ThemedControl::UpdateTheme(bool) {
    const auto& c = *ThemeManager->SystemColor;
    FBack = GetParentBackgroundColor(c.BackGround());
    FFore = c.ForeGround();
    FInterior = c.BackGroundInterior();
    FAccent = c.Accent();
    // Has to follow the theme's foreground, which would otherwise overwrite the grey.
    if (!Enabled()) FFore = 0x808080;
    SetColor(FBack);
    Invalidate();
}

Caption::Caption(platform::Component* owner, const std::wstring& text, int height, bool bold)
    : ThemedControl(owner), FHeight(height), FBold(bold) {
    SetText(text);
    SetTabStop(false);
}

void Caption::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    // A clear brush keeps the text from painting a box over the background just filled.
    c.Brush().Style = platform::BrushStyle::Clear;
    c.Font().SetName(ThemeManager->FormFont());
    c.Font().SetHeight(FHeight);
    c.Font().SetStyle(FBold ? unsigned(platform::fsBold) : 0u);
    c.Font().SetColor(FFore);
    DrawTextRect(c, ClientRect(), Text(), {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter});
    FXWindowsControl::PaintBuffer();
}

void Caption::ScaleChanged(float Scaling) {
    ThemedControl::ScaleChanged(Scaling);
    // Multiplies the current height, so Scaling must be relative to the last size, not to the
    // original. Halves round away from zero: -13 at 1.5 is -19.5 and becomes -20.
    FHeight = static_cast<int>(std::lround(FHeight * Scaling));
}

Card::Card(platform::Component* owner) : ThemedControl(owner) { SetTabStop(false); }

void Card::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    // One less than the size, so that the border's right and bottom edges stay inside the buffer.
    RECT r{0, 0, Width() - 1, Height() - 1};
    auto brush = NewGPSolidBrush(ToFXColor(Accent ? FAccent : FInterior, 255));
    auto pen = NewGPPen(ToFXColor(AdjustColorChannels(FInterior, ThemeManager->DarkTheme() ? 12 : -18), 255), 1);
    GPDrawRoundedRect(c, MakeRoundedRect(r, Roundness), brush.get(), pen.get());
    // Content may be empty; the card is then drawn bare.
    if (Content) Content(*this, c, RECT{14, 12, Width() - 14, Height() - 12});
    FXWindowsControl::PaintBuffer();
}

Pill::Pill(platform::Component* owner, const std::wstring& text, wchar_t glyph) : ThemedControl(owner), FCaption(text), FIcon(this) {
    FIcon.Enabled = true;
    FIcon.SetSelectSegoe(std::wstring(1, glyph));
    FAutoFocusLine = true;
    SetCursor(platform::Cursor::HandPoint);
}

void Pill::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    Invalidate();
}

void Pill::Click() {
    ThemedControl::Click();
    // Flipped before OnPressed runs, so the handler sees the new state.
    if (Toggle) Checked = !Checked;
    Invalidate();
    if (OnPressed) OnPressed(*this);
}

void Pill::KeyDown(WORD& key, platform::ShiftState shift) {
    ThemedControl::KeyDown(key, shift);
    // Tested after the base has seen the key, so a key it sets to zero does not click.
    if (key == VK_SPACE || key == VK_RETURN) Click();
}

void Pill::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    const bool dark = ThemeManager->DarkTheme();
    TColor fill = Checked ? FAccent : FInterior;
    // Shades the fill already chosen, so hover and press show on a checked pill too.
    if (FInteraction == FXControlState::Hover) fill = AdjustColorChannels(fill, dark ? 12 : -12);
    if (FInteraction == FXControlState::Press) fill = AdjustColorChannels(fill, dark ? 24 : -24);
    TColor text = Checked ? ContrastingSurface(FAccent) : FFore;
    RECT r{0, 0, Width() - 1, Height() - 1};
    auto brush = NewGPSolidBrush(ToFXColor(fill, 255));
    auto pen = NewGPPen(ToFXColor(AdjustColorChannels(fill, dark ? 20 : -30), 255), 1);
    GPDrawRoundedRect(c, MakeRoundedRect(r, Height()), brush.get(), pen.get());
    c.Brush().Style = platform::BrushStyle::Clear;
    c.Font().SetColor(text);
    // Leaves 8 above and below the icon: a pill 32 high gets a 16 wide icon from 14 to 30, and its
    // text starts at 38.
    const int icon = Height() - 16;
    FIcon.DrawIcon(c, RECT{14, 8, 14 + icon, 8 + icon});
    c.Font().SetName(ThemeManager->FormFont());
    c.Font().SetHeight(-13);
    c.Font().SetColor(text);
    DrawTextRect(c, RECT{22 + icon, 0, Width() - 10, Height()}, FCaption, {FXTextFlag::VerticalCenter});
    FXWindowsControl::PaintBuffer();
}

} // namespace gallery
