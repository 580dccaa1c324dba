#pragma once
// Shared types of the framework: colour values, the enumerations that several units use, and
// the colour arithmetic. Others append their enumerations here. No Windows header: this unit
// also builds in the host build.
#include <cstdint>
#include <initializer_list>

namespace orva {

// 0x00BBGGRR (red in the low byte); negative values refer to system colours.
using TColor = std::int32_t;
// ARGB, alpha in the high byte, as the vector-graphics layer takes it.
using FXColor = std::uint32_t;

enum class FXControlState { None, Hover, Press };
enum class FXDarkSetting { Auto, ForceDark, ForceLight };
enum class FXThemeType { Redraw, Colorization, AppTheme };

// What a blur material shows behind it, and when it refreshes that picture.
enum class FXBlurVersion { WallpaperBlurred, Wallpaper, Screenshot, None };
enum class FXGlassRefreshMode { Automatic, Manual, Timer };
// How a popup menu window opens.
enum class FXAnimateSelection { Instant, Opacity, Linear, Square };
// The kind of a message dialog (stored only).
enum class FXMessageType { Information, Error, Question, Sucess, Warning, Star };

// Resolves a system-colour reference to its RGB value; plain colours come back unchanged.
// Outside Windows (the host build) a system-colour reference resolves to black.
TColor ColorToRGB(TColor Color);

// Adds Amount to red, green and blue separately (after resolving a system colour), each clamped
// to 0..255.
TColor AdjustColorChannels(TColor Color, int Amount);
// Integer part of the mean of the three low bytes as stored (no resolution).
int ColorChannelAverage(TColor Color);
// The grey of the same mean brightness (after resolving a system colour).
TColor ColorToGrayscale(TColor Color);
// A surface colour that contrasts with Color: dark on light colours, light on dark ones.
TColor ContrastingSurface(TColor Color);
// How two colours contrast as text and its fill: (lighter + 0.05) / (darker + 0.05) of their
// relative luminances, from 1 to 21 (after resolving system colours).
double ContrastRatio(TColor A, TColor B);
// Text on Fill when the two contrast at least 4.5:1 (readable text); otherwise Text moved toward
// black or white, whichever contrasts more with Fill, just far enough to reach it.
TColor ReadableTextColor(TColor Text, TColor Fill);
// Per channel From + (To - From) * Amount / 255, truncated, clamped; Amount is 0..255.
// Throws std::out_of_range for a system-colour reference.
TColor MixColors(TColor From, TColor To, int Amount);
// The ARGB form of Color with the given alpha. Throws std::out_of_range for a system-colour
// reference.
FXColor ToFXColor(TColor Color, std::uint8_t Alpha = 255);

// A set of enumeration values (at most 32), as the framework's flag properties use.
template <typename E>
class EnumSet {
public:
    constexpr EnumSet() noexcept = default;
    constexpr EnumSet(std::initializer_list<E> values) noexcept {
        for (E v : values) bits_ |= Bit(v);
    }
    constexpr bool Has(E v) const noexcept { return (bits_ & Bit(v)) != 0; }
    constexpr bool Empty() const noexcept { return bits_ == 0; }
    constexpr EnumSet& operator+=(E v) noexcept { bits_ |= Bit(v); return *this; }
    constexpr EnumSet& operator-=(E v) noexcept { bits_ &= ~Bit(v); return *this; }
    constexpr EnumSet operator+(E v) const noexcept { EnumSet r = *this; r += v; return r; }
    constexpr bool operator==(const EnumSet&) const noexcept = default;
    constexpr std::uint32_t Bits() const noexcept { return bits_; }

private:
    static constexpr std::uint32_t Bit(E v) noexcept { return 1u << static_cast<unsigned>(v); }
    std::uint32_t bits_ = 0;
};

// Text layout flags of the drawing helpers (bit 0 to bit 14 in this order).
enum class FXTextFlag {
    WordWrap, Top, VerticalCenter, Bottom, Left, Center, Right, Auto, NoClip, HotkeyChars,
    TrimCutoff, TrimDots, TrimCharacter, TrimWord, TrimPath
};
using FXTextFlags = EnumSet<FXTextFlag>;

// How a graphic is laid out in a rectangle.
enum class TDrawMode { Fill, Fit, Stretch, Center, CenterFill, Center3Fill, CenterFit, Normal, Tile };

// What an icon selection shows.
enum class FXIconType { Image, BitMap, ImageList, SegoeIcon };

// Navigation keys a windowed control keeps for itself.
enum class FXFocusFlag { CatchTab, CatchLeft, CatchUp, CatchRight, CatchDown };
using FXFocusFlags = EnumSet<FXFocusFlag>;

// Which of the theme's surfaces a panel fills itself with.
enum class FXBackgroundColor { Background, Content };

// What a progress bar shows: a percentage, an endless sliding segment, or a stopped state.
enum class FXProgressKind { Normal, Intermediate, Paused, Error };

// The look and behaviour of a button.
enum class FXButtonKind { Normal, Accent, Toggle, Dropdown, Link, Flat };
// What a button draws around its surface.
enum class FXDetailType { None, Underline, Outline };
// Where an image sits relative to the text.
enum class FXDrawLayout { Left, Top, Right, Bottom };
// Alignment along one direction.
enum class FXLayout { Beginning, Center, Ending };
enum class FXCheckBoxState { Checked, Unchecked, Grayed };
// The case an edit box forces on its text.
enum class FXCharCase { Both, Uppercase, Lowercase };
enum class FXOrientation { Horizontal, Vertical };

} // namespace orva
