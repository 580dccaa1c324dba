#include "framework/Types.h"

#include <algorithm>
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
    auto mix = [Amount](int a, int b) { return Clamp(a + (b - a) * Amount / 255); };
    return Rgb(mix(Red(From), Red(To)), mix(Green(From), Green(To)), mix(Blue(From), Blue(To)));
}

FXColor ToFXColor(TColor Color, std::uint8_t Alpha) {
    RequirePlainColor(Color);
    return (FXColor{Alpha} << 24) | (FXColor(Red(Color)) << 16) | (FXColor(Green(Color)) << 8) |
           FXColor(Blue(Color));
}

} // namespace orva
