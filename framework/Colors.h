#pragma once
// Colour sets: paired sets hold a light and a dark variant of every colour (what a designer
// stores and what the theme manager keeps as defaults); resolved sets hold one variant (what a
// control paints from). Writing a notifying colour of a set whose Owner implements FXControl
// calls Owner->UpdateTheme(true), unless the owner is being read or built.
// Assign copies every published property the two classes share, by name.
#include <array>

#include "framework/Types.h"
#include "platform/Persistent.h"

namespace orva {

class FXPersistentColor : public platform::Persistent {
public:
    explicit FXPersistentColor(platform::Persistent* AOwner = nullptr) : Owner(AOwner) {}
    FXPersistentColor(const FXPersistentColor&) = delete;
    FXPersistentColor& operator=(const FXPersistentColor&) = delete;

    // Another colour object: the shared properties; anything else fails with AssignError.
    void Assign(const platform::Persistent& Source) override;

    bool Enabled() const noexcept { return FEnable; }
    // Notifies the owner only when the value changes.
    void SetEnabled(bool Value);

    // The form or control holding this set; used only for notification.
    platform::Persistent* Owner;

protected:
    void NotifyOwner();
    bool FEnable = false;
};

// Paired: accent, and light and dark background and foreground (indices 0 to 4).
class FXColorSets : public FXPersistentColor {
public:
    explicit FXColorSets(bool FocusControl = false);
    FXColorSets(platform::Persistent* AOwner, bool FocusControl);

    TColor Accent() const noexcept { return FColors[0]; }
    void SetAccent(TColor Value) { SetColor(0, Value); }
    TColor LightBackGround() const noexcept { return FColors[1]; }
    void SetLightBackGround(TColor Value) { SetColor(1, Value); }
    TColor LightForeGround() const noexcept { return FColors[2]; }
    void SetLightForeGround(TColor Value) { SetColor(2, Value); }
    TColor DarkBackGround() const noexcept { return FColors[3]; }
    void SetDarkBackGround(TColor Value) { SetColor(3, Value); }
    TColor DarkForeGround() const noexcept { return FColors[4]; }
    void SetDarkForeGround(TColor Value) { SetColor(4, Value); }

    TColor GetColor(int Index) const { return FColors.at(static_cast<size_t>(Index)); }
    // Notifies even when the value is unchanged.
    void SetColor(int Index, TColor Value);

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXColorSets"; }

private:
    std::array<TColor, 5> FColors;
};

// Paired, with the colours of surfaces that sit on the background.
class FXCompleteColorSets : public FXColorSets {
public:
    FXCompleteColorSets();
    explicit FXCompleteColorSets(platform::Persistent* AOwner);

    TColor LightBackGroundInterior() const noexcept { return FLightBackGroundInterior; }
    void SetLightBackGroundInterior(TColor Value);
    TColor DarkBackGroundInterior() const noexcept { return FDarkBackGroundInterior; }
    void SetDarkBackGroundInterior(TColor Value);

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXCompleteColorSets"; }

private:
    TColor FLightBackGroundInterior = 0x00FBFBFB;
    TColor FDarkBackGroundInterior = 0x002B2B2B;
};

// Resolved: one theme's accent, background and foreground.
class FXColorSet : public FXPersistentColor {
public:
    FXColorSet() = default;
    explicit FXColorSet(platform::Persistent* AOwner) : FXPersistentColor(AOwner) {}
    FXColorSet(const FXColorSets& Colors, bool DarkColor);
    FXColorSet(platform::Persistent* AOwner, const FXColorSets& Colors, bool DarkColor);

    void LoadFrom(const FXColorSets& Colors, bool DarkColor);

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) noexcept { FAccent = Value; }
    TColor BackGround() const noexcept { return FBackGround; }
    void SetBackGround(TColor Value) noexcept { FBackGround = Value; }
    TColor ForeGround() const noexcept { return FForeground; }
    void SetForeGround(TColor Value) noexcept { FForeground = Value; }

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXColorSet"; }

private:
    TColor FAccent = 0x00D47800;
    TColor FBackGround = 0;
    TColor FForeground = 0;
};

class FXCompleteColorSet : public FXColorSet {
public:
    using FXColorSet::FXColorSet;
    FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor);

    using FXColorSet::LoadFrom;
    void LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor);

    TColor BackGroundInterior() const noexcept { return FBackGroundInterior; }
    void SetBackGroundInterior(TColor Value) noexcept { FBackGroundInterior = Value; }

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXCompleteColorSet"; }

private:
    TColor FBackGroundInterior = 0;
};

// Paired background and foreground per interaction state (indices 0 to 11: light background
// None/Hover/Press, light foreground, dark background, dark foreground).
class FXColorStateSets : public FXPersistentColor {
public:
    FXColorStateSets();
    // Owner only: every colour, the accent included, starts black.
    explicit FXColorStateSets(platform::Persistent* AOwner);

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) noexcept { FAccent = Value; }

    TColor GetColor(int Index) const { return FColors.at(static_cast<size_t>(Index)); }
    // Notifies even when the value is unchanged.
    void SetColor(int Index, TColor Value);
    TColor GetColor(bool DarkTheme, bool Foreground, FXControlState State) const;

#define ORVA_STATE_COLOR(Name, Index)                                  \
    TColor Name() const noexcept { return FColors[Index]; }            \
    void Set##Name(TColor Value) { SetColor(Index, Value); }
    ORVA_STATE_COLOR(LightBackgroundNone, 0)
    ORVA_STATE_COLOR(LightBackgroundHover, 1)
    ORVA_STATE_COLOR(LightBackgroundPress, 2)
    ORVA_STATE_COLOR(LightForeGroundNone, 3)
    ORVA_STATE_COLOR(LightForeGroundHover, 4)
    ORVA_STATE_COLOR(LightForeGroundPress, 5)
    ORVA_STATE_COLOR(DarkBackGroundNone, 6)
    ORVA_STATE_COLOR(DarkBackGroundHover, 7)
    ORVA_STATE_COLOR(DarkBackGroundPress, 8)
    ORVA_STATE_COLOR(DarkForeGroundNone, 9)
    ORVA_STATE_COLOR(DarkForeGroundHover, 10)
    ORVA_STATE_COLOR(DarkForeGroundPress, 11)
#undef ORVA_STATE_COLOR

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXColorStateSets"; }

private:
    TColor FAccent = 0;
    std::array<TColor, 12> FColors{};
};

class FXColorStateSet : public FXPersistentColor {
public:
    FXColorStateSet() = default;
    FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor);

    void LoadFrom(const FXColorStateSets& AFrom, bool DarkColor);
    TColor GetColor(bool Foreground, FXControlState State) const;

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) noexcept { FAccent = Value; }
    TColor BackgroundNone() const noexcept { return FBackGroundNone; }
    void SetBackgroundNone(TColor Value) noexcept { FBackGroundNone = Value; }
    TColor BackgroundHover() const noexcept { return FBackGroundHover; }
    void SetBackgroundHover(TColor Value) noexcept { FBackGroundHover = Value; }
    TColor BackgroundPress() const noexcept { return FBackGroundPress; }
    void SetBackgroundPress(TColor Value) noexcept { FBackGroundPress = Value; }
    TColor ForeGroundNone() const noexcept { return FForeGroundNone; }
    void SetForeGroundNone(TColor Value) noexcept { FForeGroundNone = Value; }
    TColor ForeGroundHover() const noexcept { return FForeGroundHover; }
    void SetForeGroundHover(TColor Value) noexcept { FForeGroundHover = Value; }
    TColor ForeGroundPress() const noexcept { return FForeGroundPress; }
    void SetForeGroundPress(TColor Value) noexcept { FForeGroundPress = Value; }

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXColorStateSet"; }

private:
    TColor FAccent = 0;
    TColor FBackGroundNone = 0;
    TColor FBackGroundHover = 0;
    TColor FBackGroundPress = 0;
    TColor FForeGroundNone = 0;
    TColor FForeGroundHover = 0;
    TColor FForeGroundPress = 0;
};

// Paired, one colour per state (indices 0 to 5: light None/Hover/Press, dark None/Hover/Press).
class FXSingleColorStateSets : public FXPersistentColor {
public:
    FXSingleColorStateSets();
    // Owner only: every colour, the accent included, starts black.
    explicit FXSingleColorStateSets(platform::Persistent* AOwner);

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) noexcept { FAccent = Value; }

    TColor GetColor(int Index) const { return FColors.at(static_cast<size_t>(Index)); }
    // Notifies even when the value is unchanged.
    void SetColor(int Index, TColor Value);
    TColor GetColor(bool DarkTheme, FXControlState State) const;

    TColor LightNone() const noexcept { return FColors[0]; }
    void SetLightNone(TColor Value) { SetColor(0, Value); }
    TColor LightHover() const noexcept { return FColors[1]; }
    void SetLightHover(TColor Value) { SetColor(1, Value); }
    TColor LightPress() const noexcept { return FColors[2]; }
    void SetLightPress(TColor Value) { SetColor(2, Value); }
    TColor DarkNone() const noexcept { return FColors[3]; }
    void SetDarkNone(TColor Value) { SetColor(3, Value); }
    TColor DarkHover() const noexcept { return FColors[4]; }
    void SetDarkHover(TColor Value) { SetColor(4, Value); }
    TColor DarkPress() const noexcept { return FColors[5]; }
    void SetDarkPress(TColor Value) { SetColor(5, Value); }

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXSingleColorStateSets"; }

private:
    TColor FAccent = 0;
    std::array<TColor, 6> FColors{};
};

class FXSingleColorStateSet : public FXPersistentColor {
public:
    // The accent starts black.
    FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress);
    FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme);

    // The three state colours of one theme; the accent is not copied.
    void LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme);
    void LoadColors(TColor ANone, TColor AHover, TColor APress);
    void CopyFrom(const FXSingleColorStateSet& FromSet);
    TColor GetColor(FXControlState AState) const;

    TColor Accent() const noexcept { return FAccent; }
    void SetAccent(TColor Value) noexcept { FAccent = Value; }
    TColor None() const noexcept { return FNone; }
    void SetNone(TColor Value) noexcept { FNone = Value; }
    TColor Hover() const noexcept { return FHover; }
    void SetHover(TColor Value) noexcept { FHover = Value; }
    TColor Press() const noexcept { return FPress; }
    void SetPress(TColor Value) noexcept { FPress = Value; }

    std::vector<platform::PublishedProperty> Properties() const override;
    std::wstring ClassName() const override { return L"FXSingleColorStateSet"; }

private:
    TColor FAccent = 0;
    TColor FNone = 0;
    TColor FHover = 0;
    TColor FPress = 0;
};

} // namespace orva
