// The octave animation's scalar steps, which every kernel level shares, and
// the spread of one octave frame.
#include <cmath>

#include "noise/animation_shared.h"
#include "noise/clock_step.h"
#include "noise/exact_math.h"
#include "noise/fixed_point.h"
#include "noise/noise_generator.h"

namespace swell {

namespace {

// The blend's phase constant is 3.1415, not pi.
constexpr double kBlendPi = 3.1415;
constexpr double kSmoothingKeep = 0.99;
constexpr double kSmoothingTake = 0.01;
constexpr double kMsToSeconds = 0.001;
constexpr int kBlendFrames = 3;
// From 2^52 on a double holds no fraction: a time there no longer blends, and
// a step that large only lands on an arbitrary frame.
constexpr double kNoFraction = 0x1p52;
constexpr double kFrameCycle = kBaseFrameCount;

// The step a frame adds to the smoothing. One that is not finite (a speed of
// NaN or infinity) or that no double can blend adds nothing, so that such a
// value never settles in the smoothed step or the time: the water slows and
// stands, and moves again once the speed is usable. Every other step, and so
// all of the ordinary arithmetic, is left as it is.
double usableStep(double step) { return std::fabs(step) < kNoFraction ? step : 0.0; }

// The animation time once it reaches 2^52 base frames: taken modulo 256, which
// leaves octave 0's frame and blend exactly as they were (its frame number is
// the integer part modulo 256, and there is no fraction left to keep), so the
// water runs on instead of freezing. Below 2^52 the time is left as it is.
double timeInRange(double t) {
    if (std::fabs(t) < kNoFraction) return t;
    return std::isfinite(t) ? exactFmod(t, kFrameCycle) : 0.0;
}

// The integer frame number of time t, reduced to 0..255, and its fraction.
// p AND 255 of the truncated time is p modulo 256; the reduction is done on
// the double, so times beyond the 32-bit range continue the same cycle. A
// time that is not finite shows frame 0.
struct FramePhase {
    int frame;
    double fraction;
};

FramePhase splitTime(double t) {
    if (!std::isfinite(t)) return {0, 0.0};
    double whole;
    const double fraction = exactModf(t, &whole);
    const int frame = static_cast<int>(exactFmod(whole, 256.0)) & (kBaseFrameCount - 1);
    return {frame, fraction};
}

}  // namespace

void prepareOctaves(NoiseGenerator& g) {
    const ParameterTable& table = *g.parameters;

    // 1. Octave count, clamped above only.
    const std::int32_t requested = table.entries[PARAM_OCTAVES].value.i;
    g.octaveCount = requested >= kMaxOctaves ? kMaxOctaves : requested;

    // 2. Amplitudes: falloff^i, normalised by their float sum. The power and
    // the sines below are the correctly rounded ones of noise/exact_math.h,
    // so that every compiler and C library gives the same bits.
    static_assert(kMaxOctaves - 1 <= kMaxWholePower);
    double powers[kMaxOctaves];
    exactWholePowers(table.getFloat(PARAM_FALLOFF), g.octaveCount, powers);
    float sum = 0.0f;
    for (int i = 0; i < g.octaveCount; ++i) {
        g.amplitude[i] = static_cast<float>(powers[i]);
        sum = static_cast<float>(sum + g.amplitude[i]);
    }
    for (int i = 0; i < g.octaveCount; ++i) g.amplitude[i] = g.amplitude[i] / sum;
}

void advanceAnimation(NoiseGenerator& g, std::uint32_t now, OctaveBlend (&blends)[kMaxOctaves]) {
    ParameterTable& table = *g.parameters;
    prepareOctaves(g);

    // 3. Clock: the unsigned difference survives a wrap of the millisecond
    // count. A reading from a clock that went back is taken as the new
    // origin and moves neither the smoothed step nor the time: the frame
    // holds still, and the next readings move it on as before.
    std::uint32_t delta = 0;
    const bool forward = clockStepForward(g.lastTickMs, now, delta);
    g.lastTickMs = now;
    if (forward) {
        const double step = (static_cast<double>(table.getFloat(PARAM_ANIM_SPEED)) * kMsToSeconds) * delta;
        double& smoothed = *g.smoothedStep;
        smoothed = kSmoothingKeep * smoothed + kSmoothingTake * usableStep(step);

        // 4. Time.
        if (!table.getBool(PARAM_PAUSED)) g.elapsedTime = timeInRange(g.elapsedTime + smoothed);
    }

    blendsAtTime(g, blends);
}

void blendsAtTime(NoiseGenerator& g, OctaveBlend (&blends)[kMaxOctaves]) {
    const ParameterTable& table = *g.parameters;

    // Per octave: three consecutive base frames with sin^2 weights a third of
    // a period apart, at the octave's own speed.
    double m = 1.0;
    for (int o = 0; o < g.octaveCount; ++o) {
        const FramePhase phase = splitTime(g.elapsedTime * m);
        const double a = static_cast<double>(g.amplitude[o]) * kOne;
        for (int k = 0; k < kBlendFrames; ++k) {
            const double s = exactSin(((phase.fraction + 2.0 - k) * kBlendPi) / 3.0);
            blends[o].weight[k] = truncToInt32(s * s / 1.5 * a);
            blends[o].frame[k] = &g.baseFrames[(phase.frame + k) & (kBaseFrameCount - 1)][0][0];
        }
        m = static_cast<double>(table.getFloat(PARAM_ANIM_MULTI)) * m;
    }
}

void setAnimationTime(NoiseGenerator& g, double time, OctaveBlend (&blends)[kMaxOctaves]) {
    prepareOctaves(g);
    g.elapsedTime = timeInRange(time);
    blendsAtTime(g, blends);
}

int packedGroupCount(std::int32_t octaveCount) {
    if (octaveCount <= 0) return 0;
    const int groups = (octaveCount + kOctavesPerMap - 1) / kOctavesPerMap;
    return groups < kPackedMapCount ? groups : kPackedMapCount;
}

void groupFrames(const NoiseGenerator& g, int q, const std::int32_t* (&frames)[kOctavesPerMap]) {
    for (int k = 0; k < kOctavesPerMap; ++k) frames[k] = &g.octaveFrames[q * kOctavesPerMap + k][0][0];
}

std::int32_t NoiseGenerator::sampleOctave(std::int32_t x, std::int32_t y, std::int32_t shift,
                                          std::int32_t octave) const {
    return spreadSample(&octaveFrames[octave][0][0], x, y, shift);
}

}  // namespace swell
