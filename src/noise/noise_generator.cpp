#include "noise/noise_generator.h"

#include <cstring>

#include "noise/fixed_point.h"
#include "noise/random_source.h"

namespace swell {
namespace {

// The float nearest 1/14 (0x3D924925), applied as a multiplication.
constexpr float kOneFourteenth = 0.0714285746216774f;
constexpr double kCentreWeight = 6.0;

BaseFrameBuilder g_baseFrameBuilder = nullptr;

}  // namespace

void setBaseFrameBuilderForTesting(BaseFrameBuilder builder) { g_baseFrameBuilder = builder; }

NoiseGenerator::NoiseGenerator(std::int32_t width, std::int32_t height, ParameterTable* table,
                               IDirect3DDevice9* targetDevice, std::uint32_t clockMs, double& step,
                               std::optional<std::uint32_t> seed) {
    // Everything the first update may read before writing it starts at zero.
    std::memset(octaveFrames, 0, sizeof octaveFrames);
    std::memset(packedMaps, 0, sizeof packedMaps);
    std::memset(amplitude, 0, sizeof amplitude);
    mapCursor = &packedMaps[0][0][0];
    textures[0] = textures[1] = nullptr;
    deferredMaps = 0;
    smoothedStep = &step;

    device = targetDevice;
    grid.width = width;
    grid.height = height;
    parameters = table;
    elapsedTime = 0.0;
    lastTickMs = clockMs;
    octaveCount = 0;
    grid.floatWidth = static_cast<float>(width);
    grid.floatHeight = static_cast<float>(height);
    if (seed.has_value()) {
        RandomStream own{*seed};
        buildBaseFrames(own);
    } else if (g_baseFrameBuilder != nullptr) {
        g_baseFrameBuilder(*this);
    } else {
        buildBaseFrames();
    }
    createTextures();
}

void NoiseGenerator::buildBaseFrames() {
    // The thread's state taken once and given back once: the same draws as
    // one drawRandom() each.
    RandomStream thread{randomState()};
    buildBaseFrames(thread);
    setRandomState(thread.state);
}

void NoiseGenerator::buildBaseFrames(RandomStream& source) {
    // Frame f smooths only its own 256 draws, so the draws are taken frame by
    // frame: the same sequence as one table of 65536, without the table.
    float values[kFrameSide][kFrameSide];
    for (int f = 0; f < kBaseFrameCount; ++f) {
        for (auto& row : values) {
            for (float& v : row) {
                const float t = static_cast<float>(source.draw() / 32767.0);
                v = static_cast<float>((t - 0.5) * 4.0);
            }
        }
        for (int y = 0; y < kFrameSide; ++y) {
            const int ym = (y - 1) & 15, yp = (y + 1) & 15;
            for (int x = 0; x < kFrameSide; ++x) {
                const int xm = (x - 1) & 15, xp = (x + 1) & 15;
                double s = values[ym][xm];
                s = s + values[ym][x];
                s = s + values[ym][xp];
                s = s + values[y][xm];
                s = s + kCentreWeight * values[y][x];
                s = s + values[y][xp];
                s = s + values[yp][xm];
                s = s + values[yp][x];
                s = s + values[yp][xp];
                const float h = static_cast<float>(s * static_cast<double>(kOneFourteenth));
                baseFrames[f][y][x] = truncToInt32(static_cast<double>(h) * kOne);
            }
        }
    }
}

}  // namespace swell
