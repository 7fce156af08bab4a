#include <cmath>

#include "noise/fixed_point.h"
#include "noise/noise_generator.h"
#include "platform/clock.h"

namespace swell {

double g_smoothedStep = 0.0;

namespace {

// The blend's phase constant is 3.1415, not pi.
constexpr double kBlendPi = 3.1415;
constexpr double kSmoothingKeep = 0.99;
constexpr double kSmoothingTake = 0.01;
constexpr double kMsToSeconds = 0.001;
constexpr int kBlendFrames = 3;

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
    const double fraction = std::modf(t, &whole);
    const int frame = static_cast<int>(std::fmod(whole, 256.0)) & (kBaseFrameCount - 1);
    return {frame, fraction};
}

}  // namespace

void NoiseGenerator::animateOctaves() {
    ParameterTable& table = *parameters;

    // 1. Octave count, clamped above only.
    const std::int32_t requested = table.entries[PARAM_OCTAVES].value.i;
    octaveCount = requested >= kMaxOctaves ? kMaxOctaves : requested;

    // 2. Amplitudes: falloff^i, normalised by their float sum.
    float sum = 0.0f;
    for (int i = 0; i < octaveCount; ++i) {
        const double falloff = table.getFloat(PARAM_FALLOFF);
        amplitude[i] = static_cast<float>(std::pow(falloff, static_cast<double>(static_cast<float>(i))));
        sum = static_cast<float>(sum + amplitude[i]);
    }
    for (int i = 0; i < octaveCount; ++i) amplitude[i] = amplitude[i] / sum;

    // 3. Clock: the unsigned difference survives a wrap of the millisecond count.
    const std::uint32_t now = readClockMs();
    const std::uint32_t delta = now - lastTickMs;
    lastTickMs = now;
    const double step = (static_cast<double>(table.getFloat(PARAM_ANIM_SPEED)) * kMsToSeconds) * delta;
    g_smoothedStep = kSmoothingKeep * g_smoothedStep + kSmoothingTake * step;

    // 4. Time.
    if (!table.getBool(PARAM_PAUSED)) elapsedTime = elapsedTime + g_smoothedStep;

    // 5. Octave frames: three consecutive base frames with sin^2 weights a
    // third of a period apart, at the octave's own speed.
    double m = 1.0;
    for (int o = 0; o < octaveCount; ++o) {
        const FramePhase phase = splitTime(elapsedTime * m);
        const double a = static_cast<double>(amplitude[o]) * kOne;
        std::int32_t w[kBlendFrames];
        const std::int32_t* b[kBlendFrames];
        for (int k = 0; k < kBlendFrames; ++k) {
            const double s = std::sin(((phase.fraction + 2.0 - k) * kBlendPi) / 3.0);
            w[k] = truncToInt32(s * s / 1.5 * a);
            b[k] = &baseFrames[(phase.frame + k) & (kBaseFrameCount - 1)][0][0];
        }
        std::int32_t* out = &octaveFrames[o][0][0];
        for (int j = 0; j < kFrameCells; ++j) {
            std::int32_t v = wrapMul(w[0], b[0][j]) >> 15;
            v = wrapAdd(v, wrapMul(w[1], b[1][j]) >> 15);
            v = wrapAdd(v, wrapMul(w[2], b[2][j]) >> 15);
            out[j] = v;
        }
        m = static_cast<double>(table.getFloat(PARAM_ANIM_MULTI)) * m;
    }

    // 6. Packing: octaves g..g+3 spread by 8, 4, 2 and 1 into map g/4. Only
    // the four maps the record holds are packed; octaves 16 to 31 are
    // animated and weigh in the normalisation but reach no map.
    for (int q = 0; q < kPackedMapCount && q * kOctavesPerMap < octaveCount; ++q) {
        const int g = q * kOctavesPerMap;
        for (int y = 0; y < kMapSide; ++y) {
            for (int x = 0; x < kMapSide; ++x) {
                std::int32_t p = octaveFrames[g + 3][y & 15][x & 15];
                p = wrapAdd(p, sampleOctave(x, y, 3, g));
                p = wrapAdd(p, sampleOctave(x, y, 2, g + 1));
                p = wrapAdd(p, sampleOctave(x, y, 1, g + 2));
                packedMaps[q][y][x] = p;
            }
        }
    }
}

std::int32_t NoiseGenerator::sampleOctave(std::int32_t x, std::int32_t y, std::int32_t shift,
                                          std::int32_t octave) const {
    const std::int32_t step = 1 << shift;
    const std::int32_t cx = x >> shift, cy = y >> shift;
    const std::int32_t fx = x & (step - 1), fy = y & (step - 1);
    const std::int32_t gx = step - fx, gy = step - fy;
    const std::int32_t x0 = cx & 15, x1 = (cx + 1) & 15;
    const std::int32_t y0 = cy & 15, y1 = (cy + 1) & 15;
    const auto& f = octaveFrames[octave];
    std::int32_t s = wrapMul(gx * gy, f[y0][x0]);
    s = wrapAdd(s, wrapMul(fx * gy, f[y0][x1]));
    s = wrapAdd(s, wrapMul(gx * fy, f[y1][x0]));
    s = wrapAdd(s, wrapMul(fx * fy, f[y1][x1]));
    return s >> (2 * shift);
}

}  // namespace swell
