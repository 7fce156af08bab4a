// The height query on packed maps filled by hand: the bilinear sample, the
// sum over complete maps, the scaling by strength, periodicity, the map
// cursor and positions beyond the 32-bit coordinate range.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/generator_fixture.h"
#include "support/manual_clock.h"

namespace swell {
namespace {

using test::FreshGenerator;

// A generator whose packed maps and octave count are set by the test.
class HeightQuery : public ::testing::Test {
protected:
    HeightQuery() {
        g.table.setFloat(PARAM_STRENGTH, 1.0f);
        g.table.setFloat(PARAM_SCALE, 1.0f / 4096);  // one world unit is one map cell
    }
    NoiseGenerator& n() { return *g; }
    void fillMap(int q, std::int32_t value) {
        for (auto& row : g->packedMaps[q])
            for (auto& cell : row) cell = value;
    }
    // Values in -20000..20000, different in every cell and map.
    void fillMapsWithNoise() {
        std::uint32_t state = 12345;
        for (auto& map : g->packedMaps)
            for (auto& row : map)
                for (auto& cell : row) {
                    state = state * 1664525u + 1013904223u;
                    cell = static_cast<std::int32_t>((state >> 8) % 40001u) - 20000;
                }
    }
    std::int32_t* mapStart(int q) { return &g->packedMaps[0][0][0] + q * kMapCells; }

    test::ManualClock clock{0};
    FreshGenerator g;
};

TEST_F(HeightQuery, FewerThanFourOctavesSumNoMap) {
    fillMapsWithNoise();
    // Before the first update the count is 0.
    ASSERT_EQ(n().octaveCount, 0);
    EXPECT_EQ(n().heightAtFixed(4096 * 3, 4096 * 5), 0.0f);
    for (std::int32_t count : {1, 2, 3, -1, -4, -5, INT32_MIN}) {
        n().octaveCount = count;
        n().mapCursor = nullptr;
        EXPECT_EQ(n().heightAtFixed(4096 * 3 + 17, 4096 * 5 + 99), 0.0f) << count;
        EXPECT_EQ(n().heightAt(12.5f, -3.25f), 0.0f) << count;
        EXPECT_EQ(n().mapCursor, mapStart(0)) << count;
    }
}

TEST_F(HeightQuery, SampleMapBlendsAlongTheRowThenBetweenRows) {
    struct Cell {
        int y, x;
        std::int32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        std::int32_t u, v;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"a cell exactly", {{5, 3, -12345}, {5, 4, 999}, {6, 3, 999}}, 3 * 4096, 5 * 4096, -12345},
        {"cell (0,0) exactly", {{0, 0, 777}, {0, 1, 1}, {1, 0, 1}}, 0, 0, 777},
        {"cell (127,127) exactly", {{127, 127, -5}, {0, 0, 1000}}, 127 * 4096, 127 * 4096, -5},
        {"halfway between -1 and 0 is -1", {{0, 0, -1}, {0, 1, 0}}, 2048, 0, -1},
        {"halfway between 1 and 0 is 0", {{0, 0, 1}}, 2048, 0, 0},
        {"halfway down between -1 and 0 is -1", {{0, 0, -1}, {1, 0, 0}}, 0, 2048, -1},
        {"a quarter down from -3 to 0 floors to -3", {{40, 9, -3}}, 9 * 4096, 40 * 4096 + 1024, -3},
        {"u = -1: column 127 weighs 1/4096", {{0, 127, 4096}}, -1, 0, 1},
        {"u = -1: column 0 weighs 4095/4096", {{0, 0, 4096}}, -1, 0, 4095},
        {"v = -1: row 127 weighs 1/4096", {{127, 0, 4096}}, 0, -1, 1},
        {"v = -1: row 0 weighs 4095/4096", {{0, 0, 4096}}, 0, -1, 4095},
        {"column 127 blends into column 0", {{9, 127, 0}, {9, 0, 4096}}, 127 * 4096 + 1024, 9 * 4096, 1024},
        {"row 127 blends into row 0", {{127, 9, 0}, {0, 9, 4096}}, 9 * 4096, 127 * 4096 + 3072, 3072},
        {"cell -1 is column 127", {{0, 127, 300}}, -4096, 0, 300},
        {"cell 128 is column 0", {{0, 0, 300}}, 128 * 4096, 0, 300},
        {"a quarter along, three quarters down", {{0, 0, 4096}, {0, 1, 8192}, {1, 0, 0}, {1, 1, 4096}},
         1024, 3072, 2048},  // rows give 5120 and 1024
        // Floors after each blend: the row blend gives 2, then 2 x 1/2 = 1.
        // (Blending the column first would give 0.)
        {"row blend first, floored", {{0, 0, 3}}, 1024, 2048, 1},
        // 32-bit products and sums wrap: 4096 x 2^20 is 2^32.
        {"products wrap", {{0, 0, 1 << 20}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(n().packedMaps, 0, sizeof n().packedMaps);
        for (const Cell& cell : c.cells) n().packedMaps[0][cell.y][cell.x] = cell.value;
        fillMap(1, 55555);  // a read of the wrong map shows
        n().mapCursor = mapStart(0);
        EXPECT_EQ(n().sampleMap(c.u, c.v), c.expected) << c.what;
    }
}

TEST_F(HeightQuery, SampleMapReadsTheMapUnderTheCursor) {
    for (int q = 0; q < kPackedMapCount; ++q) fillMap(q, 1000 * (q + 1));
    for (int q = 0; q < kPackedMapCount; ++q) {
        n().mapCursor = mapStart(q);
        EXPECT_EQ(n().sampleMap(12345, -6789), 1000 * (q + 1)) << q;
    }
}

TEST_F(HeightQuery, SumsCompleteMapsScaledByStrength) {
    struct Case {
        std::int32_t count;
        std::int32_t maps[4];
        float strength;
        float expected;
        int cursorMap;  // where the cursor stands afterwards
    };
    const Case cases[] = {
        {4, {16384, 0, 0, 0}, 1.0f, 1.0f, 1},
        {4, {16384, 0, 0, 0}, 0.5f, 0.5f, 1},
        {7, {-8192, 1 << 20, 0, 0}, 1.0f, -0.5f, 1},  // octaves 4..6 are not a complete map
        {8, {16384, 8192, 0, 0}, 1.0f, 1.5f, 2},
        {12, {4096, 4096, 4096, 0}, 2.0f, 1.5f, 3},
        {16, {4096, 4096, 4096, 4096}, 0.9f, 0.9f, 4},
        {16, {1, 0, 0, 0}, 1.0f, static_cast<float>(1.0 / 16384), 4},
        {4, {16384, 0, 0, 0}, -3.0f, -3.0f, 1},
        // At most four maps exist; counts above 16 sum those four.
        {17, {4096, 4096, 4096, 4096}, 1.0f, 1.0f, 4},
        {20, {4096, 4096, 4096, 4096}, 1.0f, 1.0f, 4},
        {32, {4096, 4096, 4096, 4096}, 1.0f, 1.0f, 4},
        {INT32_MAX, {4096, 4096, 4096, 4096}, 1.0f, 1.0f, 4},
        {3, {4096, 4096, 4096, 4096}, 1.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        for (int q = 0; q < 4; ++q) fillMap(q, c.maps[q]);
        n().octaveCount = c.count;
        n().mapCursor = nullptr;
        g.table.setFloat(PARAM_STRENGTH, c.strength);
        const std::vector<std::int32_t> before(mapStart(0), mapStart(0) + 4 * kMapCells);
        std::int32_t* const cursorLimit = mapStart(0) + 4 * kMapCells;

        EXPECT_EQ(n().heightAtFixed(4096 * 7 + 100, 4096 * 100 + 4000), c.expected) << "count " << c.count;
        EXPECT_EQ(n().mapCursor, mapStart(c.cursorMap)) << "count " << c.count;
        EXPECT_LE(n().mapCursor, cursorLimit);
        // The query writes nothing else.
        EXPECT_EQ(n().octaveCount, c.count);
        EXPECT_EQ(std::memcmp(before.data(), n().packedMaps, sizeof n().packedMaps), 0);
    }
}

TEST_F(HeightQuery, EachMapIsSampledAtSixteenTimesTheCoordinatesOfTheOneBefore) {
    fillMapsWithNoise();
    const std::int32_t u = 4096 * 3 + 1234, v = -4096 * 9 - 77;
    for (int maps = 1; maps <= 4; ++maps) {
        n().octaveCount = 4 * maps;
        std::int64_t sum = 0;
        for (int p = 0; p < maps; ++p) {
            n().mapCursor = mapStart(p);
            // 16^p times the coordinates, on the 32-bit bits.
            const auto up = static_cast<std::int32_t>(static_cast<std::uint32_t>(u) << (4 * p));
            const auto vp = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << (4 * p));
            sum += n().sampleMap(up, vp);
        }
        EXPECT_EQ(n().heightAtFixed(u, v), static_cast<float>(static_cast<double>(sum) / 16384)) << maps;
    }
}

TEST_F(HeightQuery, RepeatsEvery524288UnitsInBothDirections) {
    fillMapsWithNoise();
    const std::int32_t period = 524288;
    const std::int32_t points[][2] = {
        {0, 0},
        {12345, -6789},
        {-1, -1},
        {4095, 4097},
        {-300000, 250000},
        {INT32_MIN, 77},
        {INT32_MAX - period, INT32_MIN + 5},
        {1 << 30, -(1 << 29) + 3},
    };
    for (int count : {4, 8, 12, 16}) {
        n().octaveCount = count;
        for (const auto& point : points) {
            const std::int32_t u = point[0], v = point[1];
            const float h = n().heightAtFixed(u, v);
            if (u <= INT32_MAX - period) {
                EXPECT_EQ(n().heightAtFixed(u + period, v), h) << count << ": " << u << ", " << v;
            }
            if (v <= INT32_MAX - period) {
                EXPECT_EQ(n().heightAtFixed(u, v + period), h) << count << ": " << u << ", " << v;
            }
            if (u >= INT32_MIN + period) {
                EXPECT_EQ(n().heightAtFixed(u - period, v), h) << count << ": " << u << ", " << v;
            }
        }
    }
}

TEST_F(HeightQuery, WorldPositionsScaleByScaleTimes4096AndTruncateTowardZero) {
    fillMapsWithNoise();
    n().octaveCount = 16;
    struct Case {
        float scale;
        float x, z;
        std::int32_t u, v;
    };
    const double s038 = static_cast<double>(0.38f) * 4096;  // exact in single precision
    const Case cases[] = {
        {1.0f / 4096, -0.75f, 0.0f, 0, 0},
        {1.0f / 4096, 0.0f, -0.75f, 0, 0},
        {1.0f / 4096, -0.999f, -0.5f, 0, 0},
        {1.0f / 4096, 1.75f, 2.25f, 1, 2},
        {1.0f / 4096, -1.75f, -2.0f, -1, -2},
        {1.0f, 1.0f, -2.0f, 4096, -8192},
        {1.0f, -0.00024f, 0.00049f, 0, 2},  // -0.98 and 2.007 units
        {0.38f, 10.0f, -10.0f, static_cast<std::int32_t>(10 * s038), static_cast<std::int32_t>(-10 * s038)},
        {0.38f, 0.001f, 0.0f, 1, 0},
        {0.38f, -0.001f, 1000.0f, -1, 1556479},  // 0.38f x 4096 is 1556.47998...
    };
    for (const Case& c : cases) {
        g.table.setFloat(PARAM_SCALE, c.scale);
        EXPECT_EQ(n().heightAt(c.x, c.z), n().heightAtFixed(c.u, c.v)) << c.scale << ": " << c.x << ", " << c.z;
    }

    // Cell (0,0) holds 1.0 and its neighbours across the left and upper edges
    // -100: a position rounded down instead of toward zero would show them.
    fillMap(0, 0);
    n().packedMaps[0][0][0] = 16384;
    n().packedMaps[0][0][127] = -100 * 16384;
    n().packedMaps[0][127][0] = -100 * 16384;
    n().octaveCount = 4;
    g.table.setFloat(PARAM_SCALE, 1.0f / 4096);
    EXPECT_EQ(n().heightAt(-0.75f, -0.75f), 1.0f);
    EXPECT_EQ(n().heightAt(0.0f, 0.0f), 1.0f);
    EXPECT_LT(n().heightAt(-1.0f, 0.0f), 1.0f);  // one unit left: a little of column 127
}

TEST_F(HeightQuery, PositionsBeyondTheCoordinateRangeSaturate) {
    fillMapsWithNoise();
    n().octaveCount = 16;
    struct Case {
        float x, z;
        std::int32_t u, v;  // at scale 1/4096, where u = x
    };
    const Case cases[] = {
        {2147483648.0f, 0.0f, INT32_MAX, 0},  // 2^31 is just out of range
        {-2147483648.0f, 5.0f, INT32_MIN, 5},  // -2^31 is in range
        {2147483520.0f, -2147483520.0f, 2147483520, -2147483520},  // the largest floats below 2^31
        {1e30f, -1e30f, INT32_MAX, INT32_MIN},
        {FLT_MAX, -FLT_MAX, INT32_MAX, INT32_MIN},
        {INFINITY, -INFINITY, INT32_MAX, INT32_MIN},
        {NAN, 3.0f, 0, 3},
        {-7.0f, -NAN, -7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(n().heightAt(c.x, c.z), n().heightAtFixed(c.u, c.v)) << c.x << ", " << c.z;
        EXPECT_EQ(n().mapCursor, mapStart(4));
    }
    // A scale that is not a number makes every position 0.
    g.table.setFloat(PARAM_SCALE, NAN);
    EXPECT_EQ(n().heightAt(123.0f, -456.0f), n().heightAtFixed(0, 0));
    // A huge scale saturates too.
    g.table.setFloat(PARAM_SCALE, 1e30f);
    EXPECT_EQ(n().heightAt(1.0f, -1.0f), n().heightAtFixed(INT32_MAX, INT32_MIN));
    EXPECT_EQ(n().heightAt(0.0f, 0.0f), n().heightAtFixed(0, 0));
}

}  // namespace
}  // namespace swell
