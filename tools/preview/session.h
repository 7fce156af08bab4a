// The generator and its two textures as memory images, with a steady clock.
//
// The water is set up as the plug-in's initialisation sets it up (Water),
// in memory images with a smoothed step of its own, and then takes the --set
// values (the construction reads nothing from the table); with --seed its
// base frames are that seed's, and with --time it is sought to that moment,
// which no update follows. Construction reads the clock at 0 ms; update k (k = 1, 2, ...) reads floor(k * 1000 / fps) ms,
// taken modulo 2^32 like the real millisecond counter.
#pragma once

#include <cstdint>
#include <vector>

#include "common/schedule.h"
#include "common/water_look.h"
#include "noise/water.h"
#include "preview/images.h"
#include "preview/options.h"

namespace swell::preview {

// The clock reading of update k at `fps` updates per second.
using swell::updateTimeMs;

class Session {
public:
    explicit Session(const Options& options);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs update number updates() + 1.
    void update();
    std::int64_t updates() const { return updates_; }

    Water& water() { return water_; }
    ParameterTable& table() { return water_.table(); }
    const ParameterTable& table() const { return water_.table(); }

    // The look of the table with the options' wind, blown for as long as the
    // clock of the last update has run.
    WaterLook look() const;

    // The texels of texture `which` (0 or 1) as the last update wrote them,
    // one image per level, largest first.
    std::vector<Grey16Image> textureLevels(int which) const;

private:
    float fps_;
    tuning::Tuning arguments_;  // the wind, the camera and --time
    std::int64_t updates_ = 0;
    Water water_;
};

}  // namespace swell::preview
