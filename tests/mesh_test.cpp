// The height-field vertex grid: resize, reshape, release and computeNormals.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "mesh/height_grid.h"

namespace swell {
namespace {

void expectVec(const Vec3& actual, const Vec3& expected, const char* what, int i, int j) {
    EXPECT_EQ(actual.x, expected.x) << what << " at row " << i << ", column " << j;
    EXPECT_EQ(actual.y, expected.y) << what << " at row " << i << ", column " << j;
    EXPECT_EQ(actual.z, expected.z) << what << " at row " << i << ", column " << j;
}

// Checks a freshly initialised grid of the given size.
void expectInitialised(HeightGrid& grid, std::int32_t width, std::int32_t height) {
    ASSERT_NE(grid.vertices, nullptr);
    EXPECT_EQ(grid.width, width);
    EXPECT_EQ(grid.height, height);
    EXPECT_EQ(grid.floatWidth, static_cast<float>(width));
    EXPECT_EQ(grid.floatHeight, static_cast<float>(height));
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const GridVertex& vertex = grid.vertices[i * width + j];
            expectVec(vertex.normal, {0.0f, 1.0f, 0.0f}, "normal", i, j);
            EXPECT_EQ(vertex.u, static_cast<float>(static_cast<double>(j) / (width - 1))) << i << " " << j;
            EXPECT_EQ(vertex.v, static_cast<float>(static_cast<double>(i) / (height - 1))) << i << " " << j;
        }
}

// computeNormals on a grid without vertices: whatever width and height say,
// it reads and writes no vertex (through the null array it would crash) and
// leaves every field of the record as it was.
void expectComputeNormalsChangesNothing(HeightGrid& grid) {
    const GridVertex* vertices = grid.vertices;
    const std::int32_t width = grid.width, height = grid.height;
    const float floatWidth = grid.floatWidth, floatHeight = grid.floatHeight;
    grid.computeNormals();
    EXPECT_EQ(grid.vertices, vertices);
    EXPECT_EQ(grid.width, width);
    EXPECT_EQ(grid.height, height);
    EXPECT_EQ(grid.floatWidth, floatWidth);
    EXPECT_EQ(grid.floatHeight, floatHeight);
}

TEST(HeightGrid, StartsWithoutVertices) {
    HeightGrid grid;
    EXPECT_EQ(grid.vertices, nullptr);
    EXPECT_EQ(grid.width, 0);
    EXPECT_EQ(grid.height, 0);
    EXPECT_EQ(grid.floatWidth, 0.0f);
    EXPECT_EQ(grid.floatHeight, 0.0f);
    expectComputeNormalsChangesNothing(grid);
    grid.release();  // nothing to free
    EXPECT_EQ(grid.vertices, nullptr);
    EXPECT_EQ(grid.width, 0);
}

TEST(HeightGrid, ResizeThreeByTwo) {
    HeightGrid grid;
    grid.resize(3, 2);
    ASSERT_NE(grid.vertices, nullptr);
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.height, 2);
    EXPECT_EQ(grid.floatWidth, 3.0f);
    EXPECT_EQ(grid.floatHeight, 2.0f);
    const float us[] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            const GridVertex& vertex = grid.vertices[i * 3 + j];
            EXPECT_EQ(vertex.u, us[j]);
            EXPECT_EQ(vertex.v, static_cast<float>(i));
            expectVec(vertex.normal, {0.0f, 1.0f, 0.0f}, "normal", i, j);
            expectVec(vertex.position, {0.0f, 0.0f, 0.0f}, "position", i, j);
        }
    EXPECT_EQ(&grid.at(1, 2), &grid.vertices[5]);
}

TEST(HeightGrid, TextureCoordinatesRunFromZeroToOne) {
    HeightGrid grid;
    grid.resize(4, 7);
    expectInitialised(grid, 4, 7);
    EXPECT_EQ(grid.at(0, 1).u, static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(grid.at(6, 3).u, 1.0f);
    EXPECT_EQ(grid.at(6, 3).v, 1.0f);
    EXPECT_EQ(grid.at(2, 0).v, static_cast<float>(2.0 / 6.0));
}

TEST(HeightGrid, ASecondResizeReinitialisesTheWholeGrid) {
    struct Case {
        std::int32_t firstWidth, firstHeight, width, height;
    };
    const Case cases[] = {{3, 2, 4, 5}, {6, 6, 2, 3}, {5, 4, 5, 4}, {2, 9, 9, 2}};
    for (const Case& c : cases) {
        HeightGrid grid;
        grid.resize(c.firstWidth, c.firstHeight);
        for (int k = 0; k < c.firstWidth * c.firstHeight; ++k) {
            GridVertex& vertex = grid.vertices[k];
            vertex.position = {static_cast<float>(k), 2.0f, 3.0f};
            vertex.normal = {9.0f, 9.0f, 9.0f};
            vertex.u = vertex.v = -1.0f;
        }
        grid.resize(c.width, c.height);
        expectInitialised(grid, c.width, c.height);
        for (int k = 0; k < c.width * c.height; ++k)
            expectVec(grid.vertices[k].position, {0.0f, 0.0f, 0.0f}, "position", k / c.width, k % c.width);
    }
}

// A grid whose vertex (i, j) lies at (j dx, y(i, j), i dz), every normal set to
// a marker, so that untouched normals show.
void layOut(HeightGrid& grid, float dx, float dz, float (*y)(int i, int j)) {
    for (int i = 0; i < grid.height; ++i)
        for (int j = 0; j < grid.width; ++j) {
            GridVertex& vertex = grid.at(i, j);
            vertex.position = {dx * static_cast<float>(j), y(i, j), dz * static_cast<float>(i)};
            vertex.normal = {-7.0f, -7.0f, -7.0f};
        }
}

float bumpy(int i, int j) { return static_cast<float>((i * 7 + j * 13) % 5) - 1.5f; }

TEST(HeightGrid, NormalsNeedThreeRowsAndThreeColumns) {
    const std::int32_t sizes[][2] = {{2, 2}, {5, 2}, {2, 5}, {2, 3}, {3, 2}, {40, 2}};
    for (const auto& size : sizes) {
        HeightGrid grid;
        grid.resize(size[0], size[1]);
        layOut(grid, 1.0f, 1.0f, bumpy);
        grid.computeNormals();
        for (int i = 0; i < grid.height; ++i)
            for (int j = 0; j < grid.width; ++j) expectVec(grid.at(i, j).normal, {-7.0f, -7.0f, -7.0f}, "normal", i, j);
    }
}

TEST(HeightGrid, OnThreeByThreeOnlyTheCentreChanges) {
    HeightGrid grid;
    grid.resize(3, 3);
    // Heights: along the centre row 1 -> 4 (a difference of 3), down the centre
    // column 2 -> 7 (a difference of 5). With dx = 1, dz = 2 the row difference
    // is a = (2, 3, 0) and the column difference b = (0, 5, 4), so
    // b x a = (5*0 - 4*3, 4*2 - 0*0, 0*3 - 5*2) = (-12, 8, -10).
    layOut(grid, 1.0f, 2.0f, [](int i, int j) {
        const float heights[3][3] = {{0.5f, 2.0f, -1.0f}, {1.0f, 100.0f, 4.0f}, {3.0f, 7.0f, 9.0f}};
        return heights[i][j];
    });
    grid.computeNormals();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) {
                expectVec(grid.at(i, j).normal, {-12.0f, 8.0f, -10.0f}, "centre normal", i, j);
            } else {
                expectVec(grid.at(i, j).normal, {-7.0f, -7.0f, -7.0f}, "border normal", i, j);
            }
        }
    // Only normals are written.
    expectVec(grid.at(1, 1).position, {1.0f, 100.0f, 2.0f}, "position", 1, 1);
    EXPECT_EQ(grid.at(1, 1).u, 0.5f);
    EXPECT_EQ(grid.at(1, 1).v, 0.5f);
}

TEST(HeightGrid, FlatGridHasUnnormalisedUpNormals) {
    struct Case {
        std::int32_t width, height;
        float dx, dz;
    };
    const Case cases[] = {{5, 4, 0.5f, 0.25f}, {3, 3, 1.0f, 1.0f}, {7, 9, 2.0f, 3.0f}, {4, 6, -1.5f, 0.75f}};
    for (const Case& c : cases) {
        HeightGrid grid;
        grid.resize(c.width, c.height);
        layOut(grid, c.dx, c.dz, [](int, int) { return 3.75f; });
        grid.computeNormals();
        for (int i = 0; i < c.height; ++i)
            for (int j = 0; j < c.width; ++j) {
                const bool interior = i > 0 && i < c.height - 1 && j > 0 && j < c.width - 1;
                const Vec3 expected = interior ? Vec3{0.0f, 4.0f * c.dx * c.dz, 0.0f} : Vec3{-7.0f, -7.0f, -7.0f};
                expectVec(grid.at(i, j).normal, expected, interior ? "interior" : "border", i, j);
            }
    }
}

TEST(HeightGrid, NormalsOfALargerGridUseTheFourNeighbours) {
    HeightGrid grid;
    grid.resize(6, 5);
    layOut(grid, 1.0f, 1.0f, bumpy);
    grid.computeNormals();
    for (int i = 1; i < 4; ++i)
        for (int j = 1; j < 5; ++j) {
            // a = (2, y(i,j+1) - y(i,j-1), 0), b = (0, y(i+1,j) - y(i-1,j), 2).
            const float ay = bumpy(i, j + 1) - bumpy(i, j - 1);
            const float by = bumpy(i + 1, j) - bumpy(i - 1, j);
            expectVec(grid.at(i, j).normal, {-2.0f * ay, 4.0f, -2.0f * by}, "normal", i, j);
        }
}

TEST(HeightGrid, SidesBelowTwoOrTooManyVerticesLeaveNoVertices) {
    struct Case {
        std::int32_t width, height;
    };
    const Case cases[] = {
        {1, 5},        {5, 1},        {1, 1},           {0, 0},          {0, 7},
        {-3, 4},       {4, -3},       {-2, -2},         {INT32_MIN, 2},  {2, INT32_MIN},
        {INT32_MAX, INT32_MAX},       {INT32_MAX, 2},   {2, INT32_MAX},
        {4097, 4096},  // one row more than 2^24 vertices
        {65536, 65536},  // 2^32: zero in 32 bits
        {-65536, -65536},
    };
    for (const Case& c : cases) {
        HeightGrid grid;
        grid.resize(3, 3);  // an earlier array is released
        grid.resize(c.width, c.height);
        EXPECT_EQ(grid.vertices, nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(grid.width, c.width);
        EXPECT_EQ(grid.height, c.height);
        EXPECT_EQ(grid.floatWidth, static_cast<float>(c.width));
        EXPECT_EQ(grid.floatHeight, static_cast<float>(c.height));
        expectComputeNormalsChangesNothing(grid);
        // The grid is usable again afterwards.
        grid.resize(2, 2);
        expectInitialised(grid, 2, 2);
    }
}

TEST(HeightGrid, ReleaseFreesTheVerticesAndKeepsTheSize) {
    HeightGrid grid;
    grid.resize(5, 3);
    grid.release();
    EXPECT_EQ(grid.vertices, nullptr);
    EXPECT_EQ(grid.width, 5);
    EXPECT_EQ(grid.height, 3);
    EXPECT_EQ(grid.floatWidth, 5.0f);
    EXPECT_EQ(grid.floatHeight, 3.0f);
    grid.release();  // a second release has nothing to free
    EXPECT_EQ(grid.vertices, nullptr);
    expectComputeNormalsChangesNothing(grid);  // width and height say 5 x 3, but there are no vertices
    grid.resize(4, 4);
    expectInitialised(grid, 4, 4);
}

TEST(HeightGrid, ComputeNormalsWithoutVerticesDoesNothing) {
    HeightGrid grid;
    grid.width = 64;
    grid.height = 64;
    expectComputeNormalsChangesNothing(grid);
}

// reshape, for a grid refilled every frame: an unchanged size keeps the array
// and its contents, another size gets a fresh grid, and what resize would
// leave without vertices leaves the grid exactly as it was.
TEST(HeightGrid, ReshapeKeepsAnUnchangedArrayAndNeverLosesTheOldOne) {
    HeightGrid grid;
    ASSERT_TRUE(grid.reshape(4, 3));
    expectInitialised(grid, 4, 3);
    grid.at(1, 2).position = {1.0f, 2.0f, 3.0f};
    const GridVertex* array = grid.vertices;
    ASSERT_TRUE(grid.reshape(4, 3));
    EXPECT_EQ(grid.vertices, array);
    expectVec(grid.at(1, 2).position, {1.0f, 2.0f, 3.0f}, "kept position", 1, 2);

    struct Case {
        std::int32_t width, height;
    };
    const Case refused[] = {{1, 3}, {4, 1}, {0, 0}, {-4, 3}, {INT32_MAX, 2}, {4097, 4096}, {65536, 65536}};
    for (const Case& c : refused) {
        EXPECT_FALSE(grid.reshape(c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_EQ(grid.vertices, array);
        EXPECT_EQ(grid.width, 4);
        EXPECT_EQ(grid.height, 3);
        EXPECT_EQ(grid.floatWidth, 4.0f);
        expectVec(grid.at(1, 2).position, {1.0f, 2.0f, 3.0f}, "kept position", 1, 2);
    }

    ASSERT_TRUE(grid.reshape(3, 4));
    expectInitialised(grid, 3, 4);
    expectVec(grid.at(1, 2).position, {0.0f, 0.0f, 0.0f}, "fresh position", 1, 2);
    // A grid whose array was released gets a new one of its old size.
    grid.release();
    ASSERT_TRUE(grid.reshape(3, 4));
    expectInitialised(grid, 3, 4);
}

}  // namespace
}  // namespace swell
