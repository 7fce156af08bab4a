#include "preview/session.h"

#include <cmath>

#include "noise/random_source.h"
#include "platform/clock.h"

namespace swell::preview {
namespace {

// The clock source is a plain function, so its reading lives here; one
// session runs at a time.
std::uint32_t g_nowMs = 0;
std::uint32_t readSteadyClock() { return g_nowMs; }

}  // namespace

Session::Session(const Options& options) : fps_(options.fps) {
    device_.recordCalls = false;
    previousClock_ = setClockSource(&readSteadyClock);
    g_nowMs = 0;

    resetRandomState();
    g_smoothedStep = 0.0;
    assignDefaults(table_, options.octaves, options.falloff, options.speed, options.multiplier);
    tuning::applySettings(table_, options.settings);
    table_.select(PARAM_STRENGTH);
    generator_ = std::make_unique<NoiseGenerator>(options.size, options.size, &table_, device_.device());
}

Session::~Session() {
    generator_->releaseTextures();
    generator_.reset();
    setClockSource(previousClock_);
}

void Session::update() {
    ++updates_;
    g_nowMs = updateTimeMs(updates_, fps_);
    generator_->update();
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
