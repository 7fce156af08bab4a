#include "mesh/height_grid.h"

#include <cstdlib>

namespace swell {
namespace {

Vec3 difference(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 cross(const Vec3& b, const Vec3& a) {
    return {b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x};
}

// A zeroed array of width x height vertices with normals (0, 1, 0) and
// texture coordinates from 0 to 1; null for a side below 2, too many
// vertices, or a refusal. From the C heap: a refusal is a null pointer, with
// no exception thrown and caught inside the runtime.
GridVertex* freshVertices(std::int32_t width, std::int32_t height) {
    if (width < 2 || height < 2) return nullptr;
    const std::int64_t count = std::int64_t{width} * height;
    if (count > kMaxGridVertices) return nullptr;
    auto* vertices = static_cast<GridVertex*>(std::calloc(static_cast<std::size_t>(count), sizeof(GridVertex)));
    if (!vertices) return nullptr;

    const double lastColumn = width - 1;
    const double lastRow = height - 1;
    for (std::int32_t i = 0; i < height; ++i) {
        for (std::int32_t j = 0; j < width; ++j) {
            GridVertex& vertex = vertices[i * width + j];
            vertex.normal = {0.0f, 1.0f, 0.0f};
            vertex.u = static_cast<float>(j / lastColumn);
            vertex.v = static_cast<float>(i / lastRow);
        }
    }
    return vertices;
}

void storeSize(HeightGrid& grid, std::int32_t width, std::int32_t height) {
    grid.width = width;
    grid.height = height;
    grid.floatWidth = static_cast<float>(width);
    grid.floatHeight = static_cast<float>(height);
}

}  // namespace

void HeightGrid::resize(std::int32_t newWidth, std::int32_t newHeight) {
    release();
    storeSize(*this, newWidth, newHeight);
    vertices = freshVertices(newWidth, newHeight);
}

bool HeightGrid::reshape(std::int32_t newWidth, std::int32_t newHeight) {
    if (holds(newWidth, newHeight)) return true;
    GridVertex* fresh = freshVertices(newWidth, newHeight);
    if (!fresh) return false;
    release();
    vertices = fresh;
    storeSize(*this, newWidth, newHeight);
    return true;
}

void HeightGrid::release() {
    std::free(vertices);
    vertices = nullptr;
}

void HeightGrid::computeNormals() {
    if (!vertices) return;
    for (std::int32_t i = 1; i < height - 1; ++i) {
        for (std::int32_t j = 1; j < width - 1; ++j) {
            const Vec3 a = difference(at(i, j + 1).position, at(i, j - 1).position);
            const Vec3 b = difference(at(i + 1, j).position, at(i - 1, j).position);
            at(i, j).normal = cross(b, a);
        }
    }
}

}  // namespace swell
