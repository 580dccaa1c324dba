#pragma once
// Shared types of the framework: colour values, the enumerations that several units use, and
// the colour arithmetic. Others append their enumerations here. No Windows header: this unit
// also builds in the host build.
#include <cstdint>

namespace orva {

// 0x00BBGGRR (red in the low byte); negative values refer to system colours.
using TColor = std::int32_t;
// ARGB, alpha in the high byte, as the vector-graphics layer takes it.
using FXColor = std::uint32_t;

enum class FXControlState { None, Hover, Press };
enum class FXDarkSetting { Auto, ForceDark, ForceLight };
enum class FXThemeType { Redraw, Colorization, AppTheme };

// Resolves a system-colour reference to its RGB value; plain colours come back unchanged.
// Defined by the platform side (Colors.cpp); a host program that needs it brings its own.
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
// Per channel From + (To - From) * Amount / 255, truncated, clamped; Amount is 0..255.
// Throws std::out_of_range for a system-colour reference.
TColor MixColors(TColor From, TColor To, int Amount);
// The ARGB form of Color with the given alpha. Throws std::out_of_range for a system-colour
// reference.
FXColor ToFXColor(TColor Color, std::uint8_t Alpha = 255);

} // namespace orva
