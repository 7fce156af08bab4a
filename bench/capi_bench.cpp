// libswell through its C functions: an update, a seek (the same work without
// the clock step, plus clearing the octaves the table leaves out) and a
// height query after a seek, at 8 and 16 octaves. A seek costs what an update
// costs, so scrubbing or a server asking for the water at a given time pays
// one frame's work per time asked. Then what floating objects cost on water
// that has moved: one height, one normal, and a 65 x 65 grid refill.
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

// A sea after 60 updates, its maps all packed.
swell_generator* movedSea(int octaves) {
    swell_generator* g = makeSea(octaves);
    for (std::uint32_t k = 1; k <= 60; ++k) swell_update(g, 16 * k);
    float h = 0.0f;
    swell_height(g, 0.0f, 0.0f, &h);
    return g;
}

void height(benchmark::State& state) {
    swell_generator* g = movedSea(static_cast<int>(state.range(0)));
    float x = 0.0f, h = 0.0f;
    for (auto _ : state) {
        x += 0.173f;
        swell_height(g, x, 2.0f * x, &h);
        benchmark::DoNotOptimize(h);
    }
    swell_destroy(g);
}

void normal(benchmark::State& state) {
    swell_generator* g = movedSea(static_cast<int>(state.range(0)));
    float x = 0.0f, n[3] = {};
    for (auto _ : state) {
        x += 0.173f;
        swell_normal(g, x, 2.0f * x, n);
        benchmark::DoNotOptimize(n[1]);
    }
    swell_destroy(g);
}

void fillGrid(benchmark::State& state) {
    swell_generator* g = movedSea(static_cast<int>(state.range(0)));
    static float vertices[65 * 65 * 8];
    float x0 = -20.0f;
    for (auto _ : state) {
        x0 += 0.5f;
        benchmark::DoNotOptimize(swell_fill_grid(g, 65, 65, x0, -20.0f, 0.625f, vertices, 32));
    }
    swell_destroy(g);
}

}  // namespace

BENCHMARK(update)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(seek)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(seekAndHeight)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(height)->Arg(8)->Arg(16)->Unit(benchmark::kNanosecond);
BENCHMARK(normal)->Arg(8)->Arg(16)->Unit(benchmark::kNanosecond);
BENCHMARK(fillGrid)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
