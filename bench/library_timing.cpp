// The cost of libswell's update (swell_update: animate, pack, fill both
// textures' levels in memory) natively at every instruction-set level this
// machine runs, measured as web/bench.js measures the WebAssembly modules in
// node and in Chromium, so that scripts/bench.sh can set the three side by
// side:
//
//   a generator of 4, 8, 16 or 32 octaves (falloff 0.5, speed 1, ratio 1.3,
//   the benchmarks' rig), 8 updates to pass the smoothed step's start, then
//   7 repetitions, interleaved over the levels, of a batch of 200 updates 16 ms
//   apart; the figure is the median batch's microseconds per update.
//
// Prints one line per figure: "native LEVEL OCTAVES MICROSECONDS".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "capi/core_bridge.h"
#include "noise/simd_level.h"

namespace {

constexpr int kOctaveCounts[] = {4, 8, 16, 32};
constexpr int kWarmUp = 8;
constexpr int kRepetitions = 7;
constexpr int kBatch = 200;
constexpr std::uint32_t kFrameMs = 16;

struct Run {
    swell::SimdLevel level;
    int octaves;
    swell::capi::Instance* instance;
    std::uint32_t clockMs = 0;
    std::vector<double> perUpdateUs;
};

}  // namespace

int main() {
    std::vector<Run> runs;
    for (const swell::SimdLevel level : swell::availableSimdLevels())
        for (const int octaves : kOctaveCounts) {
            Run run{level, octaves, swell::capi::createInstance({.octaves = octaves, .multiplier = 1.3f}, 0), 0, {}};
            if (run.instance == nullptr) {
                std::fprintf(stderr, "library_timing: no memory for a generator\n");
                return 1;
            }
            runs.push_back(run);
        }
    for (Run& run : runs) {
        swell::setSimdLevel(run.level);
        for (int i = 0; i < kWarmUp; ++i) swell::capi::update(*run.instance, run.clockMs += kFrameMs);
    }
    for (int rep = 0; rep < kRepetitions; ++rep)
        for (Run& run : runs) {
            swell::setSimdLevel(run.level);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i) swell::capi::update(*run.instance, run.clockMs += kFrameMs);
            const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
            run.perUpdateUs.push_back(spent.count() / kBatch);
        }
    for (Run& run : runs) {
        std::sort(run.perUpdateUs.begin(), run.perUpdateUs.end());
        std::printf("native %s %d %.2f\n", swell::simdLevelName(run.level), run.octaves,
                    run.perUpdateUs[run.perUpdateUs.size() / 2]);
        swell::capi::destroyInstance(run.instance);
    }
    return 0;
}
