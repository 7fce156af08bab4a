// libswell through its C functions: an update, a seek (the same work without
// the clock step, plus clearing the octaves the table leaves out) and a
// height query after a seek, at 8 and 16 octaves. A seek costs what an update
// costs, so scrubbing or a server asking for the water at a given time pays
// one frame's work per time asked.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "swell/core.h"

namespace {

swell_generator* makeSea(int octaves) { return swell_create(128, octaves, 0.5f, 1.0f, 1.3f, 0); }

void update(benchmark::State& state) {
    swell_generator* g = makeSea(static_cast<int>(state.range(0)));
    std::uint32_t now = 0;
    for (auto _ : state) {
        now += 16;
        benchmark::DoNotOptimize(swell_update(g, now));
    }
    swell_destroy(g);
}

void seek(benchmark::State& state) {
    swell_generator* g = makeSea(static_cast<int>(state.range(0)));
    double t = 0.0;
    for (auto _ : state) {
        t += 0.016;
        benchmark::DoNotOptimize(swell_seek(g, t));
    }
    swell_destroy(g);
}

// A server's question: the water at a time, then the height under one boat
// (which packs the maps an update leaves owed for 16 octaves).
void seekAndHeight(benchmark::State& state) {
    swell_generator* g = makeSea(static_cast<int>(state.range(0)));
    double t = 0.0;
    float h = 0.0f;
    for (auto _ : state) {
        t += 0.05;
        swell_seek(g, t);
        swell_height(g, 12.5f, -40.0f, &h);
        benchmark::DoNotOptimize(h);
    }
    swell_destroy(g);
}

}  // namespace

BENCHMARK(update)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(seek)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(seekAndHeight)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
