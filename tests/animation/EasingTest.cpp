/*
 * Checks the easing curves of TIntAniCollection as plain functions from a progress value to an
 * eased value. Some tests check shape: end points, the middle, overshoot, continuity at the
 * bounce's breaks and the mirror relation between In and Out curves. The others compare exact
 * single-precision results at chosen points, so they also fail when a change to the arithmetic
 * alters only the last bit. The tests share nothing but the constant curve tables and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "animation/AnimCollection.h"

namespace {

using C = tav::TIntAniCollection;
using Curve = float (*)(float);

struct Named {
    const char* name;
    Curve fn;
};

// Takes the printed name from the identifier itself: CURVE(Back_In) gives {"Back_In", C::Back_In},
// so a failure message cannot name the wrong curve.
#define CURVE(f) Named{#f, C::f}
const Named kIn[] = {CURVE(Quadratic_In), CURVE(Cubic_In),  CURVE(Quartic_In), CURVE(Quintic_In),
                     CURVE(Back_In),      CURVE(Bounce_In), CURVE(Sine_In),    CURVE(Circle_In)};
const Named kOut[] = {CURVE(Quadratic_Out), CURVE(Cubic_Out),  CURVE(Quartic_Out), CURVE(Quintic_Out),
                      CURVE(Back_Out),      CURVE(Bounce_Out), CURVE(Sine_Out),    CURVE(Circle_Out)};
// Expo_InOut can stand here although Expo_In and Expo_Out are in neither list above: the
// exponential curves miss an exact 0 or 1 at an end, but this one is exactly 0.5 in the middle.
const Named kInOut[] = {CURVE(Quadratic_InOut), CURVE(Cubic_InOut),  CURVE(Quartic_InOut),
                        CURVE(Quintic_InOut),   CURVE(Back_InOut),   CURVE(Bounce_InOut),
                        CURVE(Expo_InOut),      CURVE(Sine_InOut),   CURVE(Circle_InOut),
                        CURVE(Linear)};
#undef CURVE

TEST(Easing, InAndOutCurvesRunFromZeroToOne) {
    // The braces hold two pointers to first elements, so the array lengths are lost and the 8
    // below must match both tables. A ninth curve would go untested without changing it, and a
    // shorter table would be read past its end.
    for (const auto& group : {std::begin(kIn), std::begin(kOut)}) {
        for (const Named* c = group; c != group + 8; ++c) {
            EXPECT_EQ(c->fn(0.0f), 0.0f) << c->name << " at 0";
            EXPECT_EQ(c->fn(1.0f), 1.0f) << c->name << " at 1";
        }
    }
}

TEST(Easing, InOutCurvesPassThroughTheMiddle) {
    for (const Named& c : kInOut) {
        EXPECT_EQ(c.fn(0.5f), 0.5f) << c.name;
        // Continuous there: just below one half the value is close to one half (the circle is
        // steepest there, hence the tolerance).
        EXPECT_NEAR(c.fn(std::nextafter(0.5f, 0.0f)), 0.5f, 1e-3f) << c.name << " left of 0.5";
    }
}

// Values given by the curves' definitions, as single-precision results.
TEST(Easing, KnownValues) {
    // The exponential rows pin the ends that are not exact: Expo_In(0) is 2^-10 = 0.0009765625,
    // Expo_Out(1) is 1 - 2^-10, and Expo_InOut is off by half as much, 2^-11, at both ends.
    // Quadratic_InOut(0.25) is 2 * 0.25^2 = 0.125, and 0.75 gives 1 - 0.125 = 0.875.
    const struct {
        const char* name;
        Curve fn;
        float p;
        float expected;
    } cases[] = {
        {"Expo_In", C::Expo_In, 0.0f, 0.0009765625f},
        {"Expo_In", C::Expo_In, 1.0f, 1.0f},
        {"Expo_Out", C::Expo_Out, 0.0f, 0.0f},
        {"Expo_Out", C::Expo_Out, 1.0f, 0.9990234375f},
        {"Expo_InOut", C::Expo_InOut, 0.0f, 0.00048828125f},
        {"Expo_InOut", C::Expo_InOut, 1.0f, 0.99951171875f},
        {"Sine_In", C::Sine_In, 0.5f, static_cast<float>(1.0 - std::cos(3.141592653589793 / 4))},
        {"Sine_Out", C::Sine_Out, 0.5f, static_cast<float>(std::sin(3.141592653589793 / 4))},
        {"Quadratic_InOut", C::Quadratic_InOut, 0.25f, 0.125f},
        {"Quadratic_InOut", C::Quadratic_InOut, 0.75f, 0.875f},
        {"Circle_Out", C::Circle_Out, 0.0f, 0.0f},
        {"Circle_In", C::Circle_In, 1.0f, 1.0f},
        {"Back_InOut", C::Back_InOut, 0.0f, 0.0f},
        {"Back_InOut", C::Back_InOut, 1.0f, 1.0f},
        {"Bounce_InOut", C::Bounce_InOut, 1.0f, 1.0f},
        {"Circle_InOut", C::Circle_InOut, 0.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.p), c.expected) << c.name << "(" << c.p << ")";
}

// Every curve away from its ends, against the single-precision results of its formula.
TEST(Easing, InteriorValues) {
    // The long decimals are float values written out, as the Linear row shows: 0.3f is really
    // 0.30000001192092896. Rounded, the rows can be checked by hand: Quadratic_Out(0.3) = 1 -
    // 0.7^2 = 0.51, Cubic_InOut(0.3) = 4 * 0.3^3 = 0.108, Expo_In(0.3) = 2^-7 = 0.0078125.
    const struct {
        const char* name;
        Curve fn;
        float at03;
        float at07;
    } cases[] = {
        {"Linear", C::Linear, 0.30000001192092896f, 0.699999988079071f},
        {"Quadratic_In", C::Quadratic_In, 0.09000000357627869f, 0.4899999797344208f},
        {"Quadratic_Out", C::Quadratic_Out, 0.5099999904632568f, 0.9099999666213989f},
        {"Quadratic_InOut", C::Quadratic_InOut, 0.18000000715255737f, 0.8199999928474426f},
        {"Cubic_In", C::Cubic_In, 0.027000002562999725f, 0.34299999475479126f},
        {"Cubic_Out", C::Cubic_Out, 0.6570000052452087f, 0.9729999899864197f},
        {"Cubic_InOut", C::Cubic_InOut, 0.1080000102519989f, 0.8919999599456787f},
        {"Quartic_In", C::Quartic_In, 0.008100001141428947f, 0.2400999814271927f},
        {"Quartic_Out", C::Quartic_Out, 0.7599000334739685f, 0.9919000267982483f},
        {"Quartic_InOut", C::Quartic_InOut, 0.06480000913143158f, 0.9351999759674072f},
        {"Quintic_In", C::Quintic_In, 0.002430000575259328f, 0.168069988489151f},
        {"Quintic_Out", C::Quintic_Out, 0.8319300413131714f, 0.9975699782371521f},
        {"Quintic_InOut", C::Quintic_InOut, 0.038880009204149246f, 0.9611200094223022f},
        {"Back_In", C::Back_In, -0.08019954711198807f, 0.09286771714687347f},
        {"Back_Out", C::Back_Out, 0.9071322679519653f, 1.0801995992660522f},
        {"Back_InOut", C::Back_InOut, -0.07883349061012268f, 1.0788334608078003f},
        {"Bounce_In", C::Bounce_In, 0.06937503814697266f, 0.3193749189376831f},
        {"Bounce_Out", C::Bounce_Out, 0.6806250810623169f, 0.9306249618530273f},
        {"Bounce_InOut", C::Bounce_InOut, 0.04499998688697815f, 0.9550000429153442f},
        {"Expo_In", C::Expo_In, 0.007812500931322575f, 0.1249999925494194f},
        {"Expo_Out", C::Expo_Out, 0.875f, 0.9921875f},
        {"Expo_InOut", C::Expo_InOut, 0.0312500037252903f, 0.96875f},
        {"Sine_In", C::Sine_In, 0.10899348556995392f, 0.5460094809532166f},
        {"Sine_Out", C::Sine_Out, 0.45399051904678345f, 0.8910065293312073f},
        {"Sine_InOut", C::Sine_InOut, 0.20610739290714264f, 0.7938926219940186f},
        {"Circle_In", C::Circle_In, 0.046060800552368164f, 0.2858571410179138f},
        {"Circle_Out", C::Circle_Out, 0.7141428589820862f, 0.9539391994476318f},
        {"Circle_InOut", C::Circle_InOut, 0.10000000894069672f, 0.8999999761581421f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fn(0.3f), c.at03) << c.name << "(0.3)";
        EXPECT_EQ(c.fn(0.7f), c.at07) << c.name << "(0.7)";
    }
}

TEST(Easing, BackOvershootsBothWays) {
    // The start values lie on the wrong side of the expected extremes, so the checks below fail
    // unless the scan really finds a dip and a peak.
    float lowest = 1.0f;
    float lowestAt = 0.0f;
    float highest = 0.0f;
    // Samples 0 to 1 in steps of 0.01, so the place of the minimum is known only to about one
    // step; the tolerance of 0.02 allows two.
    for (int i = 0; i <= 100; ++i) {
        const float p = i / 100.0f;
        if (C::Back_In(p) < lowest) {
            lowest = C::Back_In(p);
            lowestAt = p;
        }
        highest = std::max(highest, C::Back_Out(p));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
    EXPECT_NEAR(lowestAt, 0.42f, 0.02f);
    EXPECT_NEAR(highest, 1.1f, 0.005f);
}

TEST(Easing, BounceIsOneOnBothSidesOfEachBreak) {
    // The breaks are at about 0.364, 0.727 and 0.909. Rounding to float may put p on either side
    // of the true break, so both neighbouring floats are tried as well, to reach the formulas of
    // both arcs.
    for (const double at : {1 / 2.75, 2 / 2.75, 2.5 / 2.75}) {
        const float p = static_cast<float>(at);
        for (const float side : {std::nextafter(p, 0.0f), p, std::nextafter(p, 1.0f)})
            EXPECT_NEAR(C::Bounce_Out(side), 1.0f, 1e-6f) << "at " << side;
    }
    // The descending side of each arc really is a different formula.
    EXPECT_LT(C::Bounce_Out(0.5f), 1.0f);
    // 0.5 lies between the first two breaks and 0.85 between the last two, so each check looks
    // inside a different arc.
    EXPECT_LT(C::Bounce_Out(0.85f), 1.0f);
}

TEST(Easing, InCurvesMirrorOutCurves) {
    // The relation is in(p) = 1 - out(1 - p): for the quadratic at 0.25, 0.0625 = 1 - 0.9375. The
    // sample points are binary fractions, so 1 - p is exact and the tolerance only has to cover
    // rounding inside the curves.
    const std::pair<Curve, Curve> pairs[] = {{C::Quadratic_In, C::Quadratic_Out},
                                             {C::Cubic_In, C::Cubic_Out},
                                             {C::Bounce_In, C::Bounce_Out},
                                             {C::Circle_In, C::Circle_Out}};
    for (const auto& [in, out] : pairs) {
        for (const float p : {0.125f, 0.25f, 0.5f, 0.75f})
            EXPECT_NEAR(in(p), 1.0f - out(1.0f - p), 1e-6f) << "at " << p;
    }
}

} // namespace
