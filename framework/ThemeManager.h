#pragma once
// The single authority on the look of the interface: light or dark, the accent colour, the
// font faces and heights, and the default colour sets that forms and controls resolve their
// colours from. The process-wide instance is ThemeManager, created before main and freed after
// it. In Auto mode it follows the system's light/dark flag (polled every 100 ms on the main
// thread's message loop); every change ends in UpdateSettings, which reaches every open form
// of the application that implements FXControl with UpdateTheme(true).
#include <chrono>
#include <memory>
#include <string>

#include "framework/Colors.h"
#include "framework/Types.h"
#include "platform/Timer.h"

namespace orva {

enum class FXThemeColorKind { Foreground, Accent, Background, BackgroundInterior };

class FXThemeManager {
public:
    // Designing when the designer's style is active.
    FXThemeManager();
    explicit FXThemeManager(bool Designing);
    ~FXThemeManager();
    FXThemeManager(const FXThemeManager&) = delete;
    FXThemeManager& operator=(const FXThemeManager&) = delete;

    bool DarkTheme() const noexcept { return FDarkTheme; }
    void SetDarkTheme(bool Value);
    FXDarkSetting DarkThemeMode() const noexcept { return FDarkThemeMode; }
    void SetDarkThemeMode(FXDarkSetting Value);
    TColor AccentColor() const noexcept { return FAccentColor; }
    // Stops following the system accent.
    void SetAccentColor(TColor Value);
    bool AutoAccentColor() const noexcept { return FAutoAccentColor; }
    void SetAutoAccentColor(bool Value);
    bool Designing() const noexcept { return FDesigning; }
    // The system's high-contrast mode as last read; while on, the system colours of the contrast
    // scheme replace the theme's (background, text, accent, unavailable text).
    bool HighContrast() const noexcept { return FHighContrast; }
    // The text colour of an unavailable control: the scheme's grey text in high contrast.
    TColor DisabledTextColor() const;

    // Plain settings; every update puts the standard values back.
    const std::wstring& FormFont() const noexcept { return FFormFont; }
    void SetFormFont(const std::wstring& Value) { FFormFont = Value; }
    const std::wstring& IconFont() const noexcept { return FIconFont; }
    void SetIconFont(const std::wstring& Value) { FIconFont = Value; }
    int FormFontHeight() const noexcept { return FFormFontHeight; }
    void SetFormFontHeight(int Value) noexcept { FFormFontHeight = Value; }
    int LargeFontHeight() const noexcept { return FLargeFontHeight; }
    void SetLargeFontHeight(int Value) noexcept { FLargeFontHeight = Value; }

    // The system colours (SystemColor) or the paired defaults (SystemColorSet), by Assign.
    void LoadColorSet(FXColorSet& ColorSet) const;
    void LoadColorSet(FXColorSets& ColorSet) const;
    // White in the light theme, black in the dark one.
    TColor GetThemePrimaryColor() const noexcept;

    void LoadFontSettings();
    // Applies the system's dark flag when it differs.
    void UpdateThemeInformation();
    void UpdateColors();
    void UpdateSettings();
    void NotifyUpdate();
    // UpdateSettings, at most once a second (for bursts of system colourisation messages).
    void MeasuredUpdateSettings();

    // The monitor timer; nullptr when designing.
    const platform::Timer* RegistryMonitor() const noexcept { return FRegistryMonitor.get(); }

    std::chrono::steady_clock::time_point LastUpdate;
    std::unique_ptr<FXCompleteColorSets> SystemColorSet;
    std::unique_ptr<FXCompleteColorSet> SystemColor;
    std::unique_ptr<FXSingleColorStateSets> SystemGrayControl;
    std::unique_ptr<FXSingleColorStateSet> SystemAccentInteractStates;
    std::unique_ptr<FXCompleteColorSets> FSystemToolTip;

private:
    std::unique_ptr<platform::Timer> FRegistryMonitor;
    bool FDarkTheme = false;
    FXDarkSetting FDarkThemeMode = FXDarkSetting::Auto;
    std::wstring FFormFont;
    std::wstring FIconFont;
    int FFormFontHeight = 0;
    int FLargeFontHeight = 0;
    TColor FAccentColor = 0;
    bool FAutoAccentColor = true;
    bool FDesigning = false;
    bool FHighContrast = false;
    // The program's default set while a high-contrast scheme has replaced its colours.
    std::unique_ptr<FXCompleteColorSets> FSetBeforeHighContrast;
};

// The process-wide theme manager.
extern FXThemeManager* ThemeManager;

// A colour of Colors for the current theme (BackgroundInterior: 0 unless Colors is complete).
TColor CurrentThemeColor(const FXColorSets& Colors, FXThemeColorKind Kind);
// The system's "apps use the light theme" flag, inverted; light when unreadable.
bool IsSystemDarkMode();
// The window manager's accent colour (0x00D77800 when unreadable), lightened by 50 on request.
TColor ReadSystemAccentColor(bool Lighten);
// Whether the system's high-contrast mode is on.
bool IsHighContrastActive();
// Whether the visual designer's style is active.
bool IsDesignerStyleActive();

} // namespace orva
