/*
 * Builds the gallery window: it sets the theme, lays out a header with two switches, and fills the
 * space below with either one registered page or three built-in sections. A page is looked up by
 * name in the list that Pages() returns, and its Build function receives the form and the first y
 * coordinate below the header. The sections draw through Content callbacks that read fonts and
 * colours from the theme while painting, so they store no colours of their own. The theme has to
 * be set before the header is built, because the dark switch takes its initial state from it.
 */
#include "gallery/GalleryForm.h"
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"
#include "gallery/Samples.h"

namespace gallery {

using namespace orva;

namespace {
// Creates a control, sizes it and puts it into parent. The owner, passed as the first constructor
// argument, is the parent's form where there is one and otherwise the parent itself, so a control
// nested in a card or panel still belongs to the form. Callers use the returned pointer for
// further setup and do not delete it.
template <typename T, typename... Args>
T* Place(platform::WinControl* parent, RECT bounds, Args&&... args) {
    auto* c = new T(parent->ParentForm() ? static_cast<platform::Component*>(parent->ParentForm()) : parent,
                    std::forward<Args>(args)...);
    c->SetBoundsRect(bounds);
    c->SetParent(parent);
    return c;
}

// The icon-font glyphs the programs use.
const wchar_t kGlyphs[] = {0xE10A, 0xE100, 0xE101, 0xE102, 0xF167, 0xE97C, 0xE977, 0xF259, 0xE8A6, 0xEA3A,
                           0xE73E, 0xEA39, 0xE118, 0xE107, 0xE16F, 0xE734, 0xE70D, 0xE76C, 0xE003, 0xE005,
                           0xE73B, 0xECCA, 0xE91F, 0xE8C6, 0xE77F, 0xE7A7, 0xE8B3, 0xE915};
} // namespace

// The vector is built on the first call, not at a fixed point of program start. Code that runs
// during static initialization in other source files, where the page registrations live, can
// therefore reach it whatever order those files are initialized in.
std::vector<Page>& Pages() {
    static std::vector<Page> pages;
    return pages;
}

GalleryForm::GalleryForm(bool dark, const std::wstring& page) : FXForm(nullptr) {
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
    SetCaption(L"Framework gallery");
    SetPosition(platform::FormPosition::ScreenCenter);
    SetBounds(0, 0, 900, 620);
    BuildHeader();
    // A name that matches no page leaves this null and the overview is shown. The loop does not
    // stop at a match, so of two pages with the same name the later one in the list wins.
    const Page* chosen = nullptr;
    for (const auto& p : Pages())
        if (p.Name == page) chosen = &p;
    if (chosen) {
        SetCaption(L"Framework gallery: " + page);
        // The header ends 98 pixels below the title bar, at the foot of the smoke switch; 110
        // leaves a gap of 12.
        chosen->Build(*this, GetTitlebarHeight() + 110);
    } else {
        // Fixed form coordinates: the icon card covers y 130 to 370 and x 24 to 876. The two lower
        // cards start 20 pixels below it, at x 24 to 454 and 470 to 876, so the right edges line
        // up. A change to one card's size means moving the others by hand.
        BuildIcons(24, 130);
        BuildDrawing(24, 390);
        BuildComposition(470, 390);
    }
    UpdateTheme(true);
}

// Takes a width and height, where Place wants edges: AddCard(24, 130, 852, 240, ...) gives the
// rectangle 24, 130, 876, 370. The card is a direct child of the form, so x and y are form
// coordinates even for a card drawn over another one.
Card* GalleryForm::AddCard(int x, int y, int w, int h, const std::wstring& hint) {
    auto* card = Place<Card>(this, RECT{x, y, x + w, y + h});
    card->SetHint(hint);
    return card;
}

void GalleryForm::BuildHeader() {
    const int top = GetTitlebarHeight();
    Place<gallery::Caption>(this, RECT{24, top + 12, 600, top + 52}, L"Framework gallery", -26, true);
    Place<gallery::Caption>(this, RECT{24, top + 52, 600, top + 76},
                   L"Themed, buffered controls with composed transparency. Hover a card for its tooltip.", -13);
    auto* dark = Place<Pill>(this, RECT{640, top + 18, 860, top + 54}, L"Dark theme", wchar_t(0xE734));
    dark->Toggle = true;
    // Read back from the theme manager, which the constructor has already set, so that the switch
    // and the window agree at the start.
    dark->Checked = ThemeManager->DarkTheme();
    dark->SetHint(L"Switches the whole interface between light & dark");
    dark->OnPressed = [](Pill& p) {
        ThemeManager->SetDarkThemeMode(p.Checked ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
    };
    auto* smoke = Place<Pill>(this, RECT{640, top + 62, 860, top + 98}, L"Smoke effect", wchar_t(0xEA3A));
    smoke->SetHint(L"Dims the window for a second, as behind a dialog");
    smoke->OnPressed = [this](Pill&) {
        SetSmokeEffect(true);
        // The member keeps the timer alive after this handler returns. Pressing again during the
        // effect destroys the running timer and starts a new one, so the window stays dimmed until
        // 1200 ms after the last press.
        FSmokeTimer = std::make_unique<platform::Timer>(1200);
        FSmokeTimer->OnTimer = [this] {
            // Stops the timer after one tick. It is disabled and not reset here, because
            // destroying it would also destroy the callback that is running.
            FSmokeTimer->SetEnabled(false);
            SetSmokeEffect(false);
        };
    };
}

void GalleryForm::BuildIcons(int x, int y) {
    auto* card = AddCard(x, y, 852, 240, L"Icon-font glyphs, or their built-in shapes where the font is missing");
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        c.Brush().Style = platform::BrushStyle::Clear;
        c.Font().SetName(ThemeManager->FormFont());
        c.Font().SetHeight(-14);
        c.Font().SetStyle(platform::fsBold);
        c.Font().SetColor(self.Fore());
        RECT title{inner.left, inner.top, inner.right, inner.top + 22};
        std::wstring face = ThemeManager->IconFont();
        DrawTextRect(c, title, L"Icons  (" + face + (IsFontInstalled(face) ? L")" : L" not installed: built-in shapes)"),
                     {FXTextFlag::VerticalCenter});
        c.Font().SetStyle(0);
        FXIconSelect icon(nullptr);
        // Glyphs fill a grid of 36 pixel boxes, 55 apart across and 92 apart down. Glyph 16, for
        // example, falls in column 1, row 1, at inner.left + 55 and inner.top + 34 + 92.
        const int cell = 55, perRow = 15;
        int i = 0;
        for (wchar_t g : kGlyphs) {
            int col = i % perRow, row = i / perRow;
            RECT box{inner.left + col * cell, inner.top + 34 + row * 92, inner.left + col * cell + 36,
                     inner.top + 34 + row * 92 + 36};
            // With 15 glyphs to a row, every fifth one puts the accent colour in columns 0, 5 and
            // 10 of both rows.
            c.Font().SetColor(i % 5 == 0 ? self.AccentColor() : self.Fore());
            icon.SetSelectSegoe(std::wstring(1, g));
            icon.DrawIcon(c, box);
            // The text font is chosen again after each icon, so the label does not depend on the
            // font DrawIcon leaves on the canvas.
            c.Font().SetName(ThemeManager->FormFont());
            c.Font().SetHeight(-11);
            // Mutes the label by moving the text colour towards the background: 90 down per
            // channel in the dark theme, 90 up in the light one.
            c.Font().SetColor(AdjustColorChannels(self.Fore(), ThemeManager->DarkTheme() ? -90 : 90));
            wchar_t code[8];
            swprintf(code, 8, L"%04X", static_cast<unsigned>(g));
            RECT label{box.left - 8, box.bottom + 6, box.right + 8, box.bottom + 22};
            DrawTextRect(c, label, code, {FXTextFlag::Center});
            ++i;
        }
        // A layered icon: a circle with a check mark over it.
        icon.SetSelectSegoe(L"\xEA3A\xE73E");
        c.Font().SetColor(self.AccentColor());
        // After the loop i is the number of glyphs, which is the next free cell. With 28 glyphs
        // that is column 13, row 1; more than 29 glyphs would need a third row and a taller card.
        RECT last{inner.left + (i % perRow) * cell, inner.top + 34 + (i / perRow) * 92, 0, 0};
        last.right = last.left + 36;
        last.bottom = last.top + 36;
        icon.DrawIcon(c, last);
        c.Font().SetName(ThemeManager->FormFont());
        c.Font().SetHeight(-11);
        c.Font().SetColor(AdjustColorChannels(self.Fore(), ThemeManager->DarkTheme() ? -90 : 90));
        DrawTextRect(c, RECT{last.left - 10, last.bottom + 6, last.right + 10, last.bottom + 22}, L"layered",
                     {FXTextFlag::Center});
    };
}

void GalleryForm::BuildDrawing(int x, int y) {
    auto* card = AddCard(x, y, 430, 200, L"Drawing helpers: rounded shapes, frames, wrapped text");
    card->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        c.Brush().Style = platform::BrushStyle::Clear;
        c.Font().SetName(ThemeManager->FormFont());
        c.Font().SetHeight(-14);
        c.Font().SetStyle(platform::fsBold);
        c.Font().SetColor(self.Fore());
        DrawTextRect(c, RECT{inner.left, inner.top, inner.right, inner.top + 22}, L"Drawing", {FXTextFlag::VerticalCenter});
        c.Font().SetStyle(0);
        const int top = inner.top + 34;
        // Brush and pen are released when the callback ends; the drawing calls borrow them through
        // get(). Passing nullptr for the pen gives a shape without an outline, and for the brush
        // one without a filling.
        auto accent = NewGPSolidBrush(ToFXColor(self.AccentColor(), 255));
        GPDrawRoundedRect(c, MakeRoundedRect(RECT{inner.left, top, inner.left + 70, top + 50}, 16), accent.get(), nullptr);
        auto pen = NewGPPen(ToFXColor(self.Fore(), 255), 2);
        GPDrawRoundedRect(c, MakeRoundedRect(RECT{inner.left + 84, top, inner.left + 154, top + 50}, 24), nullptr, pen.get());
        FillRectAlpha(c, RECT{inner.left + 168, top, inner.left + 238, top + 50}, self.AccentColor(), 110);
        // Set again so that the frame and the text below do not depend on the brush FillRectAlpha
        // leaves behind.
        c.Brush().Style = platform::BrushStyle::Clear;
        DrawFrame(c, RECT{inner.left + 252, top, inner.left + 322, top + 50}, self.Fore(), 3, 10);
        GPDrawLine(c, POINT{inner.left + 336, top + 50}, POINT{inner.left + 396, top}, pen.get());
        c.Font().SetHeight(-13);
        c.Font().SetColor(self.Fore());
        DrawTextRect(c, RECT{inner.left, top + 64, inner.right, inner.bottom},
                     L"Wrapped text keeps whole words on a line and always breaks at a line break.\r"
                     L"This line started after one.",
                     {FXTextFlag::WordWrap, FXTextFlag::Left});
    };
}

// The four cards are siblings on the form, not nested, and the order of creation puts the base
// card beneath the rest. The accent card and the rounded card share an area of 60 by 70 pixels, x
// + 110 to x + 170 and y + 80 to y + 150, where the composition can be seen. Moving either one
// apart would empty the sample.
void GalleryForm::BuildComposition(int x, int y) {
    auto* base = AddCard(x, y, 406, 200, L"Transparent controls compose the controls beneath them");
    base->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        c.Brush().Style = platform::BrushStyle::Clear;
        c.Font().SetName(ThemeManager->FormFont());
        c.Font().SetHeight(-14);
        c.Font().SetStyle(platform::fsBold);
        c.Font().SetColor(self.Fore());
        DrawTextRect(c, RECT{inner.left, inner.top, inner.right, inner.top + 22}, L"Composition", {FXTextFlag::VerticalCenter});
        c.Font().SetStyle(0);
        c.Font().SetHeight(-12);
        DrawTextRect(c, RECT{inner.left, inner.bottom - 20, inner.right, inner.bottom},
                     L"Accent card, a transparent card over it, opacity 128", {FXTextFlag::VerticalCenter});
    };
    auto* accent = AddCard(x + 20, y + 50, 150, 100, L"An accent card");
    accent->Accent = true;
    auto* over = AddCard(x + 110, y + 80, 130, 80, L"A rounded card lying over the accent card");
    over->Roundness = 30;
    auto* faded = AddCard(x + 250, y + 50, 130, 100, L"Opacity 128");
    faded->SetOpacity(128);
    faded->Content = [](Card& self, platform::Canvas& c, RECT inner) {
        c.Brush().Style = platform::BrushStyle::Clear;
        c.Font().SetName(ThemeManager->FormFont());
        c.Font().SetHeight(-13);
        c.Font().SetColor(self.Fore());
        DrawTextRect(c, inner, L"Half opacity", {FXTextFlag::Center, FXTextFlag::VerticalCenter});
    };
}

} // namespace gallery
