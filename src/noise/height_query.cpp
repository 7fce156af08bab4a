#include "noise/fixed_point.h"
#include "noise/noise_generator.h"

namespace swell {
namespace {
constexpr int kCellBits = 12;
constexpr std::int32_t kCellUnits = 1 << kCellBits;
constexpr int kMapFrequencyBits = 4;  // each map is sampled at 16 times the one before
}  // namespace

float NoiseGenerator::heightAt(float x, float z) {
    const float s = static_cast<float>(static_cast<double>(parameters->getFloat(PARAM_SCALE)) * kCellUnits);
    const std::int32_t u = truncToInt32(static_cast<double>(x) * s);
    const std::int32_t v = truncToInt32(static_cast<double>(z) * s);
    return heightAtFixed(u, v);
}

float NoiseGenerator::heightAtFixed(std::int32_t u, std::int32_t v) {
    refreshPackedMaps();  // maps 2 and 3 may still be owed by update()
    mapCursor = &packedMaps[0][0][0];
    std::int32_t n = octaveCount / kOctavesPerMap;
    if (n > kPackedMapCount) n = kPackedMapCount;  // octaves 16 and up reach no map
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
    const std::int32_t* m = mapCursor;
    const std::int32_t cu = u >> kCellBits, cv = v >> kCellBits;
    const std::int32_t x0 = cu & 127, x1 = (cu + 1) & 127;
    const std::int32_t y0 = cv & 127, y1 = (cv + 1) & 127;
    const std::int32_t fu = u & (kCellUnits - 1), fv = v & (kCellUnits - 1);
    const std::int32_t* row0 = m + y0 * kMapSide;
    const std::int32_t* row1 = m + y1 * kMapSide;
    const std::int32_t top = wrapAdd(wrapMul(kCellUnits - fu, row0[x0]), wrapMul(fu, row0[x1])) >> kCellBits;
    const std::int32_t bottom = wrapAdd(wrapMul(kCellUnits - fu, row1[x0]), wrapMul(fu, row1[x1])) >> kCellBits;
    return wrapAdd(wrapMul(kCellUnits - fv, top), wrapMul(fv, bottom)) >> kCellBits;
}

}  // namespace swell
