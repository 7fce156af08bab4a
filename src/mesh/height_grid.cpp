#include "mesh/height_grid.h"

#include <new>

namespace swell {
namespace {

Vec3 difference(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 cross(const Vec3& b, const Vec3& a) {
    return {b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x};
}

}  // namespace

void HeightGrid::resize(std::int32_t newWidth, std::int32_t newHeight) {
    release();
    width = newWidth;
    height = newHeight;
    floatWidth = static_cast<float>(newWidth);
    floatHeight = static_cast<float>(newHeight);

    if (newWidth < 2 || newHeight < 2) return;
    const std::int64_t count = std::int64_t{newWidth} * newHeight;
    if (count > kMaxGridVertices) return;

    vertices = new (std::nothrow) GridVertex[static_cast<std::size_t>(count)]();
    if (!vertices) return;

    const double lastColumn = newWidth - 1;
    const double lastRow = newHeight - 1;
    for (std::int32_t i = 0; i < newHeight; ++i) {
        for (std::int32_t j = 0; j < newWidth; ++j) {
            GridVertex& vertex = at(i, j);
            vertex.normal = {0.0f, 1.0f, 0.0f};
            vertex.u = static_cast<float>(j / lastColumn);
            vertex.v = static_cast<float>(i / lastRow);
        }
    }
}

void HeightGrid::release() {
    delete[] vertices;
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
