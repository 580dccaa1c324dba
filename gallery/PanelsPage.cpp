// Gallery page "panels": the framework panel, the legacy panel and the progress bar in every
// kind and state.
#include "framework/Panels.h"
#include "framework/Progress.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"
#include "gallery/Samples.h"
#include "legacy-visual/Panels.h"
#include "platform/Timer.h"

namespace gallery {

using namespace orva;

namespace {
// Built by hand because Place passes a constructor the form alone, while a caption also needs its
// text, height and weight. The form owns it; the parent decides where the rectangle is measured
// from.
gallery::Caption* Label(FXForm& form, platform::WinControl& parent, RECT r, const std::wstring& text, int height,
                        bool bold = false) {
    auto* c = new gallery::Caption(&form, text, height, bold);
    c->SetBoundsRect(r);
    c->SetParent(&parent);
    return c;
}

// Returns the panel so that a caller can go on to set its bevel, accent line or colours.
FXPanel* AddPanel(FXForm& form, platform::WinControl& parent, RECT r, const std::wstring& caption,
                  FXBackgroundColor back) {
    auto* p = Place<FXPanel>(form, parent, r);
    p->SetBackgroundColor(back);
    p->SetCaption(caption);
    p->SetShowCaption(true);
    p->Font().SetHeight(-13);
    return p;
}

// Lays out two columns of 200 with a gap of 16, so the second starts at x + 216. A row is 70 high
// and y moves by 86, which leaves 16 between rows. From y = 100 the rows start at 132 and 218 and
// the nested sample at 304, ending at 364.
void BuildPanels(FXForm& form, int x, int y) {
    Label(form, form, RECT{x, y, x + 400, y + 24}, L"Panel", -16, true);
    y += 32;
    AddPanel(form, form, RECT{x, y, x + 200, y + 70}, L"Background", FXBackgroundColor::Background)
        ->SetBevelKind(platform::BevelKind::Flat);
    AddPanel(form, form, RECT{x + 216, y, x + 416, y + 70}, L"Content", FXBackgroundColor::Content);
    y += 86;
    auto* accent = AddPanel(form, form, RECT{x, y, x + 200, y + 70}, L"Accent line", FXBackgroundColor::Content);
    accent->SetAccentLine(true);
    auto* custom = AddPanel(form, form, RECT{x + 216, y, x + 416, y + 70}, L"Custom colours", FXBackgroundColor::Content);
    // Both a light and a dark interior are given, so that the sample has its own colour in either
    // theme.
    custom->CustomColors().SetLightBackGroundInterior(0xF4E6D6);
    custom->CustomColors().SetDarkBackGroundInterior(0x503820);
    custom->CustomColors().SetAccent(0x3C14DC);
    custom->CustomColors().SetEnabled(true);
    custom->SetAccentLine(true);
    custom->SetAccentLineWidth(4);
    y += 86;
    auto* outer = AddPanel(form, form, RECT{x, y, x + 416, y + 60}, L"", FXBackgroundColor::Content);
    // Parented to the outer panel, so the rectangle counts from that panel's corner: 140 to 406 of
    // its 416 leaves 10 at the right, and the label below fills 12 to 132.
    auto* inner = Place<tav::CPanel>(form, *outer, RECT{140, 10, 406, 50});
    inner->SetCaption(L"A legacy panel takes its parent's colour");
    inner->Font().SetHeight(-12);
    // The theme's colour is read once, while the page is built; nothing here sets it again after a
    // theme change.
    inner->Font().SetColor(ThemeManager->SystemColor->ForeGround());
    inner->SetBevelKind(platform::BevelKind::Tile);
    Label(form, *outer, RECT{12, 10, 132, 50}, L"Nested:", -13);
}

void BuildLegacyPanels(FXForm& form, int x, int y) {
    Label(form, form, RECT{x, y, x + 400, y + 24}, L"Legacy panel", -16, true);
    y += 32;
    const struct { tav::CAccentColor kind; const wchar_t* name; } kinds[] = {
        {tav::CAccentColor::Accent, L"Accent"},
        {tav::CAccentColor::AccentAdjust, L"AccentAdjust"},
        {tav::CAccentColor::AccentCustom, L"AccentCustom"},
    };
    // Each panel is 48 high and y moves by 58, a gap of 10. The loop leaves y at the place of the
    // fourth panel.
    for (const auto& k : kinds) {
        auto* p = Place<tav::CPanel>(form, form, RECT{x, y, x + 400, y + 48});
        p->SetUseAccentColor(k.kind);
        p->SetCaption(k.name);
        p->Font().SetHeight(-14);
        p->Font().SetColor(0xFFFFFF);
        y += 58;
    }
    // No accent kind is set here, so this panel shows the class's default.
    auto* none = Place<tav::CPanel>(form, form, RECT{x, y, x + 400, y + 48});
    none->SetCaption(L"None: an invisible grouping surface");
    none->Font().SetHeight(-13);
    none->Font().SetColor(ThemeManager->SystemColor->ForeGround());
    none->SetBevelKind(platform::BevelKind::Flat);
}

// Takes y by reference and moves it 30 on, so successive calls stack rows without the caller
// counting. The bar is 20 high and starts 2 below the top of its 24 high label, which centres it.
void AddBar(FXForm& form, platform::WinControl& parent, int& y, const std::wstring& label, float value,
            FXProgressKind kind, bool enabled = true) {
    Label(form, parent, RECT{16, y, 196, y + 24}, label, -13);
    auto* bar = Place<FXProgress>(form, parent, RECT{200, y + 2, 560, y + 22});
    // Turned off before the value is set, so that a fixed sample has no reason to glide to it.
    bar->SetAnimations(false);
    bar->SetValue(value);
    bar->SetProgressKind(kind);
    bar->SetEnabled(enabled);
    y += 30;
}

// Moves a bar to the next of a few values every 1.5 seconds, for as long as the form lives.
class GlideDriver : public platform::Component {
public:
    // The callback holds a plain pointer to the bar and does not own it, so the bar must live as
    // long as the timer can fire. The page gives both the same owner, the form.
    GlideDriver(platform::Component* owner, FXProgress* bar) : platform::Component(owner), FTimer(1500) {
        FTimer.OnTimer = [this, bar] {
            static const float values[] = {80, 35, 100, 10};
            // FStep counts on and the remainder picks the value: 80, 35, 100, 10, then 80 again.
            bar->SetValue(values[FStep++ % 4]);
        };
    }

private:
    platform::Timer FTimer;
    int FStep = 0;
};

// The seven bars start at rows 10 to 190 inside the panel, and the last label ends at 214 of its
// 236. An eighth would end at 244 and need a higher panel.
void BuildProgress(FXForm& form, int x, int y) {
    Label(form, form, RECT{x, y, x + 400, y + 24}, L"Progress bar", -16, true);
    y += 32;
    auto* panel = AddPanel(form, form, RECT{x, y, x + 852, y + 236}, L"", FXBackgroundColor::Content);
    int row = 10;
    AddBar(form, *panel, row, L"Normal, 0 %", 0, FXProgressKind::Normal);
    AddBar(form, *panel, row, L"Normal, 35 %", 35, FXProgressKind::Normal);
    AddBar(form, *panel, row, L"Normal, 100 %", 100, FXProgressKind::Normal);
    AddBar(form, *panel, row, L"Intermediate", 0, FXProgressKind::Intermediate);
    AddBar(form, *panel, row, L"Paused, 60 %", 60, FXProgressKind::Paused);
    AddBar(form, *panel, row, L"Error, 60 %", 60, FXProgressKind::Error);
    AddBar(form, *panel, row, L"Disabled, 50 %", 50, FXProgressKind::Normal, false);
    Label(form, *panel, RECT{590, 10, 840, 34}, L"Gliding between values", -13);
    auto* glide = Place<FXProgress>(form, *panel, RECT{590, 40, 840, 60});
    glide->SetValue(20);
    // No pointer is kept: the form is the owner. Animations stay untouched on this bar, unlike the
    // others, and its starting 20 gives way to 80 at the first tick.
    new GlideDriver(&form, glide);
    Label(form, *panel, RECT{590, 80, 840, 104}, L"Height 8, track 4", -13);
    auto* thick = Place<FXProgress>(form, *panel, RECT{590, 110, 840, 130});
    thick->SetAnimations(false);
    thick->SetProgressHeight(8);
    thick->SetProgressLineHeight(4);
    thick->SetValue(45);
}

// Registered during static initialisation; the builder itself runs when the page is asked for. The
// progress panel ends at top + 568, so a height of top + 600 leaves 32 below it. A taller group
// above must still end before top + 300.
PageRegistration registration(L"panels", [](FXForm& form, int top) {
    form.SetBounds(form.Left(), form.Top(), 900, top + 600);
    BuildPanels(form, 24, top);
    BuildLegacyPanels(form, 470, top);
    BuildProgress(form, 24, top + 300);
});
} // namespace

} // namespace gallery
