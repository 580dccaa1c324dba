/*
 * Computes with colours by splitting them into channels, working on each and packing them again.
 * Some functions resolve a system-colour reference first, while MixColors and ToFXColor refuse one
 * by throwing. ReadableTextColor combines ContrastRatio and MixColors, and resolves both its
 * colours beforehand so that the mixing cannot throw.
 */
#include "framework/Types.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orva {

namespace {

int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }
int Clamp(int v) { return std::clamp(v, 0, 255); }
TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

void RequirePlainColor(TColor c) {
    if (c < 0) throw std::out_of_range("a system colour must be resolved before this use");
}

} // namespace

#ifndef _WIN32
// Outside Windows there are no system colours to refer to.
TColor ColorToRGB(TColor Color) { return Color < 0 ? 0 : Color; }
#endif

TColor AdjustColorChannels(TColor Color, int Amount) {
    const TColor c = ColorToRGB(Color);
    return Rgb(Clamp(Red(c) + Amount), Clamp(Green(c) + Amount), Clamp(Blue(c) + Amount));
}

int ColorChannelAverage(TColor Color) {
    return static_cast<int>((Red(Color) + Green(Color) + Blue(Color)) / 3.0);
}

TColor ColorToGrayscale(TColor Color) {
    const TColor c = ColorToRGB(Color);
    const int m = (Red(c) + Green(c) + Blue(c)) / 3;
    return m * 0x010101;
}

TColor ContrastingSurface(TColor Color) {
    return ColorChannelAverage(Color) > 150 ? 0x00202020 : 0x00F3F3F3;
}

TColor MixColors(TColor From, TColor To, int Amount) {
    RequirePlainColor(From);
    RequirePlainColor(To);
    // The division truncates toward zero: from 200 to 100 with Amount 128 the step is -12800 / 255
    // = -50, which gives 150.
    auto mix = [Amount](int a, int b) { return Clamp(a + (b - a) * Amount / 255); };
    return Rgb(mix(Red(From), Red(To)), mix(Green(From), Green(To)), mix(Blue(From), Blue(To)));
}

namespace {
double Luminance(TColor Color) {
    const TColor c = ColorToRGB(Color);
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0, which bounds the contrast
    // ratio at 1.05 / 0.05 = 21.
    return 0.2126 * linear(Red(c)) + 0.7152 * linear(Green(c)) + 0.0722 * linear(Blue(c));
}
} // namespace

double ContrastRatio(TColor A, TColor B) {
    const double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor ReadableTextColor(TColor Text, TColor Fill) {
    constexpr double kReadable = 4.5;
    const TColor text = ColorToRGB(Text), fill = ColorToRGB(Fill);
    if (ContrastRatio(text, fill) >= kReadable) return text;
    // The better of black and white reaches at least about 4.58 on any fill, the worst case being
    // a fill luminance near 0.18, so the fallback at the end is readable too.
    const TColor target = ContrastRatio(0, fill) >= ContrastRatio(0x00FFFFFF, fill) ? 0 : 0x00FFFFFF;
    // Amount 0 is the text just tested and 255 is the target itself, so neither is tried here.
    for (int amount = 1; amount < 255; ++amount) {
        const TColor moved = MixColors(text, target, amount);
        if (ContrastRatio(moved, fill) >= kReadable) return moved;
    }
    return target;
}

FXColor ToFXColor(TColor Color, std::uint8_t Alpha) {
    RequirePlainColor(Color);
    // Red and blue change places: 0x00D77800 with alpha 255 becomes 0xFF0078D7.
    return (FXColor{Alpha} << 24) | (FXColor(Red(Color)) << 16) | (FXColor(Green(Color)) << 8) |
           FXColor(Blue(Color));
}

} // namespace orva
