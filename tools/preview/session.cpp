#include "preview/session.h"

#include <cmath>

#include "noise/noise_setup.h"

namespace swell::preview {
std::uint32_t updateTimeMs(std::int64_t k, float fps) {
    const double ms = std::floor(static_cast<double>(k) * 1000.0 / static_cast<double>(fps));
    if (!std::isfinite(ms) || ms < 0.0) return 0;
    return static_cast<std::uint32_t>(std::fmod(ms, 4294967296.0));
}

Session::Session(const Options& options) : fps_(options.fps) {
    device_.recordCalls = false;
    const NoiseArgs args{options.octaves, options.falloff, options.speed, options.multiplier, options.size};
    generator_.reset(setUpNoise(table_, args, device_.device(), 0, nullptr));
    tuning::applySettings(table_, options.settings);
}

Session::~Session() {
    generator_->releaseTextures();
    generator_.reset();
}

void Session::update() {
    ++updates_;
    generator_->update(updateTimeMs(updates_, fps_));
}

std::vector<Grey16Image> Session::textureLevels(int which) const {
    std::vector<Grey16Image> levels;
    const int id = device_.idOf(generator_->textures[which]);
    if (id < 0) return levels;
    const int count = device_.levelCount(id);
    for (int level = 0; level < count; ++level) {
        const int side = kMapSide >> level;
        if (side < 1) break;
        Grey16Image image(side, side);
        for (int r = 0; r < side; ++r)
            for (int k = 0; k < side; ++k) image.at(k, r) = device_.texel(id, static_cast<UINT>(level), r, k);
        levels.push_back(std::move(image));
    }
    return levels;
}

}  // namespace swell::preview
