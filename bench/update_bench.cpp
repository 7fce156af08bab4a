// The cost of one frame of NoiseUpdate's work, natively: the plain path, the
// update of every instruction-set level this machine runs, libnoise's Perlin
// module doing a peer job, and a memset of the bytes a frame must write, at
// 4, 8, 16 and 32 octaves.
//
// Each frame animates, packs and uploads into a memory device that records no
// calls and checks no writes, so the device costs only its lock calls. The
// clock advances 16 ms at every frame. Every allocation of the program is
// counted (the global operator new is replaced), and each benchmark reports
// the allocations made per frame inside its timed loop.
//
// After the runs a table of the median microseconds per frame and the ratios
// is printed. Repetitions are interleaved at random, so the figures that the
// ratios compare are measured side by side.
#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "noise/noise_generator.h"
#include "timing_rig.h"
#include "noise/simd_level.h"
#include "support/memory_device.h"
#include "support/oracle.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace swell;

constexpr int kOctaveCounts[] = {4, 8, 16, 32};
constexpr int kRepetitions = 7;
constexpr int kLibnoiseMaxOctaves = 30;  // the Perlin module's limit

// The timing rig past the slow start of the smoothed step.
struct Rig : bench::TimingRig {
    explicit Rig(int octaves) : TimingRig(octaves) {
        for (int i = 0; i < 8; ++i) water.update(nextFrameMs());
    }
};

template <typename Frame>
void timeFrames(benchmark::State& state, Frame&& frame) {
    const long long before = g_allocations.load();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    const long long made = g_allocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

// The plain path: the animation and the fill cell by cell, texel by texel,
// with no kernels (the tests' oracle).
void plainUpdate(benchmark::State& state, int octaves) {
    Rig rig(octaves);
    NoiseGenerator& g = rig.water.generator();
    timeFrames(state, [&] { test::oracle::update(g, rig.nextFrameMs()); });
}

void levelUpdate(benchmark::State& state, SimdLevel level, int octaves) {
    setSimdLevel(level);
    Rig rig(octaves);
    timeFrames(state, [&] { rig.water.update(rig.nextFrameMs()); });
}

// The peer job: 2 x 128 x 128 samples of a 3D Perlin field with time as the
// third axis, stored as 16-bit heights.
void libnoiseFrame(benchmark::State& state, int octaves) {
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(std::min(octaves, kLibnoiseMaxOctaves));
    static std::int16_t out[2][kMapSide][kMapSide];
    double t = 0.0;
    timeFrames(state, [&] {
        t += 0.016;
        for (int slot = 0; slot < 2; ++slot)
            for (int y = 0; y < kMapSide; ++y)
                for (int x = 0; x < kMapSide; ++x) {
                    const double v = perlin.GetValue(x / 16.0, y / 16.0, t + 100.0 * slot);
                    out[slot][y][x] = static_cast<std::int16_t>(std::clamp(v, -1.99, 1.99) * 16384.0);
                }
        benchmark::DoNotOptimize(out);
    });
}

void memsetFrame(benchmark::State& state, int octaves) {
    static unsigned char bytes[256 * 1024];
    const std::size_t count = bench::bytesWritten(octaves);
    int value = 0;
    timeFrames(state, [&] {
        std::memset(bytes, ++value, count);
        benchmark::DoNotOptimize(bytes);
    });
    state.counters["bytes"] = static_cast<double>(count);
}

// The frame driver at the plain level is "plain-kernels", beside the plain path.
std::string levelColumn(SimdLevel level) {
    return level == SimdLevel::Plain ? "plain-kernels" : simdLevelName(level);
}

// Console output as usual, and at the end the table of medians and ratios.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;  // path/octaves
            const auto slash = name.rfind('/');
            const int octaves = std::atoi(name.c_str() + slash + 1);
            medians_[name.substr(0, slash)][octaves] = run.GetAdjustedRealTime();
            if (auto a = run.counters.find("allocs/frame"); a != run.counters.end())
                allocations_[name.substr(0, slash)] = std::max(allocations_[name.substr(0, slash)], a->second.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::vector<std::string> paths = {"plain"};
        for (SimdLevel level : availableSimdLevels()) paths.push_back(levelColumn(level));
        const std::string best = paths.back();
        paths.push_back("libnoise");
        paths.push_back("memset");

        std::printf("\nMicroseconds per frame (median of %d interleaved repetitions)\n\n", kRepetitions);
        std::printf("| octaves |");
        for (const auto& p : paths) std::printf(" %s |", p.c_str());
        std::printf(" plain / %s | %s / memset |\n|---|", best.c_str(), best.c_str());
        for (std::size_t i = 0; i < paths.size() + 2; ++i) std::printf("---|");
        std::printf("\n");
        for (int octaves : kOctaveCounts) {
            std::printf("| %d |", octaves);
            for (const auto& p : paths) std::printf(" %.2f |", medians_[p][octaves]);
            std::printf(" %.1fx | %.2fx |\n", medians_["plain"][octaves] / medians_[best][octaves],
                        medians_[best][octaves] / medians_["memset"][octaves]);
        }
        std::printf("\nAllocations per frame:");
        for (const auto& [path, count] : allocations_) std::printf(" %s %g;", path.c_str(), count);
        std::printf("\nlibnoise at 32 octaves runs its limit of %d.\n", kLibnoiseMaxOctaves);
    }

private:
    std::map<std::string, std::map<int, double>> medians_;
    std::map<std::string, double> allocations_;
};

std::string benchName(const char* path, int octaves) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/%d", path, octaves);
    return name;
}

void registerAll() {
    const auto add = [](const std::string& name, auto&& fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.05);
    };
    for (int octaves : kOctaveCounts) {
        add(benchName("plain", octaves), [octaves](benchmark::State& s) { plainUpdate(s, octaves); });
        for (SimdLevel level : availableSimdLevels())
            add(benchName(levelColumn(level).c_str(), octaves),
                [level, octaves](benchmark::State& s) { levelUpdate(s, level, octaves); });
        add(benchName("libnoise", octaves), [octaves](benchmark::State& s) { libnoiseFrame(s, octaves); });
        add(benchName("memset", octaves), [octaves](benchmark::State& s) { memsetFrame(s, octaves); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    registerAll();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
