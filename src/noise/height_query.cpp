#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "noise/fixed_point.h"
#include "noise/noise_generator.h"

namespace swell {
namespace {
constexpr int kCellBits = 12;
constexpr std::int32_t kCellUnits = 1 << kCellBits;
constexpr int kMapFrequencyBits = 4;  // each map is sampled at 16 times the one before

// The cell of a 128 x 128 map under map position (u, v): its two rows, its
// two columns (wrapping at the map's edge) and the position's fraction
// within it along u and v, in 1 / 4096 of a cell.
struct MapCell {
    const std::int32_t* row0;
    const std::int32_t* row1;
    std::int32_t x0, x1;
    std::int32_t fu, fv;
};

MapCell cellAt(const std::int32_t* map, std::int32_t u, std::int32_t v) {
    const std::int32_t cu = u >> kCellBits, cv = v >> kCellBits;
    const std::int32_t y0 = cv & 127, y1 = (cv + 1) & 127;
    return {map + y0 * kMapSide, map + y1 * kMapSide, cu & 127, (cu + 1) & 127, u & (kCellUnits - 1),
            v & (kCellUnits - 1)};
}
}  // namespace

float NoiseGenerator::mapUnitsPerWorldUnit() const {
    return static_cast<float>(static_cast<double>(parameters->getFloat(PARAM_SCALE)) * kCellUnits);
}

float NoiseGenerator::heightAt(float x, float z) {
    const float s = mapUnitsPerWorldUnit();
    const std::int32_t u = truncToInt32(static_cast<double>(x) * s);
    const std::int32_t v = truncToInt32(static_cast<double>(z) * s);
    return heightAtFixed(u, v);
}

std::int32_t NoiseGenerator::summedMaps() const {
    const std::int32_t n = octaveCount / kOctavesPerMap;
    if (n < 0) return 0;
    return n > kPackedMapCount ? kPackedMapCount : n;  // octaves 16 and up reach no map
}

Vec3 NoiseGenerator::normalAt(float x, float z) {
    refreshPackedMaps();  // maps 2 and 3 may still be owed by update()
    const float s = mapUnitsPerWorldUnit();
    const double productU = static_cast<double>(x) * s, productV = static_cast<double>(z) * s;
    std::int32_t u = truncToInt32(productU);
    std::int32_t v = truncToInt32(productV);
    // Where the conversion saturates (or meets a NaN) the query's height no
    // longer changes along that axis, so neither does its slope.
    const bool alongU = truncFitsInt32(productU), alongV = truncFitsInt32(productV);
    // 1. The slope of each map's bilinear interpolant inside the cell the
    //    query samples, in map heights (14 fraction bits) per map unit of
    //    that map, weighted by its frequency 16^p. Each map's term is exact
    //    in double (every product stays below 2^53); the sum over the maps
    //    rounds as it goes.
    double slopeU = 0.0, slopeV = 0.0, frequency = 1.0;
    const std::int32_t n = summedMaps();
    for (std::int32_t p = 0; p < n; ++p) {
        const MapCell c = cellAt(&packedMaps[p][0][0], u, v);
        const double fu = c.fu, fv = c.fv;
        const double alongTop = static_cast<double>(c.row0[c.x1]) - c.row0[c.x0];
        const double alongBottom = static_cast<double>(c.row1[c.x1]) - c.row1[c.x0];
        const double downLeft = static_cast<double>(c.row1[c.x0]) - c.row0[c.x0];
        const double downRight = static_cast<double>(c.row1[c.x1]) - c.row0[c.x1];
        const double cell = static_cast<double>(kCellUnits) * kCellUnits;
        slopeU += ((kCellUnits - fv) * alongTop + fv * alongBottom) / cell * frequency;
        slopeV += ((kCellUnits - fu) * downLeft + fu * downRight) / cell * frequency;
        u = wrapShl(u, kMapFrequencyBits);
        v = wrapShl(v, kMapFrequencyBits);
        frequency *= 1 << kMapFrequencyBits;
    }
    // 2. To world units: map units per world unit, times the strength over
    //    the 14 fraction bits. An infinite strength makes the gain infinite:
    //    a cell without slope keeps none, any other slope is the steepest a
    //    double holds.
    const double gain = static_cast<double>(s) * parameters->entries[PARAM_STRENGTH].value.f / kOne;
    const auto toWorld = [gain](double slope) {
        if (slope == 0.0) return 0.0;
        const double world = slope * gain;
        return std::isinf(world) ? std::copysign(std::numeric_limits<double>::max(), world) : world;
    };
    const double dhdx = alongU ? toWorld(slopeU) : 0.0, dhdz = alongV ? toWorld(slopeV) : 0.0;
    // 3. (-dh/dx, 1, -dh/dz) to unit length. Divided by its largest component
    //    first, so that no square overflows for any strength or scale.
    double big = std::fabs(dhdx) > std::fabs(dhdz) ? std::fabs(dhdx) : std::fabs(dhdz);
    if (!(big > 1.0)) big = 1.0;
    const double a = -dhdx / big, b = 1.0 / big, c = -dhdz / big;
    const double length = std::sqrt(a * a + b * b + c * c);
    return {static_cast<float>(a / length), static_cast<float>(b / length), static_cast<float>(c / length)};
}

float NoiseGenerator::heightAtFixed(std::int32_t u, std::int32_t v) {
    refreshPackedMaps();  // maps 2 and 3 may still be owed by update()
    mapCursor = &packedMaps[0][0][0];
    const std::int32_t n = summedMaps();
    std::int32_t sum = 0;
    for (std::int32_t p = 0; p < n; ++p) {
        sum = wrapAdd(sum, sampleMap(u, v));
        u = wrapShl(u, kMapFrequencyBits);
        v = wrapShl(v, kMapFrequencyBits);
        mapCursor += kMapCells;
    }
    const double strength = parameters->entries[PARAM_STRENGTH].value.f;
    return static_cast<float>(static_cast<double>(sum) * strength / kOne);
}

std::int32_t NoiseGenerator::sampleMap(std::int32_t u, std::int32_t v) const {
    const MapCell c = cellAt(mapCursor, u, v);
    const std::int32_t top = wrapAdd(wrapMul(kCellUnits - c.fu, c.row0[c.x0]), wrapMul(c.fu, c.row0[c.x1])) >> kCellBits;
    const std::int32_t bottom =
        wrapAdd(wrapMul(kCellUnits - c.fu, c.row1[c.x0]), wrapMul(c.fu, c.row1[c.x1])) >> kCellBits;
    return wrapAdd(wrapMul(kCellUnits - c.fv, top), wrapMul(c.fv, bottom)) >> kCellBits;
}

GridFill NoiseGenerator::fillGrid(std::int32_t columns, std::int32_t rows, float x0, float z0, float spacing,
                                  void* out, std::int64_t stride, bool (*mayAllocate)()) {
    constexpr std::int64_t kVertexBytes = sizeof(GridVertex);
    static_assert(kVertexBytes == 32, "a grid vertex is position, normal, u and v: 32 bytes");
    constexpr GridFill kRefused = GridFill::refused;
    if (out == nullptr || stride < kVertexBytes || columns < 2 || rows < 2) return kRefused;
    const std::int64_t count = std::int64_t{columns} * rows;
    if (count > kMaxGridVertices) return kRefused;
    // The last vertex must end inside the address space.
    if ((count - 1) > (static_cast<std::int64_t>(PTRDIFF_MAX) - kVertexBytes) / stride) return kRefused;
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !std::isfinite(x0) || !std::isfinite(z0)) return kRefused;
    // x and z in double, rounded to float once; the far corner must lie
    // within the float range.
    const auto exact = [&](float origin, std::int32_t k) {
        return static_cast<double>(origin) + static_cast<double>(k) * spacing;
    };
    const auto along = [&](float origin, std::int32_t k) { return static_cast<float>(exact(origin, k)); };
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (!(std::fabs(exact(x0, columns - 1)) <= kFloatMax) || !(std::fabs(exact(z0, rows - 1)) <= kFloatMax))
        return kRefused;
    if (!grid.holds(columns, rows) && mayAllocate != nullptr && !mayAllocate()) return GridFill::noMemory;
    if (!grid.reshape(columns, rows)) return GridFill::noMemory;

    for (std::int32_t i = 0; i < rows; ++i) {
        const float z = along(z0, i);
        for (std::int32_t j = 0; j < columns; ++j) {
            const float x = along(x0, j);
            grid.at(i, j).position = {x, heightAt(x, z), z};
        }
    }
    grid.computeNormals();
    auto* bytes = static_cast<unsigned char*>(out);
    for (std::int64_t k = 0; k < count; ++k)
        std::memcpy(bytes + static_cast<std::ptrdiff_t>(k * stride), &grid.vertices[k], sizeof(GridVertex));
    return GridFill::filled;
}

}  // namespace swell
