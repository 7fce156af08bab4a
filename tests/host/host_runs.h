// The host's runs and what they share: binding the DLL, the scripted
// clock's frame pattern, the golden texels and the printing of rows.
#pragma once

#include <cstdint>
#include <string>

#include "common/tuning_options.h"
#include "support/engine_host.h"
#include "reference.h"

namespace swell::host {

struct HostOptions {
    std::string outDir;  // empty: write no images
    int timedFrames = 0;  // NoiseUpdate calls to time on the real device
    bool render = false;  // the real device also draws the water from the bitmaps' textures
    double gameWorkUs = 1000.0;  // the game's CPU work in each timed frame that draws
    // The texels run: the Noiseinit arguments (the tools' defaults unless
    // given), the updates and their rate.
    tuning::Tuning arguments;
    std::int64_t frames = 240;
    float fps = 60.0f;
};

// Each returns the process exit code: 0 when every check held.
int runRecording(const HostOptions& options);
int runRealDevice(const HostOptions& options);
int runFpEnvironment(const HostOptions& options);
int runRefusingHeap(const HostOptions& options);
int runTexels(const HostOptions& options);

// Loads swell.dll, points its timeGetTime at the scripted clock and binds it
// to `block` with A6_DLLAPI, checking the result and the names it asked for.
bool bindPlugin(PluginLibrary& library, EngineBlock& block, Checks& checks);

// The milliseconds between frame f and frame f + 1: mostly 60 Hz, with a
// repeated reading and the odd long frame.
std::uint32_t frameDelta(int f);

// At falloff 0.5 and 8 octaves, with the animation time still 0, the first
// texels of row 0 of level 0 of both textures.
void checkGoldenTexels(Checks& checks, const std::string& label, const TexelChain& texture0,
                       const TexelChain& texture1);

// "label: v0 v1 ... v7" for the first texels of row 0 of level 0.
void printFirstTexels(const char* label, const TexelChain& chain);

// The first heights of row 0 of a packed map of the reference generator.
void printFirstHeights(const char* label, const NoiseGenerator& generator, int map);

}  // namespace swell::host
