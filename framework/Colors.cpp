/*
 * Turns stored light and dark palettes into the colours of one theme. Paired sets keep both
 * variants; LoadFrom or LoadColors copies the half chosen by a dark flag into a resolved set. Most
 * writes to a paired set end in NotifyOwner, which asks the owning control to refresh its theme,
 * while colour writes to resolved sets are silent. Resolved sets are copies, so a later change to
 * a paired set reaches them only when they are loaded again. The Properties lists supply the names
 * by which Assign matches colours between classes.
 */
#include "framework/Colors.h"

#include <windows.h>

#include "framework/FXControl.h"
#include "platform/Component.h"

namespace orva {

using platform::Property;
using platform::PublishedProperty;

// Non-negative values are already plain colours. A negative one names a system colour in its low
// byte: a low byte of 0x0F asks GetSysColor for index 15. The mask keeps the result non-negative,
// so converting it a second time changes nothing.
TColor ColorToRGB(TColor Color) {
    if (Color >= 0) return Color;
    return static_cast<TColor>(::GetSysColor(Color & 0xFF) & 0x00FFFFFF);
}

// --- FXPersistentColor

void FXPersistentColor::Assign(const platform::Persistent& Source) {
    // Matching by name means that assigning a paired FXColorSets to a resolved FXColorSet carries
    // over only Enabled and Accent, since LightBackGround and BackGround are different names.
    // Picking a theme's colours needs LoadFrom.
    if (dynamic_cast<const FXPersistentColor*>(&Source)) {
        platform::AssignProperties(*this, Source);
        return;
    }
    Persistent::Assign(Source);
}

void FXPersistentColor::SetEnabled(bool Value) {
    if (Value == FEnable) return;
    FEnable = Value;
    NotifyOwner();
}

// Does nothing for a null Owner or one that does not implement FXControl. An owner that is a
// control but not a component cannot be loading, so it is updated at once.
void FXPersistentColor::NotifyOwner() {
    auto* control = dynamic_cast<FXControl*>(Owner);
    if (!control) return;
    // A form that is being read or built updates its controls once it is complete.
    auto* component = dynamic_cast<platform::Component*>(Owner);
    if (component && component->IsLoading()) return;
    control->UpdateTheme(true);
}

// --- FXColorSets

namespace {
using Colors5 = std::array<TColor, 5>;
// Accent, light background, light foreground, dark background, dark foreground.
constexpr Colors5 kColorSets = {0x00D47800, 0x00F3F3F3, 0x001B1B1A, 0x00202020, 0x00FFFFFF};
// Differs from kColorSets only in the two backgrounds, which equal the default interior colours of
// FXCompleteColorSets. The order of both tables must follow the accessor indices 0 to 4. Values
// are laid out as 0x00BBGGRR, so 0x00D47800 is red 0, green 120, blue 212.
constexpr Colors5 kFocusColorSets = {0x00D47800, 0x00FBFBFB, 0x001B1B1A, 0x002B2B2B, 0x00FFFFFF};
} // namespace

FXColorSets::FXColorSets(bool FocusControl) : FXColorSets(nullptr, FocusControl) {}

// The palette is copied in the initializer rather than through SetColor, so building a set does
// not notify the owner.
FXColorSets::FXColorSets(platform::Persistent* AOwner, bool FocusControl)
    : FXPersistentColor(AOwner), FColors(FocusControl ? kFocusColorSets : kColorSets) {}

// An index outside 0 to 4 makes at() throw before anything is stored or notified; a negative one
// becomes a huge size_t and throws as well.
void FXColorSets::SetColor(int Index, TColor Value) {
    FColors.at(static_cast<size_t>(Index)) = Value;
    NotifyOwner();
}

// These strings are the keys for Assign, so renaming one stops that colour from being copied to or
// from classes that still use the old name.
std::vector<PublishedProperty> FXColorSets::Properties() const {
    using C = FXColorSets;
    return {
        Property<&C::Enabled, &C::SetEnabled>(L"Enabled"),
        Property<&C::Accent, &C::SetAccent>(L"Accent"),
        Property<&C::LightBackGround, &C::SetLightBackGround>(L"LightBackGround"),
        Property<&C::LightForeGround, &C::SetLightForeGround>(L"LightForeGround"),
        Property<&C::DarkBackGround, &C::SetDarkBackGround>(L"DarkBackGround"),
        Property<&C::DarkForeGround, &C::SetDarkForeGround>(L"DarkForeGround"),
    };
}

// --- FXCompleteColorSets

FXCompleteColorSets::FXCompleteColorSets() : FXColorSets(nullptr, false) {}

// Takes the standard palette, not the focus one; the interior colours come from their member
// initializers.
FXCompleteColorSets::FXCompleteColorSets(platform::Persistent* AOwner) : FXColorSets(AOwner, false) {}

// The interior colours live outside the indexed array, so GetColor and SetColor cannot reach them.
// Like SetColor, this notifies even when the value is unchanged.
void FXCompleteColorSets::SetLightBackGroundInterior(TColor Value) {
    FLightBackGroundInterior = Value;
    NotifyOwner();
}

void FXCompleteColorSets::SetDarkBackGroundInterior(TColor Value) {
    FDarkBackGroundInterior = Value;
    NotifyOwner();
}

std::vector<PublishedProperty> FXCompleteColorSets::Properties() const {
    using C = FXCompleteColorSets;
    // Extends the inherited list, so a property added to FXColorSets is published here too.
    auto list = FXColorSets::Properties();
    list.push_back(Property<&C::LightBackGroundInterior, &C::SetLightBackGroundInterior>(
        L"LightBackGroundInterior"));
    list.push_back(Property<&C::DarkBackGroundInterior, &C::SetDarkBackGroundInterior>(
        L"DarkBackGroundInterior"));
    return list;
}

// --- FXColorSet

FXColorSet::FXColorSet(const FXColorSets& Colors, bool DarkColor) { LoadFrom(Colors, DarkColor); }

// The owner is recorded first, but LoadFrom writes the fields directly, so construction sends no
// notification.
FXColorSet::FXColorSet(platform::Persistent* AOwner, const FXColorSets& Colors, bool DarkColor)
    : FXPersistentColor(AOwner) {
    LoadFrom(Colors, DarkColor);
}

// The accent is common to both themes. With the standard palette and DarkColor set, the background
// becomes 0x00202020 and the foreground 0x00FFFFFF. Enabled and Owner are left alone.
void FXColorSet::LoadFrom(const FXColorSets& Colors, bool DarkColor) {
    FAccent = Colors.Accent();
    FBackGround = DarkColor ? Colors.DarkBackGround() : Colors.LightBackGround();
    FForeground = DarkColor ? Colors.DarkForeGround() : Colors.LightForeGround();
}

std::vector<PublishedProperty> FXColorSet::Properties() const {
    using C = FXColorSet;
    return {
        Property<&C::Accent, &C::SetAccent>(L"Accent"),
        Property<&C::BackGround, &C::SetBackGround>(L"BackGround"),
        Property<&C::ForeGround, &C::SetForeGround>(L"ForeGround"),
    };
}

// --- FXCompleteColorSet

FXCompleteColorSet::FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor) {
    LoadFrom(Colors, DarkColor);
}

// The overload is chosen by the static type of the argument. Passing the same object as a plain
// FXColorSets reference picks the base version, which leaves the interior colour unchanged.
void FXCompleteColorSet::LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor) {
    FXColorSet::LoadFrom(Colors, DarkColor);
    FBackGroundInterior = DarkColor ? Colors.DarkBackGroundInterior() : Colors.LightBackGroundInterior();
}

std::vector<PublishedProperty> FXCompleteColorSet::Properties() const {
    using C = FXCompleteColorSet;
    auto list = FXColorSet::Properties();
    list.push_back(Property<&C::BackGroundInterior, &C::SetBackGroundInterior>(L"BackGroundInterior"));
    return list;
}

// --- FXColorStateSets

namespace {
// Each row is one group of three in state order, and the rows must stay in this sequence because
// GetColor computes positions from it.
constexpr std::array<TColor, 12> kStateColors = {
    0x008B8B8B, 0x009F9F9F, 0x00757575,  // light background None, Hover, Press
    0x001B1B1B, 0x001B1B1B, 0x00878787,  // light foreground
    0x00A29F9D, 0x00B7B5B3, 0x008D8987,  // dark background
    0x00FFFFFF, 0x00FFFFFF, 0x00CECECE,  // dark foreground
};
constexpr std::array<TColor, 6> kSingleStateColors = {
    0x008B8B8B, 0x009F9F9F, 0x00757575,  // light None, Hover, Press
    0x00A29F9D, 0x00B7B5B3, 0x008D8987,  // dark
};
// The same accent also appears in both FXColorSets palettes and as the initial accent of
// FXColorSet, so a new default has to be changed in each place.
constexpr TColor kDefaultAccent = 0x00D47800;

// The tables need None, Hover and Press to be 0, 1 and 2. A larger value would run into the next
// group of colours instead of failing, unless it passed the end of the array.
int StateIndex(FXControlState State) { return static_cast<int>(State); }
} // namespace

FXColorStateSets::FXColorStateSets() : FAccent(kDefaultAccent), FColors(kStateColors) {}

FXColorStateSets::FXColorStateSets(platform::Persistent* AOwner) : FXPersistentColor(AOwner) {}

void FXColorStateSets::SetColor(int Index, TColor Value) {
    FColors.at(static_cast<size_t>(Index)) = Value;
    NotifyOwner();
}

// Dark adds 6, foreground adds 3, and the state picks within the group: dark foreground Press is 6
// + 3 + 2 = 11, which is 0x00CECECE in the default table.
TColor FXColorStateSets::GetColor(bool DarkTheme, bool Foreground, FXControlState State) const {
    return GetColor((DarkTheme ? 6 : 0) + (Foreground ? 3 : 0) + StateIndex(State));
}

// Accent is published like the rest, but its setter only stores the value; the twelve state
// colours and Enabled can notify the owner.
std::vector<PublishedProperty> FXColorStateSets::Properties() const {
    using C = FXColorStateSets;
    return {
        Property<&C::Enabled, &C::SetEnabled>(L"Enabled"),
        Property<&C::Accent, &C::SetAccent>(L"Accent"),
        Property<&C::LightBackgroundNone, &C::SetLightBackgroundNone>(L"LightBackgroundNone"),
        Property<&C::LightBackgroundHover, &C::SetLightBackgroundHover>(L"LightBackgroundHover"),
        Property<&C::LightBackgroundPress, &C::SetLightBackgroundPress>(L"LightBackgroundPress"),
        Property<&C::LightForeGroundNone, &C::SetLightForeGroundNone>(L"LightForeGroundNone"),
        Property<&C::LightForeGroundHover, &C::SetLightForeGroundHover>(L"LightForeGroundHover"),
        Property<&C::LightForeGroundPress, &C::SetLightForeGroundPress>(L"LightForeGroundPress"),
        Property<&C::DarkBackGroundNone, &C::SetDarkBackGroundNone>(L"DarkBackGroundNone"),
        Property<&C::DarkBackGroundHover, &C::SetDarkBackGroundHover>(L"DarkBackGroundHover"),
        Property<&C::DarkBackGroundPress, &C::SetDarkBackGroundPress>(L"DarkBackGroundPress"),
        Property<&C::DarkForeGroundNone, &C::SetDarkForeGroundNone>(L"DarkForeGroundNone"),
        Property<&C::DarkForeGroundHover, &C::SetDarkForeGroundHover>(L"DarkForeGroundHover"),
        Property<&C::DarkForeGroundPress, &C::SetDarkForeGroundPress>(L"DarkForeGroundPress"),
    };
}

// --- FXColorStateSet

FXColorStateSet::FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor) {
    LoadFrom(AFrom, DarkColor);
}

// Copies six of the twelve colours plus the accent. From the default table with DarkColor set, the
// None background is entry 6, 0x00A29F9D. Enabled is not taken over.
void FXColorStateSet::LoadFrom(const FXColorStateSets& AFrom, bool DarkColor) {
    FAccent = AFrom.Accent();
    FBackGroundNone = AFrom.GetColor(DarkColor, false, FXControlState::None);
    FBackGroundHover = AFrom.GetColor(DarkColor, false, FXControlState::Hover);
    FBackGroundPress = AFrom.GetColor(DarkColor, false, FXControlState::Press);
    FForeGroundNone = AFrom.GetColor(DarkColor, true, FXControlState::None);
    FForeGroundHover = AFrom.GetColor(DarkColor, true, FXControlState::Hover);
    FForeGroundPress = AFrom.GetColor(DarkColor, true, FXControlState::Press);
}

// Any state other than Hover or Press falls back to the None colour, so this lookup cannot fail,
// unlike the indexed one in the paired set.
TColor FXColorStateSet::GetColor(bool Foreground, FXControlState State) const {
    switch (State) {
    case FXControlState::Hover: return Foreground ? FForeGroundHover : FBackGroundHover;
    case FXControlState::Press: return Foreground ? FForeGroundPress : FBackGroundPress;
    default: return Foreground ? FForeGroundNone : FBackGroundNone;
    }
}

// The names carry no Light or Dark prefix, so Assign from a paired state set transfers only
// Enabled and Accent.
std::vector<PublishedProperty> FXColorStateSet::Properties() const {
    using C = FXColorStateSet;
    return {
        Property<&C::Enabled, &C::SetEnabled>(L"Enabled"),
        Property<&C::Accent, &C::SetAccent>(L"Accent"),
        Property<&C::BackgroundNone, &C::SetBackgroundNone>(L"BackgroundNone"),
        Property<&C::BackgroundHover, &C::SetBackgroundHover>(L"BackgroundHover"),
        Property<&C::BackgroundPress, &C::SetBackgroundPress>(L"BackgroundPress"),
        Property<&C::ForeGroundNone, &C::SetForeGroundNone>(L"ForeGroundNone"),
        Property<&C::ForeGroundHover, &C::SetForeGroundHover>(L"ForeGroundHover"),
        Property<&C::ForeGroundPress, &C::SetForeGroundPress>(L"ForeGroundPress"),
    };
}

// --- FXSingleColorStateSets

FXSingleColorStateSets::FXSingleColorStateSets()
    : FAccent(kDefaultAccent), FColors(kSingleStateColors) {}

FXSingleColorStateSets::FXSingleColorStateSets(platform::Persistent* AOwner)
    : FXPersistentColor(AOwner) {}

// Valid indices are 0 to 5; others throw from at() with the set unchanged and the owner not told.
void FXSingleColorStateSets::SetColor(int Index, TColor Value) {
    FColors.at(static_cast<size_t>(Index)) = Value;
    NotifyOwner();
}

// The dark half starts at 3, so dark Hover is 3 + 1 = 4, which is 0x00B7B5B3 in the default table.
TColor FXSingleColorStateSets::GetColor(bool DarkTheme, FXControlState State) const {
    return GetColor((DarkTheme ? 3 : 0) + StateIndex(State));
}

std::vector<PublishedProperty> FXSingleColorStateSets::Properties() const {
    using C = FXSingleColorStateSets;
    return {
        Property<&C::Enabled, &C::SetEnabled>(L"Enabled"),
        Property<&C::Accent, &C::SetAccent>(L"Accent"),
        Property<&C::LightNone, &C::SetLightNone>(L"LightNone"),
        Property<&C::LightHover, &C::SetLightHover>(L"LightHover"),
        Property<&C::LightPress, &C::SetLightPress>(L"LightPress"),
        Property<&C::DarkNone, &C::SetDarkNone>(L"DarkNone"),
        Property<&C::DarkHover, &C::SetDarkHover>(L"DarkHover"),
        Property<&C::DarkPress, &C::SetDarkPress>(L"DarkPress"),
    };
}

// --- FXSingleColorStateSet

FXSingleColorStateSet::FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress) {
    LoadColors(ANone, AHover, APress);
}

FXSingleColorStateSet::FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme) {
    LoadColors(Colors, DarkTheme);
}

void FXSingleColorStateSet::LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme) {
    FNone = Colors.GetColor(DarkTheme, FXControlState::None);
    FHover = Colors.GetColor(DarkTheme, FXControlState::Hover);
    FPress = Colors.GetColor(DarkTheme, FXControlState::Press);
}

// Stores directly and notifies nobody; whoever paints from this set has to trigger the repaint.
void FXSingleColorStateSet::LoadColors(TColor ANone, TColor AHover, TColor APress) {
    FNone = ANone;
    FHover = AHover;
    FPress = APress;
}

// Unlike LoadColors, this takes the accent too. Enabled and Owner keep their values, and copying a
// set onto itself changes nothing.
void FXSingleColorStateSet::CopyFrom(const FXSingleColorStateSet& FromSet) {
    FAccent = FromSet.FAccent;
    LoadColors(FromSet.FNone, FromSet.FHover, FromSet.FPress);
}

// States other than Hover and Press use the None colour.
TColor FXSingleColorStateSet::GetColor(FXControlState AState) const {
    switch (AState) {
    case FXControlState::Hover: return FHover;
    case FXControlState::Press: return FPress;
    default: return FNone;
    }
}

// None, Hover and Press do not match the prefixed names of the paired class, so Assign between the
// two shares only Enabled and Accent; LoadColors does the theme selection.
std::vector<PublishedProperty> FXSingleColorStateSet::Properties() const {
    using C = FXSingleColorStateSet;
    return {
        Property<&C::Enabled, &C::SetEnabled>(L"Enabled"),
        Property<&C::Accent, &C::SetAccent>(L"Accent"),
        Property<&C::None, &C::SetNone>(L"None"),
        Property<&C::Hover, &C::SetHover>(L"Hover"),
        Property<&C::Press, &C::SetPress>(L"Press"),
    };
}

} // namespace orva
