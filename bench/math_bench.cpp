// The floating-point work of one update, with the noise's own correctly
// rounded functions and with the C library's: the three sines of each of 32
// octaves (angles as the blend makes them, from a spread of times) and the
// run of 32 powers of a falloff. Set beside swell-bench's microseconds per
// update, it shows what the exact functions add to a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "noise/exact_math.h"

namespace {

constexpr int kOctaves = 32;

// Blend angles of 32 octaves for 64 different times.
std::vector<double> blendAngles() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::vector<double> angles;
    for (int i = 0; i < 64 * kOctaves; ++i) {
        const double f = fraction(rng);
        for (int k = 0; k < 3; ++k) angles.push_back(((f + 2.0 - k) * 3.1415) / 3.0);
    }
    return angles;
}

template <typename Sine>
void sines(benchmark::State& state, Sine&& sine) {
    const std::vector<double> angles = blendAngles();
    std::size_t at = 0;
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < 3 * kOctaves; ++i) sum += sine(angles[at + i]);
        at = (at + 3 * kOctaves) % angles.size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("96 sines, one update at 32 octaves");
}

const float kFalloffs[] = {0.5f, 0.7f, 0.93f, -0.9f, 1.1f, 0.6123f, 0.35f, 0.999f};

void exactSines(benchmark::State& state) { sines(state, [](double x) { return swell::exactSin(x); }); }
void libmSines(benchmark::State& state) { sines(state, [](double x) { return std::sin(x); }); }

void exactPowers(benchmark::State& state) {
    int at = 0;
    double powers[kOctaves];
    for (auto _ : state) {
        swell::exactWholePowers(kFalloffs[at++ % 8], kOctaves, powers);
        benchmark::DoNotOptimize(powers);
    }
    state.SetLabel("32 powers, one update at 32 octaves");
}

void libmPowers(benchmark::State& state) {
    int at = 0;
    double powers[kOctaves];
    for (auto _ : state) {
        const double falloff = kFalloffs[at++ % 8];
        for (int i = 0; i < kOctaves; ++i) powers[i] = std::pow(falloff, static_cast<double>(i));
        benchmark::DoNotOptimize(powers);
    }
    state.SetLabel("32 powers, one update at 32 octaves");
}

BENCHMARK(exactSines)->Name("sines/exact");
BENCHMARK(libmSines)->Name("sines/libm");
BENCHMARK(exactPowers)->Name("powers/exact");
BENCHMARK(libmPowers)->Name("powers/libm");

}  // namespace

BENCHMARK_MAIN();
