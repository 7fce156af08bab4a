// The plug-in computes in its own floating-point environment and gives the
// host's back exactly: the guard on its own over a table of host words, then
// the entry points on a host whose words would trap or change the texels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/fp_environment.h"
#include "plugin/module_state.h"
#include "support/hostile_environment.h"
#include "support/manual_clock.h"
#include "support/memory_device.h"
#include "support/plugin_seams.h"
#include "swell.h"

namespace swell {
namespace {

using test::FpWords;
using test::kHostileMxcsr;
using test::kHostileX87Control;

std::uint16_t x87Status() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    return status;
}

struct HostWords {
    const char* name;
    std::uint32_t mxcsr;
    std::uint16_t x87Control;
    bool raiseInside = false;  // the call raises flags of its own
};

const HostWords kHostWords[] = {
    {"Defaults", 0x1F80, 0x037F},
    {"Hostile", kHostileMxcsr, kHostileX87Control},
    {"RoundDownWithFlagsRaised", 0x3F80 | 0x003F, 0x077F},
    {"RoundUpSinglePrecision", 0x5F80, 0x087F},
    {"EverythingUnmasked", 0x0000, 0x0040},
    {"DefaultsWithFlagsRaisedInside", 0x1F80, 0x037F, true},
    {"HostileWithFlagsRaisedInside", kHostileMxcsr, kHostileX87Control, true},
    {"RoundUpSinglePrecisionWithFlagsRaisedInside", 0x5F80, 0x087F, true},
    {"EverythingUnmaskedWithFlagsRaisedInside", 0x0000, 0x0040, true},
};

class GuardOnHostWords : public ::testing::TestWithParam<HostWords> {};

TEST_P(GuardOnHostWords, InstallsItsOwnAndRestoresTheHostsExactly) {
    const HostWords host = GetParam();
    const FpWords own{readMxcsr(), readX87Control()};
    FpWords inside{}, after{};
    std::uint16_t statusAfter = 0;
    // A host x87 flag that must survive the call: 1 / 0 raises zero-divide.
    asm volatile("fnclex; fld1; fldz; fdivrp; fstp %%st(0)" : : : "memory");
    const std::uint16_t statusBefore = x87Status() & 0x3F;
    writeMxcsr(host.mxcsr);
    writeX87Control(host.x87Control);
    {
        const FpEnvironmentGuard guard;
        inside = {readMxcsr(), readX87Control()};
        // Flags raised inside are the plug-in's, dropped on the way out:
        // x87 invalid (0 / 0) and SSE zero-divide.
        if (host.raiseInside) {
            asm volatile("fldz; fldz; fdivrp; fstp %%st(0)" : : : "memory");
            volatile double zero = 0.0;
            volatile double quotient = 1.0 / zero;
            (void)quotient;
        }
    }
    after = {readMxcsr(), readX87Control()};
    statusAfter = x87Status() & 0x3F;
    writeMxcsr(own.mxcsr);
    asm volatile("fnclex");
    writeX87Control(own.x87Control);

    EXPECT_EQ(inside.mxcsr, kComputeMxcsr);
    EXPECT_EQ(inside.x87Control, kComputeX87Control);
    EXPECT_EQ(after.mxcsr, host.mxcsr);
    EXPECT_EQ(after.x87Control, host.x87Control);
    EXPECT_NE(statusBefore & 0x04, 0);
    EXPECT_EQ(statusAfter, statusBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, GuardOnHostWords, ::testing::ValuesIn(kHostWords),
                         [](const ::testing::TestParamInfo<HostWords>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// The entry points on a hostile host

struct Script {
    const char* name;
    std::int32_t octaves;
    float falloff;
    float speed;
    float multiplier;
};

// A zero amplitude sum (falloff -1, even count: a division by zero), octave
// amplitudes past the float range (overflow), and ordinary water.
const Script kScripts[] = {
    {"ZeroAmplitudeSum", 2, -1.0f, 1.0f, 1.5f},
    {"FortyOctavesAtFalloff100", 40, 100.0f, 1.0f, 1.5f},
    {"Ordinary", 8, 0.5f, 1.0f, 1.5f},
    {"NonFiniteSpeed", 8, 0.5f, 1e30f, 1e20f},
};

MemoryDevice* g_hostDevice = nullptr;
void* SWELL_CALL drawBegin() { return g_hostDevice->device(); }
void* SWELL_CALL resolveToDevice(const char* name) {
    return std::strcmp(name, "draw_begin") == 0 ? reinterpret_cast<void*>(&drawBegin) : nullptr;
}

struct Outcome {
    std::vector<std::uint16_t> texels;  // level 0 of both textures after each frame
    std::vector<float> surface;         // a height, a normal and a small grid after each frame
    std::vector<FpWords> words;         // the host's words after each call
};

// Binding, device, Noiseinit and twelve frames with the surface queries
// after each, from the module's load state, each call made through `call`.
template <typename Wrap>
Outcome runScript(const Script& script, Wrap&& call) {
    swell::test::resetModuleState();
    MemoryDevice device;
    g_hostDevice = &device;
    test::ManualClock clock(5000);
    std::vector<unsigned char> block(SWELL_RESOLVER_OFFSET + sizeof(void*), 0);
    const SwellResolver resolver = &resolveToDevice;
    std::memcpy(block.data() + SWELL_RESOLVER_OFFSET, &resolver, sizeof resolver);
    Outcome o;
    const auto record = [&](const FpWords& w) { o.words.push_back(w); };
    record(call([&] { A6_DLLAPI(block.data()); }));
    record(call([&] { NoiseDeviceinit(); }));
    record(call([&] { Noiseinit(128, 0, script.octaves, script.falloff, script.speed, script.multiplier); }));
    for (int f = 0; f < 12; ++f) {
        clock.advance(16 + static_cast<std::uint32_t>(f % 3) * 40);
        record(call([] { NoiseUpdate(); }));
        for (int id = 0; id < 2; ++id)
            for (int r = 0; r < kMapSide; ++r)
                for (int k = 0; k < kMapSide; ++k) o.texels.push_back(device.texel(id, 0, r, k));
        constexpr int kSide = 5;
        float surface[1 + 3 + kSide * kSide * 8] = {};
        const float x = -3.7f * static_cast<float>(f), z = 11.25f + static_cast<float>(f);
        record(call([&] { NoiseHeightAt(x, z, &surface[0]); }));
        record(call([&] { NoiseNormalAt(x, z, &surface[1]); }));
        record(call([&] { NoiseGrid(kSide, kSide, x, z, 0.75f, &surface[4], 32); }));
        o.surface.insert(o.surface.end(), std::begin(surface), std::end(surface));
    }
    EXPECT_TRUE(device.violations().empty());
    swell::test::resetModuleState();
    return o;
}

class HostileHost : public ::testing::TestWithParam<Script> {};

TEST_P(HostileHost, NeverTrapsGivesTheSameTexelsAndGetsItsWordsBack) {
    const Script script = GetParam();
    const Outcome normal = runScript(script, [](auto&& f) {
        f();
        return FpWords{readMxcsr(), readX87Control()};
    });
    const Outcome hostile = runScript(script, [](auto&& f) { return test::underHostileWords(f); });
    ASSERT_EQ(hostile.texels.size(), normal.texels.size());
    EXPECT_TRUE(hostile.texels == normal.texels) << "texels differ in a hostile environment";
    ASSERT_EQ(hostile.surface.size(), normal.surface.size());
    EXPECT_EQ(std::memcmp(hostile.surface.data(), normal.surface.data(), normal.surface.size() * sizeof(float)), 0)
        << "heights, normals or grid differ in a hostile environment";
    for (const FpWords& w : hostile.words) {
        EXPECT_EQ(w.mxcsr, kHostileMxcsr);
        EXPECT_EQ(w.x87Control, kHostileX87Control);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileHost, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace swell
