// The plug-in computes in its own floating-point environment and gives the
// host's back exactly: the guard on its own over a table of host words, then
// the entry points on a host whose words would trap or change the texels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/fp_environment.h"
#include "plugin/module_state.h"
#include "support/engine_layout.h"
#include "support/hostile_environment.h"
#include "support/manual_clock.h"
#include "support/memory_device.h"
#include "support/plugin_seams.h"
#include "swell.h"

namespace swell {
namespace {

using test::FpWords;

#if defined(__i386__) || defined(__x86_64__)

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
    {"FlushToZeroAndDenormalsAreZero", 0x1F80 | 0x8000 | 0x0040, 0x037F},
    {"DefaultsWithFlagsRaisedInside", 0x1F80, 0x037F, true},
    {"HostileWithFlagsRaisedInside", kHostileMxcsr, kHostileX87Control, true},
    {"RoundUpSinglePrecisionWithFlagsRaisedInside", 0x5F80, 0x087F, true},
    {"EverythingUnmaskedWithFlagsRaisedInside", 0x0000, 0x0040, true},
};

// The words the guard computes in, as documented: MXCSR 0x1F80 (round to
// nearest, every exception masked, no flush-to-zero, no denormals-are-zero)
// and x87 0x037F (round to nearest, every exception masked, 64-bit
// precision). Written here as numbers, not as the guard's own constants.
constexpr std::uint32_t kDocumentedMxcsr = 0x1F80;
constexpr std::uint16_t kDocumentedX87Control = 0x037F;

// Results that a flush-to-zero (a denormal result) or a denormals-are-zero
// (a denormal operand) environment turns into zero.
struct Denormals {
    float halfOfTheSmallestNormal;  // 2^-126 / 2 = 2^-127
    float denormalPlusZero;         // 2^-140 + 0
};

Denormals computeDenormals() {
    volatile float smallestNormal = 0x1p-126f, half = 0.5f, denormal = 0x1p-140f, zero = 0.0f;
    return {smallestNormal * half, denormal + zero};
}

class GuardOnHostWords : public ::testing::TestWithParam<HostWords> {};

TEST_P(GuardOnHostWords, InstallsItsOwnAndRestoresTheHostsExactly) {
    const HostWords host = GetParam();
    const FpWords own{readMxcsr(), readX87Control()};
    FpWords inside{}, after{};
    Denormals denormals{};
    std::uint16_t statusAfter = 0;
    // A host x87 flag that must survive the call: 1 / 0 raises zero-divide.
    asm volatile("fnclex; fld1; fldz; fdivrp; fstp %%st(0)" : : : "memory");
    const std::uint16_t statusBefore = x87Status() & 0x3F;
    writeMxcsr(host.mxcsr);
    writeX87Control(host.x87Control);
    {
        const FpEnvironmentGuard guard;
        inside = {readMxcsr(), readX87Control()};
        denormals = computeDenormals();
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

    EXPECT_EQ(inside.mxcsr, kDocumentedMxcsr) << "the guard's MXCSR is not the documented word";
    EXPECT_EQ(inside.x87Control, kDocumentedX87Control) << "the guard's x87 control word is not the documented word";
    EXPECT_EQ(denormals.halfOfTheSmallestNormal, 0x1p-127f) << "a denormal result was flushed to zero inside the guard";
    EXPECT_EQ(denormals.denormalPlusZero, 0x1p-140f) << "a denormal operand was read as zero inside the guard";
    EXPECT_EQ(after.mxcsr, host.mxcsr);
    EXPECT_EQ(after.x87Control, host.x87Control);
    EXPECT_NE(statusBefore & 0x04, 0);
    EXPECT_EQ(statusAfter, statusBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, GuardOnHostWords, ::testing::ValuesIn(kHostWords),
                         [](const ::testing::TestParamInfo<HostWords>& p) { return std::string(p.param.name); });

#elif defined(__aarch64__)

// FPSR's division-by-zero flag.
constexpr std::uint64_t kDivideByZeroFlag = 1u << 1;

struct HostWords {
    const char* name;
    std::uint64_t fpcr;
};

const HostWords kHostWords[] = {
    {"Defaults", 0},
    {"Hostile", test::kHostileFpcr},
    {"RoundUp", 1u << 22},
    {"RoundDownFlushToZero", (2u << 22) | (1u << 24)},
    {"DefaultNanAndHalfPrecisionAlternative", (1u << 25) | (1u << 26)},
};

class GuardOnHostWords : public ::testing::TestWithParam<HostWords> {};

TEST_P(GuardOnHostWords, InstallsItsOwnAndRestoresTheHostsExactly) {
    const HostWords host = GetParam();
    const std::uint64_t ownFpcr = readFpcr(), ownFpsr = readFpsr();
    // A host flag that must survive the call: 1 / 0 raises division by zero.
    writeFpsr(0);
    volatile float one = 1.0f, zero = 0.0f;
    volatile float quotient = one / zero;
    (void)quotient;
    const std::uint64_t statusBefore = readFpsr();
    writeFpcr(host.fpcr);
    std::uint64_t inside = 0;
    {
        const FpEnvironmentGuard guard;
        inside = readFpcr();
    }
    const std::uint64_t after = readFpcr(), statusAfter = readFpsr();
    writeFpcr(ownFpcr);
    writeFpsr(ownFpsr);

    EXPECT_EQ(inside, kComputeFpcr);
    EXPECT_EQ(after, host.fpcr);
    EXPECT_NE(statusBefore & kDivideByZeroFlag, 0u);
    EXPECT_EQ(statusAfter, statusBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, GuardOnHostWords, ::testing::ValuesIn(kHostWords),
                         [](const ::testing::TestParamInfo<HostWords>& p) { return std::string(p.param.name); });

#endif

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
    std::vector<unsigned char> block(test::kEngineResolverOffset + sizeof(void*), 0);
    const SwellResolver resolver = &resolveToDevice;
    std::memcpy(block.data() + test::kEngineResolverOffset, &resolver, sizeof resolver);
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
        return test::currentFpWords();
    });
    const Outcome hostile = runScript(script, [](auto&& f) { return test::underHostileWords(f); });
    ASSERT_EQ(hostile.texels.size(), normal.texels.size());
    EXPECT_TRUE(hostile.texels == normal.texels) << "texels differ in a hostile environment";
    ASSERT_EQ(hostile.surface.size(), normal.surface.size());
    EXPECT_EQ(std::memcmp(hostile.surface.data(), normal.surface.data(), normal.surface.size() * sizeof(float)), 0)
        << "heights, normals or grid differ in a hostile environment";
    for (const FpWords& w : hostile.words) EXPECT_TRUE(w == test::kHostileWords) << "the host's words were not restored";
}

INSTANTIATE_TEST_SUITE_P(Table, HostileHost, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace swell
