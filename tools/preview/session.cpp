#include "preview/session.h"

#include "noise/noise_setup.h"

namespace swell::preview {

Session::Session(const Options& options)
    : fps_(options.fps), windDirection_(options.windDirection), windSpeed_(options.windSpeed) {
    const NoiseArgs args{options.octaves, options.falloff, options.speed, options.multiplier, options.size};
    generator_.reset(setUpNoise(table_, args, nullptr, 0, nullptr));
    tuning::applySettings(table_, options.settings);
}

Session::~Session() {
    generator_->releaseTextures();
    generator_.reset();
}

void Session::update() {
    ++updates_;
    TextureSink* const sinks[kTextureCount] = {&images_[0], &images_[1]};
    generator_->update(updateTimeMs(updates_, fps_), sinks);
}

WaterLook Session::look() const {
    WaterLook look = lookFromTable(table_);
    look.windDirection = windDirection_;
    look.windSpeed = windSpeed_;
    look.windSeconds = static_cast<float>(updates_ > 0 ? updateTimeMs(updates_, fps_) : 0) / 1000.0f;
    return look;
}

std::vector<Grey16Image> Session::textureLevels(int which) const {
    std::vector<Grey16Image> levels;
    const MemoryImage& texture = images_[which];
    for (int level = 0; level < static_cast<int>(kMaxLevels); ++level) {
        const int side = MemoryImage::side(level);
        Grey16Image image(side, side);
        for (int r = 0; r < side; ++r)
            for (int k = 0; k < side; ++k) image.at(k, r) = texture.texel(level, r, k);
        levels.push_back(std::move(image));
    }
    return levels;
}

}  // namespace swell::preview
