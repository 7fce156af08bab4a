/*
 * Drives the water generator step by step and hands out its look and textures. The constructor
 * builds the water, then applies settings, then seeks; afterwards update() moves the clock, and
 * look() and textureLevels() read what the last update left.
 */
#include "preview/session.h"

#include <new>

namespace swell::preview {

Session::Session(const Options& options)
    : fps_(options.fps), arguments_(options) {
    if (!water_.create(options.water, {.clockMs = 0, .seed = options.seed})) throw std::bad_alloc();
    tuning::applySettings(water_.table(), options.settings);
    if (options.time) water_.seek(*options.time);
}

void Session::update() {
    // The count goes up first, so the first update reads the clock for k = 1.
    ++updates_;
    water_.update(updateTimeMs(updates_, fps_));
}

WaterLook Session::look() const {
    return tuning::lookOf(water_.table(), arguments_,
                          static_cast<float>(updates_ > 0 ? updateTimeMs(updates_, fps_) : 0) / 1000.0f);
}

std::vector<Grey16Image> Session::textureLevels(int which) const {
    std::vector<Grey16Image> levels;
    const MemoryImage& texture = water_.image(which);
    for (int level = 0; level < static_cast<int>(kMaxLevels); ++level) {
        const int side = MemoryImage::side(level);
        // Texels are addressed row first, pixels column first.
        Grey16Image image(side, side);
        for (int r = 0; r < side; ++r)
            for (int k = 0; k < side; ++k) image.at(k, r) = texture.texel(level, r, k);
        levels.push_back(std::move(image));
    }
    return levels;
}

}  // namespace swell::preview
