// The water's surface for things that float on it: the plug-in's NoiseHeightAt,
// NoiseNormalAt and NoiseGrid against libswell's swell_height, swell_normal
// and swell_fill_grid for the same arguments and clock readings, and both
// against a computation of their own from the packed maps (64-bit floor
// divisions for the heights, long double for the normals).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugin/module_state.h"
#include "support/manual_clock.h"
#include "support/memory_device.h"
#include "support/plugin_seams.h"
#include "swell.h"
#include "swell/core.h"

namespace swell {
namespace {

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// ---------------------------------------------------------------------------
// The computation from the packed maps

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Map coordinate of a world coordinate: truncation toward zero, saturated.
std::int64_t mapCoordinate(float world, float s) {
    const long double product = static_cast<long double>(world) * s;
    if (std::isnan(product)) return 0;
    if (product >= 2147483647.0L) return INT32_MAX;
    if (product <= -2147483648.0L) return INT32_MIN;
    return static_cast<std::int64_t>(product);
}

// Map p's coordinate: 16^p times map 0's, on 32 two's-complement bits.
std::int64_t atMap(std::int64_t u, int p) {
    const std::uint64_t bits = (static_cast<std::uint64_t>(u) << (4 * p)) & 0xFFFFFFFFu;
    return bits >= 0x80000000u ? static_cast<std::int64_t>(bits) - 0x100000000LL : static_cast<std::int64_t>(bits);
}

struct Cell {
    std::int64_t m00, m01, m10, m11;  // row 0 columns 0 and 1, row 1 columns 0 and 1
    std::int64_t fu, fv;
};

Cell cellOf(const NoiseGenerator& g, int p, std::int64_t u, std::int64_t v) {
    const std::int64_t cu = floorDiv(u, 4096), cv = floorDiv(v, 4096);
    const auto wrap = [](std::int64_t c) { return static_cast<int>(((c % 128) + 128) % 128); };
    const int x0 = wrap(cu), x1 = wrap(cu + 1), y0 = wrap(cv), y1 = wrap(cv + 1);
    return {g.packedMaps[p][y0][x0], g.packedMaps[p][y0][x1], g.packedMaps[p][y1][x0], g.packedMaps[p][y1][x1],
            u - cu * 4096, v - cv * 4096};
}

int mapsSummed(const NoiseGenerator& g) { return std::min(std::max(g.octaveCount / 4, 0), 4); }

float expectedHeight(const NoiseGenerator& g, float x, float z) {
    const float s = static_cast<float>(static_cast<double>(g.parameters->getFloat(PARAM_SCALE)) * 4096);
    const std::int64_t u = mapCoordinate(x, s), v = mapCoordinate(z, s);
    std::int64_t sum = 0;
    for (int p = 0; p < mapsSummed(g); ++p) {
        const Cell c = cellOf(g, p, atMap(u, p), atMap(v, p));
        const std::int64_t top = floorDiv((4096 - c.fu) * c.m00 + c.fu * c.m01, 4096);
        const std::int64_t bottom = floorDiv((4096 - c.fu) * c.m10 + c.fu * c.m11, 4096);
        sum += floorDiv((4096 - c.fv) * top + c.fv * bottom, 4096);
    }
    return static_cast<float>(static_cast<double>(sum) * g.parameters->getFloat(PARAM_STRENGTH) / 16384);
}

struct Normal {
    long double x, y, z;
};

Normal expectedNormal(const NoiseGenerator& g, float x, float z) {
    const float s = static_cast<float>(static_cast<double>(g.parameters->getFloat(PARAM_SCALE)) * 4096);
    const std::int64_t u = mapCoordinate(x, s), v = mapCoordinate(z, s);
    long double dhdu = 0, dhdv = 0;
    for (int p = 0; p < mapsSummed(g); ++p) {
        const Cell c = cellOf(g, p, atMap(u, p), atMap(v, p));
        // h(a, b) = (1-a)(1-b) m00 + a(1-b) m01 + (1-a) b m10 + a b m11, a = fu / 4096.
        const long double a = c.fu / 4096.0L, b = c.fv / 4096.0L;
        const long double perCellU = (1 - b) * (c.m01 - c.m00) + b * (c.m11 - c.m10);
        const long double perCellV = (1 - a) * (c.m10 - c.m00) + a * (c.m11 - c.m01);
        const long double frequency = std::pow(16.0L, p);
        dhdu += perCellU / 4096 * frequency;
        dhdv += perCellV / 4096 * frequency;
    }
    // Where the coordinate saturates or is not a number the height stays the
    // same along that axis: no slope.
    const auto varies = [s](float world) {
        const long double product = static_cast<long double>(world) * s;
        return product > -2147483649.0L && product < 2147483648.0L;
    };
    const long double gain = static_cast<long double>(s) * g.parameters->getFloat(PARAM_STRENGTH) / 16384;
    const long double nx = varies(x) ? -dhdu * gain : 0, nz = varies(z) ? -dhdv * gain : 0;
    const long double length = std::sqrt(nx * nx + 1 + nz * nz);
    return {nx / length, 1 / length, nz / length};
}

// Within one float ulp of the long double value.
::testing::AssertionResult withinOneUlp(float got, long double expected) {
    const float nearest = static_cast<float>(expected);
    const float below = std::nextafter(nearest, -1.0f), above = std::nextafter(nearest, 2.0f);
    if (got >= below && got <= above) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not within one ulp of " << static_cast<double>(expected);
}

// ---------------------------------------------------------------------------
// The plug-in beside the library

// The plug-in, driven by its entry points on a memory device from the state
// of a freshly loaded library, and libswell's generator for the same
// arguments and clock readings.
class Twins {
public:
    Twins(std::int32_t octaves, float falloff, float speed, float multiplier) : clock_(1000) {
        test::resetModuleState();
        g_device = device_.device();
        Noiseinit(128, 0, octaves, falloff, speed, multiplier);
        library_ = swell_create(128, octaves, falloff, speed, multiplier, 1000);
    }
    ~Twins() {
        swell_destroy(library_);
        test::resetModuleState();
    }
    Twins(const Twins&) = delete;
    Twins& operator=(const Twins&) = delete;

    void update(std::uint32_t ms) {
        clock_.set(ms);
        NoiseUpdate();
        ASSERT_EQ(swell_update(library_, ms), SWELL_OK);
    }
    swell_generator* library() { return library_; }
    MemoryDevice& device() { return device_; }

private:
    MemoryDevice device_;
    test::ManualClock clock_;
    swell_generator* library_ = nullptr;
};

struct Place {
    const char* what;
    float x, z;
};

// Inside cells and on their edges, one period (128 / scale = 336.84 world
// units at the default scale) away and back, far out, where the map
// coordinate saturates, and not a number.
const Place kPlaces[] = {
    {"origin", 0.0f, 0.0f},
    {"inside a cell", 3.3f, -7.9f},
    {"on a cell edge", 2.631579f, 5.263158f},
    {"truncated toward zero", -0.0005f, -0.0007f},
    {"one period east", 3.3f + 336.8421f, -7.9f},
    {"one period north-west", 3.3f - 336.8421f, -7.9f + 336.8421f},
    {"wrapping negative", -1000.25f, -2000.5f},
    {"far", 123456.78f, -654321.1f},
    {"farther", 1.25e6f, 9.9e5f},
    {"saturated", 3.0e9f, -3.0e9f},
    {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f},
};

// The height and the normal of both sides at every place, bit for bit alike,
// and the computation's: the height bit for bit, each normal component within
// one ulp. A sentinel around each output shows that nothing more is written.
void expectSurfaceAgrees(Twins& twins, const std::string& when) {
    for (const Place& place : kPlaces) {
        const std::string what = when + ", " + place.what;
        float height[3] = {-7.0f, -7.0f, -7.0f};
        float normal[5] = {-7.0f, -7.0f, -7.0f, -7.0f, -7.0f};
        NoiseHeightAt(place.x, place.z, &height[1]);
        NoiseNormalAt(place.x, place.z, &normal[1]);
        EXPECT_EQ(height[0], -7.0f) << what;
        EXPECT_EQ(height[2], -7.0f) << what;
        EXPECT_EQ(normal[0], -7.0f) << what;
        EXPECT_EQ(normal[4], -7.0f) << what;

        float libraryHeight = 0.0f, libraryNormal[3] = {};
        ASSERT_EQ(swell_height(twins.library(), place.x, place.z, &libraryHeight), SWELL_OK);
        ASSERT_EQ(swell_normal(twins.library(), place.x, place.z, libraryNormal), SWELL_OK);
        EXPECT_EQ(bitsOf(height[1]), bitsOf(libraryHeight)) << what << ": the library's height";
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bitsOf(normal[1 + k]), bitsOf(libraryNormal[k])) << what << ": the library's normal " << k;

        const NoiseGenerator& g = *g_generator;
        EXPECT_EQ(bitsOf(height[1]), bitsOf(expectedHeight(g, place.x, place.z)))
            << what << ": " << height[1] << " against " << expectedHeight(g, place.x, place.z);
        const Normal n = expectedNormal(g, place.x, place.z);
        EXPECT_TRUE(withinOneUlp(normal[1], n.x)) << what << ": normal x";
        EXPECT_TRUE(withinOneUlp(normal[2], n.y)) << what << ": normal y";
        EXPECT_TRUE(withinOneUlp(normal[3], n.z)) << what << ": normal z";
        const double length = std::sqrt(static_cast<double>(normal[1]) * normal[1] +
                                        static_cast<double>(normal[2]) * normal[2] +
                                        static_cast<double>(normal[3]) * normal[3]);
        EXPECT_NEAR(length, 1.0, 1e-6) << what;
    }
}

struct OctaveCase {
    std::int32_t octaves;
    float falloff;
    bool flat;  // fewer than four octaves: no map is summed
};

// 0 and 3 sum no map; 4 one; 8 two; 12 three; 16 and 32 all four.
const OctaveCase kOctaveCases[] = {
    {0, 0.5f, true}, {3, 0.5f, true}, {4, 0.7f, false}, {8, 0.5f, false},
    {12, 0.8f, false}, {16, 0.9f, false}, {32, 0.95f, false},
};

class Surface : public ::testing::TestWithParam<OctaveCase> {};

TEST_P(Surface, HeightsAndNormalsAreTheLibrarysAndThePackedMaps) {
    const OctaveCase c = GetParam();
    Twins twins(c.octaves, c.falloff, 2.0f, 1.3f);
    // Before the first update: height 0, normal (0, 1, 0).
    float height = -1.0f, normal[3] = {};
    NoiseHeightAt(5.0f, 6.0f, &height);
    NoiseNormalAt(5.0f, 6.0f, normal);
    EXPECT_EQ(bitsOf(height), bitsOf(0.0f));
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 1.0f);
    EXPECT_EQ(normal[2], 0.0f);
    expectSurfaceAgrees(twins, "before the first update");

    std::uint32_t ms = 1000;
    for (int frame = 0; frame < 5; ++frame) {
        ms += 16 + 300 * static_cast<std::uint32_t>(frame);
        twins.update(ms);
        expectSurfaceAgrees(twins, "after update " + std::to_string(frame));
    }
    // Waves unless no map is summed.
    bool sloped = false;
    for (const Place& place : kPlaces) {
        float n[3];
        NoiseNormalAt(place.x, place.z, n);
        sloped = sloped || n[1] != 1.0f;
    }
    EXPECT_EQ(sloped, !c.flat);

    // Around a device reset: the same surface while the textures are gone,
    // and the water goes on from there afterwards.
    reset_noise();
    expectSurfaceAgrees(twins, "between reset_noise and recreate_noise");
    recreate_noise();
    twins.update(ms + 40);
    expectSurfaceAgrees(twins, "after a reset cycle");
    EXPECT_TRUE(twins.device().violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Octaves, Surface, ::testing::ValuesIn(kOctaveCases),
                         [](const ::testing::TestParamInfo<OctaveCase>& p) {
                             return std::to_string(p.param.octaves) + "Octaves";
                         });

TEST(SurfaceQueries, BeforeNoiseinitWriteNothingAndNullIsIgnored) {
    test::resetModuleState();
    float height = -7.0f, normal[3] = {-7.0f, -7.0f, -7.0f};
    std::vector<unsigned char> vertices(4 * 4 * 32, 0xA5);
    NoiseHeightAt(1.0f, 2.0f, &height);
    NoiseNormalAt(1.0f, 2.0f, normal);
    NoiseGrid(4, 4, 0.0f, 0.0f, 1.0f, vertices.data(), 32);
    EXPECT_EQ(height, -7.0f);
    for (float n : normal) EXPECT_EQ(n, -7.0f);
    for (unsigned char byte : vertices) ASSERT_EQ(byte, 0xA5);

    Twins twins(8, 0.5f, 1.0f, 1.0f);
    twins.update(1016);
    NoiseHeightAt(1.0f, 2.0f, nullptr);
    NoiseNormalAt(1.0f, 2.0f, nullptr);
    NoiseGrid(4, 4, 0.0f, 0.0f, 1.0f, nullptr, 32);
    EXPECT_EQ(swell_height(twins.library(), 1.0f, 2.0f, nullptr), SWELL_ERROR_ARGUMENT);
    EXPECT_EQ(swell_normal(twins.library(), 1.0f, 2.0f, nullptr), SWELL_ERROR_ARGUMENT);
    EXPECT_EQ(swell_normal(nullptr, 1.0f, 2.0f, normal), SWELL_ERROR_ARGUMENT);
    EXPECT_EQ(swell_fill_grid(nullptr, 4, 4, 0.0f, 0.0f, 1.0f, vertices.data(), 32), SWELL_ERROR_ARGUMENT);
}

// Table values at the ends of the float range: wherever the height is a
// number the normal is a unit vector pointing up, and both sides agree.
TEST(SurfaceQueries, ExtremeScalesAndStrengthsKeepTheNormalAUnitVector) {
    Twins twins(16, 0.9f, 3.0f, 1.2f);
    for (std::uint32_t k = 1; k <= 6; ++k) twins.update(1000 + 40 * k);
    struct Case {
        const char* what;
        float scale, strength;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"scale 0", 0.0f, 0.9f},
        {"a tiny scale", 1e-30f, 0.9f},
        {"a scale whose map units overflow the float", 1e35f, 0.9f},
        {"the largest strength", 0.38f, std::numeric_limits<float>::max()},
        {"an infinite strength", 0.38f, inf},
        {"both huge", 3e38f, 3e38f},
        {"a negative strength", 0.38f, -0.9f},
        {"a scale that is not a number", std::numeric_limits<float>::quiet_NaN(), 0.9f},
        {"an infinite scale", inf, 0.9f},
    };
    for (const Case& c : cases) {
        g_parameters->setFloat(PARAM_SCALE, c.scale);
        g_parameters->setFloat(PARAM_STRENGTH, c.strength);
        ASSERT_EQ(swell_set_float(twins.library(), PARAM_SCALE, c.scale), SWELL_OK);
        ASSERT_EQ(swell_set_float(twins.library(), PARAM_STRENGTH, c.strength), SWELL_OK);
        for (const Place& place : kPlaces) {
            const std::string what = std::string(c.what) + ", " + place.what;
            float height = 0.0f, normal[3] = {}, libraryHeight = 0.0f, libraryNormal[3] = {};
            NoiseHeightAt(place.x, place.z, &height);
            NoiseNormalAt(place.x, place.z, normal);
            swell_height(twins.library(), place.x, place.z, &libraryHeight);
            swell_normal(twins.library(), place.x, place.z, libraryNormal);
            EXPECT_EQ(bitsOf(height), bitsOf(libraryHeight)) << what;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(bitsOf(normal[k]), bitsOf(libraryNormal[k])) << what << " " << k;
            if (!std::isfinite(height)) continue;
            const double length = std::sqrt(static_cast<double>(normal[0]) * normal[0] +
                                            static_cast<double>(normal[1]) * normal[1] +
                                            static_cast<double>(normal[2]) * normal[2]);
            EXPECT_NEAR(length, 1.0, 1e-6) << what;
            EXPECT_GE(normal[1], 0.0f) << what;
        }
    }
}

// ---------------------------------------------------------------------------
// The vertex grid

// A grid vertex as the caller receives it.
struct Vertex {
    float position[3];
    float normal[3];
    float u, v;
};
static_assert(sizeof(Vertex) == 32);

Vertex vertexAt(const std::vector<unsigned char>& bytes, std::size_t index, std::size_t stride) {
    Vertex vertex;
    std::memcpy(&vertex, bytes.data() + index * stride, sizeof vertex);
    return vertex;
}

struct GridCase {
    const char* what;
    std::int32_t columns, rows;
    float x0, z0, spacing;
    std::int32_t stride;
};

const GridCase kGrids[] = {
    {"the demo's 65 x 65", 65, 65, -20.0f, -20.0f, 0.625f, 32},
    {"two by two", 2, 2, 1.5f, -2.5f, 3.0f, 32},
    {"wide rows, padded stride", 17, 5, 100.125f, -50.0f, 0.1f, 44},
    {"across a period, far out", 9, 33, 1.0e5f, -2.0e5f, 42.0f, 36},
};

// Heights are the height entry point's at the same points, bit for bit;
// interior normals the cross product (down the column) x (along the row) of
// the neighbours' positions in single precision, borders (0, 1, 0); u and v
// from 0 to 1; the bytes between vertices untouched; the library's grid the
// same bytes.
TEST(SurfaceGrid, VerticesAreTheHeightQueryAndTheNormalsOfTheirNeighbours) {
    Twins twins(8, 0.6f, 1.5f, 1.2f);
    twins.update(1016);
    twins.update(1400);
    for (const GridCase& c : kGrids) {
        const auto count = static_cast<std::size_t>(c.columns) * static_cast<std::size_t>(c.rows);
        const auto stride = static_cast<std::size_t>(c.stride);
        std::vector<unsigned char> bytes(count * stride, 0xA5), library(count * stride, 0xA5);
        NoiseGrid(c.columns, c.rows, c.x0, c.z0, c.spacing, bytes.data(), c.stride);
        ASSERT_EQ(swell_fill_grid(twins.library(), c.columns, c.rows, c.x0, c.z0, c.spacing, library.data(), c.stride),
                  SWELL_OK)
            << c.what;
        EXPECT_EQ(bytes, library) << c.what << ": the library's grid";
        const auto at = [&](std::int32_t i, std::int32_t j) {
            return vertexAt(bytes, static_cast<std::size_t>(i * c.columns + j), stride);
        };
        for (std::int32_t i = 0; i < c.rows; ++i)
            for (std::int32_t j = 0; j < c.columns; ++j) {
                const Vertex vertex = at(i, j);
                const std::string where = std::string(c.what) + " (" + std::to_string(i) + ", " + std::to_string(j) + ")";
                const float x = static_cast<float>(static_cast<double>(c.x0) + static_cast<double>(j) * c.spacing);
                const float z = static_cast<float>(static_cast<double>(c.z0) + static_cast<double>(i) * c.spacing);
                float height = 0.0f;
                NoiseHeightAt(x, z, &height);
                ASSERT_EQ(bitsOf(vertex.position[0]), bitsOf(x)) << where;
                ASSERT_EQ(bitsOf(vertex.position[2]), bitsOf(z)) << where;
                ASSERT_EQ(bitsOf(vertex.position[1]), bitsOf(height)) << where;
                ASSERT_EQ(vertex.u, static_cast<float>(j / static_cast<double>(c.columns - 1))) << where;
                ASSERT_EQ(vertex.v, static_cast<float>(i / static_cast<double>(c.rows - 1))) << where;
                float expected[3] = {0.0f, 1.0f, 0.0f};
                if (i > 0 && j > 0 && i + 1 < c.rows && j + 1 < c.columns) {
                    const Vertex left = at(i, j - 1), right = at(i, j + 1), up = at(i - 1, j), down = at(i + 1, j);
                    float a[3], b[3];
                    for (int k = 0; k < 3; ++k) {
                        a[k] = right.position[k] - left.position[k];
                        b[k] = down.position[k] - up.position[k];
                    }
                    expected[0] = b[1] * a[2] - b[2] * a[1];
                    expected[1] = b[2] * a[0] - b[0] * a[2];
                    expected[2] = b[0] * a[1] - b[1] * a[0];
                }
                for (int k = 0; k < 3; ++k) ASSERT_EQ(bitsOf(vertex.normal[k]), bitsOf(expected[k])) << where << " " << k;
                for (std::size_t pad = sizeof(Vertex); pad < stride; ++pad)
                    ASSERT_EQ(bytes[static_cast<std::size_t>(i * c.columns + j) * stride + pad], 0xA5) << where;
            }
    }
}

// What is refused writes nothing and leaves the grid of the last fill.
TEST(SurfaceGrid, RefusedArgumentsWriteNothingAndKeepTheGrid) {
    Twins twins(8, 0.5f, 1.0f, 1.0f);
    twins.update(1016);
    std::vector<unsigned char> first(9 * 9 * 32);
    NoiseGrid(9, 9, 0.0f, 0.0f, 1.0f, first.data(), 32);
    const GridVertex* array = g_generator->grid.vertices;
    ASSERT_NE(array, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const GridCase refused[] = {
        {"one column", 1, 9, 0.0f, 0.0f, 1.0f, 32},
        {"one row", 9, 1, 0.0f, 0.0f, 1.0f, 32},
        {"negative columns", -9, 9, 0.0f, 0.0f, 1.0f, 32},
        {"stride 31", 9, 9, 0.0f, 0.0f, 1.0f, 31},
        {"negative stride", 9, 9, 0.0f, 0.0f, 1.0f, -32},
        {"spacing 0", 9, 9, 0.0f, 0.0f, 0.0f, 32},
        {"negative spacing", 9, 9, 0.0f, 0.0f, -1.0f, 32},
        {"spacing NaN", 9, 9, 0.0f, 0.0f, nan, 32},
        {"spacing infinite", 9, 9, 0.0f, 0.0f, inf, 32},
        {"origin NaN", 9, 9, nan, 0.0f, 1.0f, 32},
        {"origin infinite", 9, 9, 0.0f, -inf, 1.0f, 32},
        {"far corner beyond the float range", 9, 9, 0.0f, 0.0f, 3.0e38f, 32},
        {"more than 2^24 vertices", 4097, 4097, 0.0f, 0.0f, 1.0f, 32},
    };
    std::vector<unsigned char> bytes(64 * 32, 0xA5);
    for (const GridCase& c : refused) {
        NoiseGrid(c.columns, c.rows, c.x0, c.z0, c.spacing, bytes.data(), c.stride);
        EXPECT_EQ(swell_fill_grid(twins.library(), c.columns, c.rows, c.x0, c.z0, c.spacing, bytes.data(), c.stride),
                  SWELL_ERROR_ARGUMENT)
            << c.what;
        for (unsigned char byte : bytes) ASSERT_EQ(byte, 0xA5) << c.what;
        EXPECT_EQ(g_generator->grid.vertices, array) << c.what;
        EXPECT_EQ(g_generator->grid.width, 9) << c.what;
        EXPECT_EQ(g_generator->grid.height, 9) << c.what;
    }
    EXPECT_EQ(std::memcmp(g_generator->grid.vertices, first.data(), first.size()), 0);
}

// A refill of the same size keeps the array and asks the heap for nothing,
// even when the heap would refuse; a new size that the heap refuses writes
// nothing and keeps the old grid; one it grants replaces it.
TEST(SurfaceGrid, AnUnchangedSizeAllocatesNothingAndARefusedOneKeepsTheOldGrid) {
    Twins twins(8, 0.5f, 1.0f, 1.0f);
    twins.update(1016);
    std::vector<unsigned char> bytes(65 * 65 * 32);
    NoiseGrid(65, 65, -10.0f, -10.0f, 0.3f, bytes.data(), 32);
    const GridVertex* array = g_generator->grid.vertices;
    test::failAllocationAfter(0);
    for (int frame = 0; frame < 3; ++frame) {
        twins.update(1100 + 16 * static_cast<std::uint32_t>(frame));
        std::vector<unsigned char> refill(bytes.size(), 0);
        NoiseGrid(65, 65, -10.0f + static_cast<float>(frame), -10.0f, 0.3f, refill.data(), 32);
        EXPECT_EQ(g_generator->grid.vertices, array);
        EXPECT_NE(refill, std::vector<unsigned char>(bytes.size(), 0)) << "frame " << frame << " not filled";
        std::memcpy(bytes.data(), refill.data(), bytes.size());
    }
    std::vector<unsigned char> other(33 * 33 * 32, 0xA5);
    NoiseGrid(33, 33, 0.0f, 0.0f, 1.0f, other.data(), 32);
    for (unsigned char byte : other) ASSERT_EQ(byte, 0xA5);
    EXPECT_EQ(g_generator->grid.vertices, array);
    EXPECT_EQ(g_generator->grid.width, 65);
    EXPECT_EQ(std::memcmp(g_generator->grid.vertices, bytes.data(), bytes.size()), 0);

    test::failAllocationAfter(-1);
    NoiseGrid(33, 33, 0.0f, 0.0f, 1.0f, other.data(), 32);
    EXPECT_EQ(g_generator->grid.width, 33);
    EXPECT_EQ(std::memcmp(g_generator->grid.vertices, other.data(), other.size()), 0);
    // The module's state at load frees the grid with the generator (as the
    // unload does); the sanitizer preset reports it if not.
    test::resetModuleState();
    EXPECT_EQ(g_generator, nullptr);
}

}  // namespace
}  // namespace swell
