// swell-dll-timing.exe: times the real swell.dll under Wine, loaded as an
// engine loads it, against the plain path and a memset in the same program.
//
// The engine's side is the engine host's (tests/support/engine_host.h): the
// loader, the import redirection, and the engine block with the resolver at
// byte 2608, which answers "draw_begin" with a function that returns a memory
// device's IDirect3DDevice9 (recording no calls, checking no writes). The DLL's
// imports of malloc, calloc, realloc and _aligned_malloc are redirected to
// counting wrappers, so the table shows what NoiseUpdate allocates per frame.
//
// For each octave count (4, 8, 16, 32) the program interleaves rounds of:
// NoiseUpdate of the DLL, the plain path (this program's own copy of the
// library animating and filling cell by cell, texel by texel, as the tests'
// oracle does), this copy's update at every vector level it runs, and a memset of the bytes a frame
// writes (both textures with all levels, plus the packed maps it keeps). Each
// figure is the median over the rounds of the mean time per frame.
//
// Then the surface a game floats things on, for 8 and 16 octaves: one
// NoiseHeightAt, one NoiseNormalAt, and one NoiseGrid refill of a 65 x 65
// grid (the heights, the normals and the copy), beside its 4,225 height
// queries made one by one, with what a refill allocates.
//
//   swell-dll-timing.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../include/swell.h"
#include "support/engine_host.h"
#include "noise/noise_generator.h"
#include "noise/simd_level.h"
#include "support/memory_device.h"
#include "support/oracle.h"
#include "timing_rig.h"

namespace {

using namespace swell;

constexpr int kOctaveCounts[] = {4, 8, 16, 32};
constexpr int kFramesPerRound = 200;
constexpr int kPlainFramesPerRound = 10;

double nowUs() {
    static const double perUs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1e6;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / perUs;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// --- allocation counting in the DLL --------------------------------------

long g_dllAllocations = 0;
void* (*g_malloc)(std::size_t) = nullptr;
void* (*g_calloc)(std::size_t, std::size_t) = nullptr;
void* (*g_realloc)(void*, std::size_t) = nullptr;
void* (*g_alignedMalloc)(std::size_t, std::size_t) = nullptr;

void* countingMalloc(std::size_t n) {
    ++g_dllAllocations;
    return g_malloc(n);
}
void* countingCalloc(std::size_t n, std::size_t size) {
    ++g_dllAllocations;
    return g_calloc(n, size);
}
void* countingRealloc(void* p, std::size_t n) {
    ++g_dllAllocations;
    return g_realloc(p, n);
}
void* countingAlignedMalloc(std::size_t n, std::size_t alignment) {
    ++g_dllAllocations;
    return g_alignedMalloc(n, alignment);
}

// The DLL's own heap function `function` (imported from msvcrt.dll), its
// import slot taken over by `counting`; null when the import is not there.
template <typename Fn>
Fn countInDll(HMODULE module, const char* function, Fn counting) {
    const HMODULE crt = GetModuleHandleA("msvcrt.dll");
    const auto real =
        crt ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(crt, function))) : nullptr;
    std::string error;
    if (real == nullptr || !host::redirectImport(module, "msvcrt.dll", function,
                                                 reinterpret_cast<const void*>(counting), error))
        return nullptr;
    return real;
}

// --- this program's own copy of the library ---------------------------------

using Rig = bench::TimingRig;

template <typename F>
double timeFrames(int frames, F&& frame) {
    const double start = nowUs();
    for (int i = 0; i < frames; ++i) frame();
    return (nowUs() - start) / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;

    host::PluginLibrary plugin;
    std::string loadError;
    if (!plugin.load(loadError)) {
        std::printf("swell.dll could not be loaded beside this program: %s\n", loadError.c_str());
        return 1;
    }
    g_malloc = countInDll(plugin.module, "malloc", &countingMalloc);
    g_calloc = countInDll(plugin.module, "calloc", &countingCalloc);
    g_realloc = countInDll(plugin.module, "realloc", &countingRealloc);
    g_alignedMalloc = countInDll(plugin.module, "_aligned_malloc", &countingAlignedMalloc);
    if (g_malloc == nullptr) std::printf("note: the DLL's malloc import was not found; allocations not counted\n");

    MemoryDevice dllDevice;
    dllDevice.recordCalls = false;
    dllDevice.checkWrites = false;
    host::EngineBlock::device = dllDevice.device();
    static host::EngineBlock block;
    if (plugin.bind(block.bytes) != SWELL_BINDING_RESULT) {
        std::printf("A6_DLLAPI did not return %d\n", SWELL_BINDING_RESULT);
        return 1;
    }
    plugin.deviceInit();

    // The counter sees the DLL's own allocations: those of the first Noiseinit.
    const long beforeInit = g_dllAllocations;
    plugin.init(kMapSide, 0, 8, 0.5f, 1.0f, 1.3f);
    const long initAllocations = g_dllAllocations - beforeInit;

    std::vector<SimdLevel> levels;
    for (SimdLevel level : availableSimdLevels())
        if (level != SimdLevel::Plain) levels.push_back(level);
    static unsigned char memsetTarget[256 * 1024];

    std::printf("swell.dll under Wine: microseconds per frame, median of %d interleaved rounds\n", rounds);
    std::printf("(the DLL's first Noiseinit made %ld allocations; its own vector level: the best listed)\n\n",
                initAllocations);
    std::printf("| octaves | NoiseUpdate (DLL) | plain |");
    for (SimdLevel level : levels) std::printf(" %s |", simdLevelName(level));
    std::printf(" memset | plain / DLL | DLL / memset | bytes | DLL allocs/frame |\n|---|---|---|");
    for (std::size_t i = 0; i < levels.size(); ++i) std::printf("---|");
    std::printf("---|---|---|---|---|\n");

    for (int octaves : kOctaveCounts) {
        // A second Noiseinit re-applies the arguments to the same generator.
        plugin.init(kMapSide, 0, octaves, 0.5f, 1.0f, 1.3f);
        Rig plain(octaves);
        std::vector<std::unique_ptr<Rig>> fast;
        for (std::size_t i = 0; i < levels.size(); ++i) fast.push_back(std::make_unique<Rig>(octaves));
        const std::size_t bytes = bench::bytesWritten(octaves);
        for (int i = 0; i < 20; ++i) plugin.update();

        std::vector<double> dllTimes, plainTimes, memsetTimes;
        std::vector<std::vector<double>> levelTimes(levels.size());
        long allocations = 0;
        long frames = 0;
        for (int round = 0; round < rounds; ++round) {
            const long before = g_dllAllocations;
            dllTimes.push_back(timeFrames(kFramesPerRound, [&] { plugin.update(); }));
            allocations += g_dllAllocations - before;
            frames += kFramesPerRound;
            plainTimes.push_back(
                timeFrames(kPlainFramesPerRound, [&] { test::oracle::update(plain.water.generator(), plain.nextFrameMs()); }));
            for (std::size_t i = 0; i < levels.size(); ++i) {
                setSimdLevel(levels[i]);
                Rig& rig = *fast[i];
                levelTimes[i].push_back(timeFrames(kFramesPerRound, [&] { rig.water.update(rig.nextFrameMs()); }));
            }
            int value = round;
            memsetTimes.push_back(timeFrames(kFramesPerRound, [&] {
                std::memset(memsetTarget, ++value, bytes);
                asm volatile("" : : "r"(memsetTarget) : "memory");
            }));
        }
        const double dll = median(dllTimes), plainUs = median(plainTimes), memsetUs = median(memsetTimes);
        std::printf("| %d | %.2f | %.1f |", octaves, dll, plainUs);
        for (auto& t : levelTimes) std::printf(" %.2f |", median(t));
        std::printf(" %.2f | %.1fx | %.2fx | %zu | %g |\n", memsetUs, plainUs / dll, dll / memsetUs, bytes,
                    g_malloc ? static_cast<double>(allocations) / static_cast<double>(frames) : -1.0);
    }

    constexpr int kSide = 65, kQueriesPerRound = 20000, kFillsPerRound = 20;
    std::vector<unsigned char> vertices(kSide * kSide * 32);
    std::printf("\nThe surface (swell.dll), median of %d rounds:\n\n", rounds);
    std::printf("| octaves | NoiseHeightAt (ns) | NoiseNormalAt (ns) | NoiseGrid 65 x 65 (us) | "
                "its 4,225 NoiseHeightAt (us) | fill / queries | DLL allocs/refill |\n|---|---|---|---|---|---|---|\n");
    for (int octaves : {8, 16}) {
        plugin.init(kMapSide, 0, octaves, 0.5f, 1.0f, 1.3f);
        for (int i = 0; i < 20; ++i) plugin.update();
        plugin.grid(kSide, kSide, -20.0f, -20.0f, 0.625f, vertices.data(), 32);
        std::vector<double> heightTimes, normalTimes, fillTimes, queryTimes;
        long allocations = 0, fills = 0;
        float sink = 0.0f;
        for (int round = 0; round < rounds; ++round) {
            float x = 0.37f * static_cast<float>(round), result[3];
            heightTimes.push_back(1000.0 * timeFrames(kQueriesPerRound, [&] {
                plugin.heightAt(x, 2.0f * x, result);
                x += 0.173f;
                sink += result[0];
            }));
            normalTimes.push_back(1000.0 * timeFrames(kQueriesPerRound, [&] {
                plugin.normalAt(x, 2.0f * x, result);
                x += 0.173f;
                sink += result[1];
            }));
            const long before = g_dllAllocations;
            fillTimes.push_back(timeFrames(kFillsPerRound, [&] {
                plugin.grid(kSide, kSide, x, -20.0f, 0.625f, vertices.data(), 32);
                x += 0.5f;
            }));
            allocations += g_dllAllocations - before;
            fills += kFillsPerRound;
            queryTimes.push_back(timeFrames(kFillsPerRound, [&] {
                for (int i = 0; i < kSide; ++i)
                    for (int j = 0; j < kSide; ++j) {
                        plugin.heightAt(x + 0.625f * static_cast<float>(j), -20.0f + 0.625f * static_cast<float>(i),
                                        result);
                        sink += result[0];
                    }
                x += 0.5f;
            }));
        }
        const double fill = median(fillTimes), queries = median(queryTimes);
        std::printf("| %d | %.1f | %.1f | %.1f | %.1f | %.2fx | %g |\n", octaves, median(heightTimes),
                    median(normalTimes), fill, queries, fill / queries,
                    g_malloc ? static_cast<double>(allocations) / static_cast<double>(fills) : -1.0);
        asm volatile("" : : "r"(&sink) : "memory");
    }
    return 0;
}
