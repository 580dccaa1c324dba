/*
 * Evaluates easing curves as stateless functions of a progress P, which is not clamped. The
 * polynomial families share PolyIn, PolyOut and PolyInOut and differ in exponent and scale; the
 * other families carry their own formulas, and the Bounce curves all rest on Bounce_Out. Moving or
 * dropping a rounding through Single can change the last bits of a result.
 */
#include "animation/AnimCollection.h"

#include <cmath>

namespace tav {

namespace {

constexpr double kPi = 3.141592653589793;
// The overshoot constants are single-precision values widened to double.
constexpr double kS = static_cast<double>(1.70158f);
constexpr double kT = static_cast<double>(static_cast<float>(kS * 1.525));

float Single(double v) { return static_cast<float>(v); }
// Zero or negative for P up to 1, so odd powers of it are negative too; R is the same distance
// with a positive sign.
double Q(float P) { return Single(double(P) - 1.0); }
double R(float P) { return Single(1.0 - double(P)); }
double A(float P) { return Single(2.0 * double(P)); }
// Powers of Q or R are rounded to single before they are used.
double PowS(double base, int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= base;
    return Single(r);
}
double Pow(double base, int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= base;
    return r;
}

float PolyIn(float P, int n) { return Single(Pow(P, n)); }
float PolyOut(float P, int n) { return Single(1.0 - PowS(R(P), n)); }
// The first half is scale * P^n; the second mirrors it around (1, 1).
float PolyInOut(float P, int n, double scale) {
    if (P < 0.5f) return Single(scale * Pow(P, n));
    const double q = PowS(Q(P), n);
    // An even power loses the minus sign of Q, so it is subtracted; an odd one keeps it and is
    // added. P = 0.75, n = 3: 4 * (-0.25)^3 + 1 = 0.9375.
    return Single(n % 2 == 0 ? 1.0 - scale * q : scale * q + 1.0);
}

} // namespace

float TIntAniCollection::Linear(float P) { return P; }

float TIntAniCollection::Quadratic_In(float P) { return PolyIn(P, 2); }
float TIntAniCollection::Quadratic_Out(float P) { return PolyOut(P, 2); }
float TIntAniCollection::Quadratic_InOut(float P) { return PolyInOut(P, 2, 2.0); }
float TIntAniCollection::Cubic_In(float P) { return PolyIn(P, 3); }
float TIntAniCollection::Cubic_Out(float P) { return PolyOut(P, 3); }
float TIntAniCollection::Cubic_InOut(float P) { return PolyInOut(P, 3, 4.0); }
float TIntAniCollection::Quartic_In(float P) { return PolyIn(P, 4); }
float TIntAniCollection::Quartic_Out(float P) { return PolyOut(P, 4); }
float TIntAniCollection::Quartic_InOut(float P) { return PolyInOut(P, 4, 8.0); }
float TIntAniCollection::Quintic_In(float P) { return PolyIn(P, 5); }
float TIntAniCollection::Quintic_Out(float P) { return PolyOut(P, 5); }
float TIntAniCollection::Quintic_InOut(float P) { return PolyInOut(P, 5, 16.0); }

float TIntAniCollection::Back_In(float P) {
    const double p = P;
    // Negative until P reaches kS / (kS + 1), about 0.63; P = 0.5 gives about -0.088.
    return Single(p * p * ((kS + 1) * p - kS));
}

float TIntAniCollection::Back_Out(float P) {
    const double q = Q(P);
    return Single(q * q * ((kS + 1) * q + kS) + 1);
}

float TIntAniCollection::Back_InOut(float P) {
    const double a = A(P);
    // a runs from 0 to 1 in this half; below, b runs from -1 to 0, and both halves give 0.5 at P =
    // 0.5.
    if (a / 2 < 0.5) return Single(0.5 * (a * a * ((kT + 1) * a - kT)));
    const double b = Single(a - 2);
    return Single(0.5 * (b * b * ((kT + 1) * b + kT)) + 1);
}

float TIntAniCollection::Bounce_Out(float P) {
    constexpr double k = 7.5625;
    const double p = P;
    // Four parabolas of equal steepness; 7.5625 is 2.75 squared, so this first one reaches 1 at P
    // = 1 / 2.75.
    if (p < 1 / 2.75) return Single(k * p * p);
    double d;
    double base;
    if (p < 2 / 2.75) {
        // d is the distance from the arc's middle and base its lowest value. At either end d is
        // 0.5 / 2.75, which adds 0.25 to 0.75, so neighbouring arcs join at 1.
        d = Single(p - 1.5 / 2.75);
        base = 0.75;
    } else if (p < 2.5 / 2.75) {
        d = Single(p - 2.25 / 2.75);
        base = 0.9375;
    } else {
        d = Single(p - 2.625 / 2.75);
        base = 0.984375;
    }
    return Single(k * d * d + base);
}

float TIntAniCollection::Bounce_In(float P) {
    return Single(1.0 - Bounce_Out(static_cast<float>(R(P))));
}

float TIntAniCollection::Bounce_InOut(float P) {
    const double a = A(P);
    if (a / 2 < 0.5) return Single(0.5 * (1.0 - Bounce_Out(Single(1.0 - a))));
    return Single(0.5 * (Bounce_Out(Single(a - 1.0)) + 1.0));
}

// P = 0 gives 2^-10, about 0.001, not 0; P = 1 gives exactly 1.
float TIntAniCollection::Expo_In(float P) { return Single(std::pow(2.0, 10.0 * Q(P))); }

float TIntAniCollection::Expo_Out(float P) { return Single(1.0 - std::pow(2.0, -10.0 * P)); }

float TIntAniCollection::Expo_InOut(float P) {
    const double a = A(P);
    if (a / 2 < 0.5) return Single(0.5 * std::pow(2.0, 10.0 * (a - 1)));
    return Single(0.5 * (2.0 - std::pow(2.0, -10.0 * (a - 1))));
}

float TIntAniCollection::Sine_In(float P) { return Single(1.0 - std::cos(P * kPi / 2)); }

float TIntAniCollection::Sine_Out(float P) { return Single(std::sin(P * kPi / 2)); }

// One formula serves both halves.
float TIntAniCollection::Sine_InOut(float P) { return Single(0.5 * (1.0 - std::cos(P * kPi))); }

float TIntAniCollection::Circle_In(float P) {
    const double p = P;
    // Past P = 1 the root's argument is negative and the result is NaN, which StepValue turns into
    // the end of the animation.
    return Single(1.0 - std::sqrt(1.0 - p * p));
}

float TIntAniCollection::Circle_Out(float P) {
    const double q = Q(P);
    return Single(std::sqrt(1.0 - q * q));
}

float TIntAniCollection::Circle_InOut(float P) {
    const double a = A(P);
    if (a / 2 < 0.5) return Single(0.5 * (1.0 - std::sqrt(1.0 - a * a)));
    const double b = Single(a - 2);
    return Single(0.5 * (std::sqrt(1.0 - b * b) + 1.0));
}

} // namespace tav
