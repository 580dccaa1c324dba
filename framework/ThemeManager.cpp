/*
 * Holds the program-wide theme: the dark flag, accent, fonts and shared colour sets, all reached
 * through one global manager. A timer compares the system's high-contrast and dark settings with
 * the stored ones. A difference, like a change made by the program, goes through UpdateSettings,
 * which reloads fonts, rebuilds colours and then tells the open forms. High contrast outranks the
 * dark mode and accent settings while it is on. SystemColor and SystemAccentInteractStates are
 * replaced on each rebuild, so pointers to them must not be kept, whereas SystemColorSet stays the
 * same object.
 */
#include "framework/ThemeManager.h"

#include <windows.h>

#include <optional>

#include "framework/FXControl.h"
#include "platform/Application.h"
#include "platform/Color.h"
#include "base/UniqueHandle.h"
#include "utilities/RegistryObject.h"
#include "utilities/TestHooks.h"

namespace orva {

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kDwmKey[] = L"Software\\Microsoft\\Windows\\DWM";
constexpr TColor kDefaultSystemAccent = 0x00D77800;

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 ends the enumeration, as one match is enough.
    return 0;
}

bool FontInstalled(const wchar_t* face) {
    base::UniqueDc dc(::CreateCompatibleDC(nullptr));
    // Without a device context the font counts as not installed, and the caller takes its
    // fallback.
    if (!dc) return false;
    LOGFONTW query{};
    // DEFAULT_CHARSET matches the face in any character set, so a symbol font is found too.
    query.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    ::EnumFontFamiliesExW(dc.get(), &query, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Created before main, freed after it.
struct ThemeManagerLifetime {
    ThemeManagerLifetime() { ThemeManager = new FXThemeManager(); }
    ~ThemeManagerLifetime() {
        delete ThemeManager;
        // Cleared so that code running late in shutdown can test for the manager instead of using
        // a freed one.
        ThemeManager = nullptr;
    }
};

} // namespace

// Null is set before any dynamic initialisation, so it cannot overwrite the manager stored by the
// object below. Static objects in other source files may still run while this is null.
FXThemeManager* ThemeManager = nullptr;
static ThemeManagerLifetime themeManagerLifetime;

bool IsSystemDarkMode() {
    const auto light = tav::ReadDwordValue(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
    // A missing value means light. A stored 1 is light too, and anything else, such as 0, is dark.
    return light && *light != 1;
}

TColor ReadSystemAccentColor(bool Lighten) {
    TColor result = kDefaultSystemAccent;
    if (const auto stored = tav::ReadDwordValue(HKEY_CURRENT_USER, kDwmKey, L"AccentColor")) {
        result = platform::ColorFromAccentValue(*stored);
    }
    return Lighten ? AdjustColorChannels(result, 50) : result;
}

bool IsHighContrastActive() {
    // A test override wins over the system setting, whether it forces the mode on or off.
    if (const auto forced = tav::testhooks::HighContrastOverride()) return *forced;
    HIGHCONTRASTW contrast{};
    // Windows checks this size, so it must be set before the call. A failed call counts as high
    // contrast off.
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The platform has no application styles, so the designer's style is never active.
bool IsDesignerStyleActive() { return false; }

TColor CurrentThemeColor(const FXColorSets& Colors, FXThemeColorKind Kind) {
    // Before the manager exists, or after it is gone, the light colours are used.
    const bool dark = ThemeManager && ThemeManager->DarkTheme();
    switch (Kind) {
    case FXThemeColorKind::Foreground: return dark ? Colors.DarkForeGround() : Colors.LightForeGround();
    case FXThemeColorKind::Accent: return Colors.Accent();
    case FXThemeColorKind::Background: return dark ? Colors.DarkBackGround() : Colors.LightBackGround();
    case FXThemeColorKind::BackgroundInterior:
        // Only the complete sets have interior colours; a plain FXColorSets gives 0.
        if (const auto* complete = dynamic_cast<const FXCompleteColorSets*>(&Colors))
            return dark ? complete->DarkBackGroundInterior() : complete->LightBackGroundInterior();
        return 0;
    }
    return 0;
}

FXThemeManager::FXThemeManager() : FXThemeManager(IsDesignerStyleActive()) {}

FXThemeManager::FXThemeManager(bool Designing) : FDesigning(Designing) {
    // Both flags must be known before the colour sets are built, since the single-theme sets below
    // are resolved with FDarkTheme.
    FHighContrast = !FDesigning && IsHighContrastActive();
    FDarkTheme = FDesigning ? false : IsSystemDarkMode();
    FAutoAccentColor = true;
    LastUpdate = std::chrono::steady_clock::now();
    LoadFontSettings();
    SystemColorSet = std::make_unique<FXCompleteColorSets>();
    SystemColor = std::make_unique<FXCompleteColorSet>(*SystemColorSet, FDarkTheme);
    SystemGrayControl = std::make_unique<FXSingleColorStateSets>();
    SystemAccentInteractStates = std::make_unique<FXSingleColorStateSet>(*SystemGrayControl, FDarkTheme);
    // Reads the accent and fills it into the sets made above, which must therefore all exist. No
    // form is notified from here.
    UpdateColors();
    FSystemToolTip = std::make_unique<FXCompleteColorSets>();
    // At design time nothing is polled, and the theme stays light until it is set.
    if (!FDesigning) {
        FRegistryMonitor = std::make_unique<platform::Timer>(100, true);
        // High contrast is checked first and counts in every mode. The system's dark setting is
        // followed only in Auto, so a forced theme is left alone.
        FRegistryMonitor->OnTimer = [this] {
            if (IsHighContrastActive() != FHighContrast) UpdateSettings();
            else if (FDarkThemeMode == FXDarkSetting::Auto) UpdateThemeInformation();
        };
    }
}

FXThemeManager::~FXThemeManager() {
    // The tick captures this and uses the sets, so it is stopped before they are freed.
    if (FRegistryMonitor) FRegistryMonitor->SetEnabled(false);
    FRegistryMonitor.reset();
    FSystemToolTip.reset();
    SystemColor.reset();
    SystemColorSet.reset();
    SystemGrayControl.reset();
    SystemAccentInteractStates.reset();
}

void FXThemeManager::SetDarkTheme(bool Value) {
    // An unchanged value must not start an update, which would reload everything and notify all
    // the forms.
    if (Value == FDarkTheme) return;
    FDarkTheme = Value;
    UpdateSettings();
}

void FXThemeManager::SetDarkThemeMode(FXDarkSetting Value) {
    FDarkThemeMode = Value;
    // Auto keeps the current flag for now; the next timer tick compares it with the system and
    // switches if they differ.
    const bool wanted = Value == FXDarkSetting::ForceDark    ? true
                        : Value == FXDarkSetting::ForceLight ? false
                                                             : FDarkTheme;
    SetDarkTheme(wanted);
}

void FXThemeManager::SetAccentColor(TColor Value) {
    // Must be off, or UpdateColors would replace the given colour with the system's accent.
    FAutoAccentColor = false;
    FAccentColor = Value;
    UpdateSettings();
}

void FXThemeManager::SetAutoAccentColor(bool Value) {
    FAutoAccentColor = Value;
    // Turning it off keeps the accent last read, so there is nothing to refresh.
    if (Value) UpdateSettings();
}

// The argument's type picks the source: this overload gives the colours resolved for the current
// theme, the next one the set with both light and dark values.
void FXThemeManager::LoadColorSet(FXColorSet& ColorSet) const { ColorSet.Assign(*SystemColor); }

void FXThemeManager::LoadColorSet(FXColorSets& ColorSet) const { ColorSet.Assign(*SystemColorSet); }

TColor FXThemeManager::GetThemePrimaryColor() const noexcept { return FDarkTheme ? 0 : 0xFFFFFF; }

void FXThemeManager::LoadFontSettings() {
    FFormFont = L"Segoe UI";
    FIconFont = FontInstalled(L"Segoe Fluent Icons") ? L"Segoe Fluent Icons" : L"Segoe MDL2 Assets";
    FFormFontHeight = 22;
    FLargeFontHeight = -20;
}

void FXThemeManager::UpdateThemeInformation() {
    // In high contrast the dark flag follows the scheme's window colour. With a black scheme and
    // the system set to light, the comparison below would otherwise differ on every call and
    // update each time.
    if (FHighContrast) return;
    const bool systemDark = IsSystemDarkMode();
    if (systemDark != FDarkTheme) SetDarkTheme(systemDark);
}

TColor FXThemeManager::DisabledTextColor() const {
    return FHighContrast ? static_cast<TColor>(::GetSysColor(COLOR_GRAYTEXT)) : 0x808080;
}

void FXThemeManager::UpdateColors() {
    const bool wasHighContrast = FHighContrast;
    FHighContrast = !FDesigning && IsHighContrastActive();
    // The scheme had overwritten the dark flag, so on leaving high contrast Auto reads it from the
    // system again.
    if (wasHighContrast && !FHighContrast && FDarkThemeMode == FXDarkSetting::Auto) FDarkTheme = IsSystemDarkMode();
    // The set is built once: a program's change to it lasts; a high-contrast scheme lends its
    // colours only while it is on.
    if (FHighContrast) {
        // Saved only on the first pass. A second update while the scheme is on would otherwise
        // store the scheme's colours as the program's own.
        if (!FSetBeforeHighContrast) {
            FSetBeforeHighContrast = std::make_unique<FXCompleteColorSets>();
            FSetBeforeHighContrast->Assign(*SystemColorSet);
        }
        // Both themes take the scheme's colours; the dark flag follows its background, so the
        // controls' own light/dark choices lean the right way.
        const auto sys = [](int index) { return static_cast<TColor>(::GetSysColor(index)); };
        SystemColorSet->SetLightBackGround(sys(COLOR_WINDOW));
        SystemColorSet->SetDarkBackGround(sys(COLOR_WINDOW));
        SystemColorSet->SetLightForeGround(sys(COLOR_WINDOWTEXT));
        SystemColorSet->SetDarkForeGround(sys(COLOR_WINDOWTEXT));
        SystemColorSet->SetLightBackGroundInterior(sys(COLOR_BTNFACE));
        SystemColorSet->SetDarkBackGroundInterior(sys(COLOR_BTNFACE));
        // A black window averages 0 and counts as dark, a white one 255 and counts as light.
        FDarkTheme = ColorChannelAverage(sys(COLOR_WINDOW)) < 128;
    } else if (FSetBeforeHighContrast) {
        SystemColorSet->Assign(*FSetBeforeHighContrast);
        // An empty pointer means no saved set, so the next switch to high contrast saves afresh.
        FSetBeforeHighContrast.reset();
    }
    // Built only now, when both the set's colours and the dark flag are final.
    SystemColor = std::make_unique<FXCompleteColorSet>(*SystemColorSet, FDarkTheme);
    // The scheme's highlight comes first, then the system accent; if neither applies, the colour
    // given to SetAccentColor stays.
    if (FHighContrast) FAccentColor = static_cast<TColor>(::GetSysColor(COLOR_HIGHLIGHT));
    else if (FAutoAccentColor) FAccentColor = ReadSystemAccentColor(true);
    SystemColor->SetAccent(FAccentColor);
    SystemColorSet->SetAccent(FAccentColor);
    SystemGrayControl->SetAccent(FAccentColor);
    SystemAccentInteractStates = std::make_unique<FXSingleColorStateSet>(
        FAccentColor, AdjustColorChannels(FAccentColor, 25), AdjustColorChannels(FAccentColor, -25));
}

void FXThemeManager::UpdateSettings() {
    LastUpdate = std::chrono::steady_clock::now();
    LoadFontSettings();
    // Must come before the notification, because controls read the new colours from the manager
    // while they handle it.
    UpdateColors();
    NotifyUpdate();
}

void FXThemeManager::NotifyUpdate() {
    platform::Application* app = platform::Application::Current();
    // There may be no application yet, for instance before main; then there are no forms to tell.
    if (!app) return;
    // By index, re-reading the count: a form's update may open or close forms.
    for (size_t i = 0; i < app->Forms().size(); ++i) {
        // Forms that are not FXControls are passed over.
        if (auto* control = dynamic_cast<FXControl*>(app->Forms()[i])) control->UpdateTheme(true);
    }
}

void FXThemeManager::MeasuredUpdateSettings() {
    using namespace std::chrono;
    // The cast drops fractions: 0.9 seconds counts as 0 and is ignored, 1.9 counts as 1 and
    // updates. Any UpdateSettings call restarts the wait, and an ignored call is not made up for
    // later.
    const auto whole = duration_cast<seconds>(steady_clock::now() - LastUpdate).count();
    if (whole >= 1) UpdateSettings();
}

} // namespace orva
