// The fuzz harness's own machinery (fuzz/operations.h): the memo of the plain
// kernels must give their bytes exactly, for an input seen before and for one
// that differs from it in a single cell; the memo of the base frames must
// leave the frames and the random source as building them does; and a run
// must report the features the fuzzer steers by (row padding, level counts,
// locks granted and refused, textures made).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "../fuzz/operations.h"

namespace swell {
namespace {

using Bytes = std::vector<unsigned char>;
using Ints = std::vector<std::int32_t>;

Ints randomInts(std::size_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    Ints values(n);
    for (std::int32_t& v : values) v = static_cast<std::int32_t>(random() % 0x40000u) - 0x20000;
    return values;
}

// One kernel call on given inputs; writes what the kernel writes into the
// outputs, which start filled with a canary so that bytes left alone count.
struct KernelCase {
    const char* name;
    int kernel;  // 0 packMap, 1 encodeMap, 2 encodeLevel, 3 reduceLevel
    int side;    // of the level written (packMap, encodeMap: 128)
    int padding;  // bytes between texel rows; -1: no texels, -2: no texels nor first reduction
};

const KernelCase kKernelCases[] = {
    {"packMap", 0, kMapSide, 0},       {"packMap odd pitch", 0, kMapSide, 101},
    {"packMap, no texels", 0, kMapSide, -1}, {"packMap, map only", 0, kMapSide, -2},
    {"encodeMap", 1, kMapSide, 0},
    {"encodeMap odd pitch", 1, kMapSide, 7}, {"encodeMap, no texels", 1, kMapSide, -1},
    {"encodeLevel 64", 2, 64, 3},      {"encodeLevel 32", 2, 32, 0},
    {"encodeLevel 16", 2, 16, 1},      {"encodeLevel 1", 2, 1, 5},
    {"reduceLevel 64", 3, 64, 0},      {"reduceLevel 32", 3, 32, 0},
    {"reduceLevel 8", 3, 8, 0},        {"reduceLevel 1", 3, 1, 0},
};

struct Written {
    Ints ints;    // map, first reduction or reduced heights
    Bytes bytes;  // texels
    bool operator==(const Written&) const = default;
};

Written call(const simd::Kernels& k, const KernelCase& c, const Ints& input) {
    Written w;
    simd::PackScratch scratch;
    const bool texels = c.padding >= 0;
    const std::ptrdiff_t pitch = 2 * c.side + (texels ? c.padding : 0);
    w.bytes.assign(texels ? static_cast<std::size_t>(pitch) * static_cast<std::size_t>(c.side) : 0, 0xA5);
    unsigned char* out = texels ? w.bytes.data() : nullptr;
    switch (c.kernel) {
        case 0: {
            const std::int32_t* frames[4] = {&input[0], &input[kFrameCells], &input[2 * kFrameCells],
                                             &input[3 * kFrameCells]};
            w.ints.assign(kMapCells + kMapCells / 4, 0x5A5A5A5A);
            k.packMap(frames, w.ints.data(), out, pitch, c.padding >= -1 ? w.ints.data() + kMapCells : nullptr,
                      scratch);
            break;
        }
        case 1:
            w.ints.assign(kMapCells / 4, 0x5A5A5A5A);
            k.encodeMap(input.data(), out, pitch, c.padding >= -1 ? w.ints.data() : nullptr);
            break;
        case 2: k.encodeLevel(input.data(), c.side, out, pitch); break;
        default:
            w.ints.assign(static_cast<std::size_t>(c.side * c.side), 0x5A5A5A5A);
            k.reduceLevel(input.data(), c.side, w.ints.data());
            break;
    }
    return w;
}

std::size_t inputCells(const KernelCase& c) {
    switch (c.kernel) {
        case 0: return 4 * kFrameCells;
        case 1: return kMapCells;
        case 2: return static_cast<std::size_t>(c.side * c.side);
        default: return static_cast<std::size_t>(4 * c.side * c.side);
    }
}

TEST(FuzzPlainMemo, GivesThePlainKernelsBytesForInputsSeenAndNew) {
    const simd::Kernels& memo = *fuzz::PlainMemo::kernels();
    for (const KernelCase& c : kKernelCases) {
        SCOPED_TRACE(c.name);
        Ints input = randomInts(inputCells(c), static_cast<std::uint32_t>(c.kernel * 1000 + c.side + c.padding));
        const Written plain = call(simd::kPlainKernels, c, input);
        EXPECT_TRUE(call(memo, c, input) == plain) << "first sight";
        EXPECT_TRUE(call(memo, c, input) == plain) << "seen before";
        // One cell changed, near the end, where a partial comparison would miss it.
        input[input.size() > 3 ? input.size() - 3 : 0] += 0x1000;
        const Written changed = call(simd::kPlainKernels, c, input);
        EXPECT_FALSE(changed == plain);  // the case can tell the inputs apart
        EXPECT_TRUE(call(memo, c, input) == changed) << "one cell changed";
    }
}

// The same side and input for two kernels must not meet in one slot.
TEST(FuzzPlainMemo, KeepsKernelsApart) {
    const simd::Kernels& memo = *fuzz::PlainMemo::kernels();
    const KernelCase encode{"encodeLevel 16", 2, 16, 0}, reduce{"reduceLevel 8", 3, 8, 0};
    const Ints input = randomInts(inputCells(reduce), 7);
    Ints firstQuarter(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(inputCells(encode)));
    (void)call(memo, encode, firstQuarter);
    EXPECT_TRUE(call(memo, reduce, input) == call(simd::kPlainKernels, reduce, input));
    EXPECT_TRUE(call(memo, encode, firstQuarter) == call(simd::kPlainKernels, encode, firstQuarter));
}

TEST(FuzzBaseFrameMemo, LeavesFramesAndRandomSourceAsBuildingThem) {
    // Generators built one after another on one random source, without the
    // water's restart of it between them.
    ParameterTable table;
    double step = 0.0;
    const auto make = [&] { return std::make_unique<NoiseGenerator>(128, 128, &table, nullptr, 0u, step); };
    // Without the memo: the first two generators after a reset of the source.
    resetRandomState();
    const auto first = make();
    const std::uint32_t afterFirst = randomState();
    const auto second = make();
    const std::uint32_t afterSecond = randomState();
    ASSERT_NE(std::memcmp(first->baseFrames, second->baseFrames, sizeof first->baseFrames), 0);

    setBaseFrameBuilderForTesting(&fuzz::BaseFrameMemo::build);
    for (int pass = 0; pass < 2; ++pass) {  // the first pass fills the memo, the second reads it
        SCOPED_TRACE(pass);
        resetRandomState();
        const auto a = make();
        EXPECT_EQ(randomState(), afterFirst);
        const auto b = make();
        EXPECT_EQ(randomState(), afterSecond);
        EXPECT_EQ(std::memcmp(a->baseFrames, first->baseFrames, sizeof a->baseFrames), 0);
        EXPECT_EQ(std::memcmp(b->baseFrames, second->baseFrames, sizeof b->baseFrames), 0);
    }
    setBaseFrameBuilderForTesting(nullptr);
    resetRandomState();
}

// ---------------------------------------------------------------------------
// Features

using fuzz::Op;
namespace features = fuzz::features;

std::uint8_t op(Op o) { return static_cast<std::uint8_t>(o); }

// Bind, fetch the device, the extra operations, Noiseinit (size 128, 8
// octaves) and ten frames.
Bytes program(std::initializer_list<std::uint8_t> extra) {
    Bytes p;
    for (std::uint8_t b : {op(Op::Bind), std::uint8_t{2}, op(Op::DeviceInit)}) p.push_back(b);
    for (std::uint8_t b : extra) p.push_back(b);
    for (std::uint8_t b : {op(Op::Init), std::uint8_t{21}, std::uint8_t{0}, std::uint8_t{8}, std::uint8_t{4},
                           std::uint8_t{2}, std::uint8_t{2}, op(Op::UpdateBurst), std::uint8_t{9}})
        p.push_back(b);
    return p;
}

struct FeatureCase {
    const char* name;
    Bytes input;
    std::vector<std::pair<std::size_t, int>> counts;  // counter, count expected
};

class FuzzFeatures : public ::testing::Test {
protected:
    void SetUp() override { features::g_counters = counters_; }
    void TearDown() override { features::g_counters = nullptr; }
    std::uint8_t counters_[features::kCount] = {};
};

TEST_F(FuzzFeatures, CountWhatTheDeviceWasAskedAndMade) {
    // Ten frames fill two textures each: per frame and texture one lock and
    // unlock of every level of eight and one level count.
    const std::size_t unpadded = 4;  // padding 0
    const int simd = static_cast<int>(simdLevel());
    const auto written = [simd](unsigned level, std::size_t padding) { return features::written(level, simd, padding); };
    const FeatureCase cases[] = {
        {"plain rows", program({}),
         {{features::kPaddingMade + unpadded, 2}, {written(0, unpadded), 20}, {written(7, unpadded), 20},
          {features::kCreations, 2}, {features::kLevelsMade + 8, 2}, {features::kLocks + 0, 20},
          {features::kLocks + 1, 0}, {features::kLocks + 2 * 7, 20}, {features::kUnlocks + 7, 20},
          {features::kReported + 0, 20}, {features::kAlive + 2, 1}, {features::kDevices + 0, 1}}},
        {"odd padding 101", program({op(Op::PitchPadding), 105}),
         {{features::kPaddingMade + 105, 2}, {written(0, 105), 20}, {written(3, 105), 20},
          {features::kPaddingMade + unpadded, 0}}},
        // Level 0's pitch is then shorter than a row: locked and unlocked unwritten.
        {"padding -4", program({op(Op::PitchPadding), 0}),
         {{features::kPaddingMade + 0, 2}, {written(0, 0), 20}, {features::kLocks + 0, 20}}},
        {"level 0 refused", program({op(Op::RefuseLock), 2, 0}),
         {{features::kLocks + 0, 0}, {features::kLocks + 1, 20}, {written(0, unpadded), 0}, {written(1, unpadded), 20},
          {features::kUnlocks + 1, 20}}},
        {"four levels reported", program({op(Op::ReportedLevels), 5}),
         {{features::kReported + 5, 20}, {features::kLocks + 2 * 3, 20}, {features::kLocks + 2 * 4, 0}}},
        {"every creation refused", program({op(Op::RefuseCreate), 1, 0}),
         {{features::kCreations, 0}, {features::kCreations + 1, 2}}},
    };
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(counters_), std::end(counters_), std::uint8_t{0});
        const fuzz::Outcome outcome = fuzz::Run(c.input.data(), c.input.size()).execute();
        EXPECT_TRUE(outcome.problems.empty());
        for (const auto& [counter, count] : c.counts) EXPECT_EQ(counters_[counter], count) << "counter " << counter;
    }
}

TEST_F(FuzzFeatures, OnlyTheRunAsChosenReportsThem) {
    const Bytes input = program({});
    fuzz::Run(input.data(), input.size(), true).execute();
    fuzz::Run(input.data(), input.size(), false, true).execute();
    for (std::uint8_t c : counters_) ASSERT_EQ(c, 0);
    fuzz::Run(input.data(), input.size()).execute();
    EXPECT_EQ(counters_[features::kCreations], 2);
}

}  // namespace
}  // namespace swell
