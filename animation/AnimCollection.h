#pragma once
// The easing curves of the animation engine: each maps a progress P from 0 to 1 to an eased
// progress. Arithmetic is in double; the values named Q, R, A and B in the sources and the
// powers of (1 - P) and (P - 1) are rounded to single precision, as the curves are defined.
// No Windows header: this unit also builds in the host build.

namespace tav {

class TIntAniCollection {
public:
    static float Linear(float P);
    static float Quadratic_In(float P);
    static float Quadratic_Out(float P);
    static float Quadratic_InOut(float P);
    static float Cubic_In(float P);
    static float Cubic_Out(float P);
    static float Cubic_InOut(float P);
    static float Quartic_In(float P);
    static float Quartic_Out(float P);
    static float Quartic_InOut(float P);
    static float Quintic_In(float P);
    static float Quintic_Out(float P);
    static float Quintic_InOut(float P);
    static float Back_In(float P);
    static float Back_Out(float P);
    static float Back_InOut(float P);
    static float Bounce_In(float P);
    static float Bounce_Out(float P);
    static float Bounce_InOut(float P);
    static float Expo_In(float P);
    static float Expo_Out(float P);
    static float Expo_InOut(float P);
    static float Sine_In(float P);
    static float Sine_Out(float P);
    static float Sine_InOut(float P);
    static float Circle_In(float P);
    static float Circle_Out(float P);
    static float Circle_InOut(float P);
};

} // namespace tav

namespace orva {
// The framework's name for the same curves.
using TIntAniCollection = tav::TIntAniCollection;
} // namespace orva
