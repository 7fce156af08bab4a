// Each kernel of each vector level against the same kernel of the plain
// table, on full-range random inputs and odd pitches, so that a failure names
// the kernel and the level at fault rather than a texel of a frame. (The plain
// table itself is held to the oracle by fast_path_test, and its small levels,
// which every level writes with it, to the reference chain of textures_test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__aarch64__) && defined(__linux__)
#include <sys/auxv.h>
#endif

#include "noise/simd_kernels.h"
#include "noise/simd_level.h"

namespace swell {
namespace {

using simd::Kernels;

constexpr int kCells = 256;
constexpr int kMap = 128 * 128;
constexpr unsigned char kCanary = 0xA5;

const Kernels& tableOf(SimdLevel level) { return *simd::kLevelDescriptors[static_cast<int>(level)].kernels; }

std::vector<SimdLevel> vectorLevels() {
    std::vector<SimdLevel> levels;
    for (SimdLevel level : availableSimdLevels())
        if (level != SimdLevel::Plain) levels.push_back(level);
    return levels;
}

// Values of every size: full range, the frames' range, and the edges.
std::vector<std::int32_t> randomValues(std::mt19937& rng, std::size_t n) {
    std::vector<std::int32_t> v(n);
    const std::int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -32769, -32768, -1, 0, 1, 32767, 32768, INT32_MAX};
    for (std::int32_t& x : v) {
        const auto bits = static_cast<std::uint32_t>(rng());
        switch (bits % 3) {
            case 0: x = static_cast<std::int32_t>(rng()); break;
            case 1: x = static_cast<std::int32_t>(bits % 65537u) - 32768; break;
            default: x = edges[(bits >> 8) % std::size(edges)]; break;
        }
    }
    return v;
}

// Texel rows `pitch` bytes apart with canaries between them and around them.
struct TexelBuffer {
    TexelBuffer(int side, std::ptrdiff_t rowPitch)
        : pitch(rowPitch), bytes(static_cast<std::size_t>(rowPitch * side + 64), kCanary) {}
    unsigned char* rows() { return bytes.data() + 32; }
    std::ptrdiff_t pitch;
    std::vector<unsigned char> bytes;
};

::testing::AssertionResult sameInts(const char* what, const std::vector<std::int32_t>& got,
                                    const std::vector<std::int32_t>& want) {
    for (std::size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i])
            return ::testing::AssertionFailure() << what << " element " << i << ": " << got[i] << ", plain " << want[i];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameBytes(const char* what, const TexelBuffer& got, const TexelBuffer& want) {
    for (std::size_t i = 0; i < want.bytes.size(); ++i)
        if (got.bytes[i] != want.bytes[i])
            return ::testing::AssertionFailure() << what << " byte " << i << " (row " << (static_cast<std::ptrdiff_t>(i) - 32) / want.pitch
                                                 << "): " << int(got.bytes[i]) << ", plain " << int(want.bytes[i]);
    return ::testing::AssertionSuccess();
}

class Kernel : public ::testing::TestWithParam<SimdLevel> {
protected:
    const Kernels& vector() const { return tableOf(GetParam()); }
    const Kernels& plain() const { return simd::kPlainKernels; }
    std::mt19937 rng{20251230u};
};

TEST_P(Kernel, BlendFrame) {
    for (int trial = 0; trial < 200; ++trial) {
        const auto b0 = randomValues(rng, kCells), b1 = randomValues(rng, kCells), b2 = randomValues(rng, kCells);
        const auto w = randomValues(rng, 3);
        std::vector<std::int32_t> got(kCells), want(kCells);
        vector().blendFrame(b0.data(), b1.data(), b2.data(), w[0], w[1], w[2], got.data());
        plain().blendFrame(b0.data(), b1.data(), b2.data(), w[0], w[1], w[2], want.data());
        ASSERT_TRUE(sameInts("blendFrame", got, want)) << "trial " << trial;
    }
}

TEST_P(Kernel, PackMapWithAndWithoutItsTexelsAndFirstReduction) {
    auto scratch = std::make_unique<simd::PackScratch>();
    for (int trial = 0; trial < 12; ++trial) {
        std::vector<std::int32_t> frames[4];
        for (auto& f : frames) f = randomValues(rng, kCells);
        const std::int32_t* pointers[4] = {frames[0].data(), frames[1].data(), frames[2].data(), frames[3].data()};
        const std::ptrdiff_t pitch = 256 + (trial % 4) * 3;  // odd pitches too
        const bool outputs = trial % 3 != 2;
        std::vector<std::int32_t> gotMap(kMap), wantMap(kMap), gotLevel1(64 * 64), wantLevel1(64 * 64);
        TexelBuffer gotTexels(128, pitch), wantTexels(128, pitch);
        vector().packMap(pointers, gotMap.data(), outputs ? gotTexels.rows() : nullptr, pitch,
                         outputs ? gotLevel1.data() : nullptr, *scratch);
        plain().packMap(pointers, wantMap.data(), outputs ? wantTexels.rows() : nullptr, pitch,
                        outputs ? wantLevel1.data() : nullptr, *scratch);
        ASSERT_TRUE(sameInts("packMap map", gotMap, wantMap)) << "trial " << trial;
        ASSERT_TRUE(sameBytes("packMap texels", gotTexels, wantTexels)) << "trial " << trial;
        ASSERT_TRUE(sameInts("packMap level 1", gotLevel1, wantLevel1)) << "trial " << trial;
    }
}

TEST_P(Kernel, EncodeMap) {
    for (int trial = 0; trial < 12; ++trial) {
        const auto map = randomValues(rng, kMap);
        const std::ptrdiff_t pitch = 256 + trial;
        std::vector<std::int32_t> gotLevel1(64 * 64), wantLevel1(64 * 64);
        TexelBuffer got(128, pitch), want(128, pitch);
        vector().encodeMap(map.data(), got.rows(), pitch, gotLevel1.data());
        plain().encodeMap(map.data(), want.rows(), pitch, wantLevel1.data());
        ASSERT_TRUE(sameBytes("encodeMap texels", got, want)) << "pitch " << pitch;
        ASSERT_TRUE(sameInts("encodeMap level 1", gotLevel1, wantLevel1)) << "pitch " << pitch;
    }
}

TEST_P(Kernel, EncodeLevelOnEverySideItServes) {
    for (int side : {16, 32, 64, 128}) {
        const auto heights = randomValues(rng, static_cast<std::size_t>(side * side));
        for (std::ptrdiff_t pad : {0, 1, 7, 64}) {
            const std::ptrdiff_t pitch = 2 * side + pad;
            TexelBuffer got(side, pitch), want(side, pitch);
            vector().encodeLevel(heights.data(), side, got.rows(), pitch);
            plain().encodeLevel(heights.data(), side, want.rows(), pitch);
            ASSERT_TRUE(sameBytes("encodeLevel", got, want)) << "side " << side << " pitch " << pitch;
        }
    }
}

TEST_P(Kernel, ReduceLevelOnEverySideItServes) {
    for (int side : {8, 16, 32, 64}) {
        const auto source = randomValues(rng, static_cast<std::size_t>(4 * side * side));
        std::vector<std::int32_t> got(static_cast<std::size_t>(side * side)), want(got.size());
        vector().reduceLevel(source.data(), side, got.data());
        plain().reduceLevel(source.data(), side, want.data());
        ASSERT_TRUE(sameInts("reduceLevel", got, want)) << "side " << side;
    }
}

// "sse2", "sse41", "avx2": test names take no dots.
std::string levelName(const ::testing::TestParamInfo<SimdLevel>& p) {
    std::string name = simdLevelName(p.param);
    std::erase(name, '.');
    return name;
}

INSTANTIATE_TEST_SUITE_P(VectorLevels, Kernel, ::testing::ValuesIn(vectorLevels()), levelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Kernel);

// The list of levels itself: each entry is its own level, each vector level
// the build holds has a table of its own (a table that is the plain one would
// hold plain against plain above and pass), one it does not hold is never
// offered, and every level this processor runs is offered, asked here of the
// processor directly rather than through the list.
TEST(LevelList, EveryVectorLevelHasItsOwnKernels) {
    ASSERT_GE(simd::kLevelDescriptorCount, 2);
    const auto available = availableSimdLevels();
    for (int i = 0; i < simd::kLevelDescriptorCount; ++i) {
        const simd::LevelDescriptor& d = simd::kLevelDescriptors[i];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.level, i);
        EXPECT_STREQ(simdLevelName(static_cast<SimdLevel>(i)), d.name);
        if (d.kernels == nullptr) {
            EXPECT_FALSE(d.processorRuns()) << "a level without a table in this build runs";
            EXPECT_EQ(std::find(available.begin(), available.end(), static_cast<SimdLevel>(i)), available.end());
            continue;
        }
        if (i == static_cast<int>(SimdLevel::Plain)) {
            EXPECT_EQ(d.kernels, &simd::kPlainKernels);
            EXPECT_TRUE(d.processorRuns());
            continue;
        }
        EXPECT_NE(d.kernels, &simd::kPlainKernels);
        EXPECT_NE(d.kernels->blendFrame, simd::kPlainKernels.blendFrame);
        EXPECT_NE(d.kernels->packMap, simd::kPlainKernels.packMap);
        EXPECT_NE(d.kernels->encodeMap, simd::kPlainKernels.encodeMap);
        EXPECT_NE(d.kernels->encodeLevel, simd::kPlainKernels.encodeLevel);
        EXPECT_NE(d.kernels->reduceLevel, simd::kPlainKernels.reduceLevel);
        for (int j = 1; j < i; ++j) {
            if (simd::kLevelDescriptors[j].kernels == nullptr) continue;
            EXPECT_NE(d.kernels, simd::kLevelDescriptors[j].kernels) << "shared with " << j;
        }
    }
}

// What the processor runs, asked of it directly rather than through the list.
struct Feature {
    const char* name;
    bool runs;
};

std::vector<Feature> processorFeatures() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return {
        {"sse2", __builtin_cpu_supports("sse2") != 0},
        {"sse4.1", __builtin_cpu_supports("sse4.1") != 0},
        {"avx2", __builtin_cpu_supports("avx2") != 0},
        {"wasm128", false},
        {"neon", false},
    };
#elif defined(__wasm_simd128__)
    // A module with SIMD128 runs only on an engine that has it.
    return {{"sse2", true}, {"sse4.1", true}, {"avx2", false}, {"wasm128", true}, {"neon", false}};
#elif defined(__aarch64__) && defined(__linux__)
    return {{"sse2", false},
            {"sse4.1", false},
            {"avx2", false},
            {"wasm128", false},
            {"neon", (getauxval(AT_HWCAP) & HWCAP_ASIMD) != 0}};
#else
    return {{"sse2", false}, {"sse4.1", false}, {"avx2", false}, {"wasm128", false}, {"neon", false}};
#endif
}

// The best level both this build holds and the processor runs, found from
// the descriptors' tables and the processor alone.
std::string bestLevelName() {
    std::string best = "plain";
    for (int i = 0; i < simd::kLevelDescriptorCount; ++i) {
        const simd::LevelDescriptor& d = simd::kLevelDescriptors[i];
        if (d.kernels == nullptr) continue;
        for (const Feature& f : processorFeatures())
            if (f.runs && std::string(f.name) == d.name) best = d.name;
    }
    return best;
}

TEST(LevelList, EveryLevelTheProcessorRunsIsOffered) {
    std::vector<std::string> offered;
    for (SimdLevel level : availableSimdLevels()) offered.push_back(simdLevelName(level));
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "plain");
    for (const auto& f : processorFeatures()) {
        const bool isOffered = std::find(offered.begin(), offered.end(), f.name) != offered.end();
        EXPECT_EQ(isOffered, f.runs) << f.name;
    }
    EXPECT_EQ(offered.back(), bestLevelName());
}

// No test of this program sets a level, and ctest runs each test in a process
// of its own: what simdLevel() answers here is the choice of the first use,
// and the frame driver runs that level's own table.
TEST(LevelList, TheFirstUseChoosesTheBestLevelAndItsKernels) {
    const SimdLevel chosen = simdLevel();
    EXPECT_EQ(simdLevelName(chosen), bestLevelName()) << "the first use chose another level than the best one";
    EXPECT_EQ(&activeKernels(), &tableOf(chosen)) << "the active kernels are not the chosen level's";
}

}  // namespace
}  // namespace swell
