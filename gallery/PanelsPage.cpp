// Gallery page "panels": the framework panel, the legacy panel and the progress bar in every
// kind and state.
#include "framework/Panels.h"
#include "framework/Progress.h"
#include "framework/ThemeManager.h"
#include "gallery/Pages.h"
#include "gallery/Samples.h"
#include "legacy-visual/Panels.h"
#include "platform/Timer.h"
#include <memory>

namespace gallery {

using namespace orva;

namespace {
class PanelsPage : public FXForm {
public:
    explicit PanelsPage(bool dark) : FXForm(nullptr) {
        ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        SetCaption(L"Framework gallery");
        SetPosition(platform::FormPosition::ScreenCenter);
        SetBounds(0, 0, 900, 640);
        const int top = GetTitlebarHeight();
        Place<gallery::Caption>(this, RECT{24, top + 8, 860, top + 44}, L"Panels and progress bars", -24, true);
        BuildPanels(24, top + 56);
        BuildLegacyPanels(470, top + 56);
        BuildProgress(24, top + 300);
        UpdateTheme(true);
    }

private:
    FXPanel* AddPanel(platform::WinControl* parent, RECT r, const std::wstring& caption, FXBackgroundColor back) {
        auto* p = Place<FXPanel>(parent, r);
        p->SetBackgroundColor(back);
        p->SetCaption(caption);
        p->SetShowCaption(true);
        p->Font().SetHeight(-13);
        return p;
    }

    void BuildPanels(int x, int y) {
        Place<gallery::Caption>(this, RECT{x, y, x + 400, y + 24}, L"Panel", -16, true);
        y += 32;
        AddPanel(this, RECT{x, y, x + 200, y + 70}, L"Background", FXBackgroundColor::Background)
            ->SetBevelKind(platform::BevelKind::Flat);
        AddPanel(this, RECT{x + 216, y, x + 416, y + 70}, L"Content", FXBackgroundColor::Content);
        y += 86;
        auto* accent = AddPanel(this, RECT{x, y, x + 200, y + 70}, L"Accent line", FXBackgroundColor::Content);
        accent->SetAccentLine(true);
        auto* custom = AddPanel(this, RECT{x + 216, y, x + 416, y + 70}, L"Custom colours", FXBackgroundColor::Content);
        custom->CustomColors().SetLightBackGroundInterior(0xF4E6D6);
        custom->CustomColors().SetDarkBackGroundInterior(0x503820);
        custom->CustomColors().SetAccent(0x3C14DC);
        custom->CustomColors().SetEnabled(true);
        custom->SetAccentLine(true);
        custom->SetAccentLineWidth(4);
        y += 86;
        auto* outer = AddPanel(this, RECT{x, y, x + 416, y + 60}, L"", FXBackgroundColor::Content);
        auto* inner = Place<tav::CPanel>(outer, RECT{140, 10, 406, 50});
        inner->SetCaption(L"A legacy panel takes its parent's colour");
        inner->Font().SetHeight(-12);
        inner->Font().SetColor(ThemeManager->SystemColor->ForeGround());
        inner->SetBevelKind(platform::BevelKind::Tile);
        auto* label = Place<gallery::Caption>(outer, RECT{12, 10, 132, 50}, L"Nested:", -13);
        label->SetTransparent(false);
    }

    void BuildLegacyPanels(int x, int y) {
        Place<gallery::Caption>(this, RECT{x, y, x + 400, y + 24}, L"Legacy panel", -16, true);
        y += 32;
        const struct { tav::CAccentColor kind; const wchar_t* name; } kinds[] = {
            {tav::CAccentColor::Accent, L"Accent"},
            {tav::CAccentColor::AccentAdjust, L"AccentAdjust"},
            {tav::CAccentColor::AccentCustom, L"AccentCustom"},
        };
        for (const auto& k : kinds) {
            auto* p = Place<tav::CPanel>(this, RECT{x, y, x + 400, y + 48});
            p->SetUseAccentColor(k.kind);
            p->SetCaption(k.name);
            p->Font().SetHeight(-14);
            p->Font().SetColor(0xFFFFFF);
            y += 58;
        }
        auto* none = Place<tav::CPanel>(this, RECT{x, y, x + 400, y + 48});
        none->SetCaption(L"None: an invisible grouping surface");
        none->Font().SetHeight(-13);
        none->Font().SetColor(ThemeManager->SystemColor->ForeGround());
        none->SetBevelKind(platform::BevelKind::Flat);
    }

    void AddBar(platform::WinControl* parent, int& y, const std::wstring& label, float value, FXProgressKind kind,
                bool enabled = true) {
        Place<gallery::Caption>(parent, RECT{16, y, 196, y + 24}, label, -13);
        auto* bar = Place<FXProgress>(parent, RECT{200, y + 2, 560, y + 22});
        bar->SetAnimations(false);
        bar->SetValue(value);
        bar->SetProgressKind(kind);
        bar->SetEnabled(enabled);
        y += 30;
    }

    void BuildProgress(int x, int y) {
        Place<gallery::Caption>(this, RECT{x, y, x + 400, y + 24}, L"Progress bar", -16, true);
        y += 32;
        auto* panel = AddPanel(this, RECT{x, y, x + 852, y + 250}, L"", FXBackgroundColor::Content);
        int row = 10;
        AddBar(panel, row, L"Normal, 0 %", 0, FXProgressKind::Normal);
        AddBar(panel, row, L"Normal, 35 %", 35, FXProgressKind::Normal);
        AddBar(panel, row, L"Normal, 100 %", 100, FXProgressKind::Normal);
        AddBar(panel, row, L"Intermediate", 0, FXProgressKind::Intermediate);
        AddBar(panel, row, L"Paused, 60 %", 60, FXProgressKind::Paused);
        AddBar(panel, row, L"Error, 60 %", 60, FXProgressKind::Error);
        AddBar(panel, row, L"Disabled, 50 %", 50, FXProgressKind::Normal, false);
        Place<gallery::Caption>(panel, RECT{590, 10, 840, 34}, L"Gliding between values", -13);
        auto* glide = Place<FXProgress>(panel, RECT{590, 40, 840, 60});
        glide->SetValue(20);
        Place<gallery::Caption>(panel, RECT{590, 80, 840, 104}, L"Height 8, track 4", -13);
        auto* thick = Place<FXProgress>(panel, RECT{590, 110, 840, 130});
        thick->SetAnimations(false);
        thick->SetProgressHeight(8);
        thick->SetProgressLineHeight(4);
        thick->SetValue(45);
        FGlideTimer = std::make_unique<platform::Timer>(1500);
        FGlideTimer->OnTimer = [glide, step = 0]() mutable {
            static const float values[] = {80, 35, 100, 10};
            glide->SetValue(values[step++ % 4]);
        };
    }

    std::unique_ptr<platform::Timer> FGlideTimer;
};

PageRegistration registration(L"panels", [](bool dark) -> FXForm* { return new PanelsPage(dark); });
} // namespace

} // namespace gallery
