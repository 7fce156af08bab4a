// The native and the 32-bit Windows builds must produce the same bits. This
// fingerprint of many frames over a spread of settings was recorded once from
// the native build: it has no source apart from this code, so it says only
// that something changed, not what. It stays because it sees every frame of
// every setting; the same test runs under Wine against the DLL's compiler,
// and scripts/fingerprint.sh compares the builds with each other at run
// time. What the amplitudes must be is held, with values computed apart from
// this code, by the Amplitudes rows of animation_test; the texels by the
// golden cells of noise_golden_test and the oracle of fast_path_test.
#include <gtest/gtest.h>

#include <cstring>

#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

struct Fingerprint {
    std::uint64_t value = 1469598103934665603ull;
    void add(std::uint32_t word) { value = (value ^ word) * 1099511628211ull; }
};

TEST(Determinism, FramesOverASpreadOfSettingsMatchTheReferenceFingerprint) {
    Fingerprint maps, amplitudes;
    for (int trial = 0; trial < 12; ++trial) {
        test::ManualClock clock(0);
        test::FreshGenerator g({.octaves = 32,
                                .falloff = -0.9f + static_cast<float>(trial) * 0.23f,
                                .speed = 0.3f + static_cast<float>(trial) * 1.37f,
                                .multiplier = 0.5f + static_cast<float>(trial) * 0.3f});
        for (int frame = 0; frame < 120; ++frame) {
            clock.advance(16u + static_cast<std::uint32_t>(frame % 3));
            g->animateOctaves(readClockMs());
            for (float a : g->amplitude) {
                std::uint32_t bits;
                std::memcpy(&bits, &a, sizeof bits);
                amplitudes.add(bits);
            }
            for (auto& map : g->packedMaps)
                for (auto& row : map)
                    for (std::int32_t v : row) maps.add(static_cast<std::uint32_t>(v));
        }
    }
    EXPECT_EQ(maps.value, 14564452035498101583ull);
    EXPECT_EQ(amplitudes.value, 5256609266521793955ull);
}

}  // namespace
}  // namespace swell
