// A regular grid of vertices for a height-field mesh.
//
// Texture coordinates run from 0 to 1 across the grid; normals are derived
// from the positions of neighbouring vertices. The grid owns its vertex array.
#pragma once

#include <cstdint>

namespace swell {

struct Vec3 {
    float x, y, z;
};

struct GridVertex {
    Vec3 position;
    Vec3 normal;
    float u;  // along a row: 0 at the first column, 1 at the last
    float v;  // down the columns: 0 at the first row, 1 at the last
};

// The most vertices resize() allocates (4096 x 4096).
constexpr std::int64_t kMaxGridVertices = std::int64_t{1} << 24;

struct HeightGrid {
    GridVertex* vertices = nullptr;  // width * height, row by row; null when empty
    std::int32_t width = 0;
    std::int32_t height = 0;
    float floatWidth = 0.0f;
    float floatHeight = 0.0f;

    HeightGrid() = default;
    HeightGrid(const HeightGrid&) = delete;
    HeightGrid& operator=(const HeightGrid&) = delete;
    ~HeightGrid() { release(); }

    // Stores the size, frees the old array and allocates a fresh one with
    // normals (0, 1, 0) and texture coordinates; positions are zero. A side
    // below 2, more than kMaxGridVertices vertices, or a failed allocation
    // leaves the grid without vertices (the size is still stored).
    void resize(std::int32_t newWidth, std::int32_t newHeight);

    // As resize, with two differences for a grid that is refilled every
    // frame: an unchanged size with vertices keeps its array (texture
    // coordinates and border normals as they are, which is what resize would
    // give them again), and another size allocates the new array before the
    // old one is freed. False, leaving the grid exactly as it was, for a side
    // below 2, more than kMaxGridVertices vertices or a refused allocation.
    bool reshape(std::int32_t newWidth, std::int32_t newHeight);

    // Whether the grid has vertices for exactly this size (reshape keeps them).
    bool holds(std::int32_t w, std::int32_t h) const { return vertices != nullptr && w == width && h == height; }

    // Frees the vertex array; the size stays.
    void release();

    // Normal of every interior vertex = (down the column) x (along the row) of
    // the neighbouring positions, not normalised. Border normals stay.
    void computeNormals();

    GridVertex& at(std::int32_t row, std::int32_t column) { return vertices[row * width + column]; }
};

}  // namespace swell
