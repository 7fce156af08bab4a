// swell-fingerprint: one line, "fingerprint <16 hex digits>", that every build
// of the library must print alike. It runs a fixed spread of settings
// (extreme falloffs, 32 octaves and clamped counts, backwards, very fast and
// wrapping clocks, uneven frame steps and long gaps) for thousands of frames,
// and hashes every texel of both textures after each frame and the heights at
// a spread of positions every few frames. The whole run is repeated at every
// kernel level this build holds and this processor runs; they must agree (the
// program fails otherwise), so the line does not depend on the processor.
//
// --each also prints one line per setting ("<name> <16 hex digits>", from the
// first level), to find which setting two builds disagree on.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/cli/command_line.h"
#include "noise/simd_level.h"
#include "noise/water.h"
#include "textures/memory_image.h"

namespace {

using namespace swell;

// A 64-bit multiply-rotate hash over 32-bit words.
class Hash {
public:
    void add(std::uint32_t word) {
        state_ = (state_ ^ word) * 0x9e3779b97f4a7c15ull;
        state_ = (state_ << 23) | (state_ >> 41);
    }
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(std::uint64_t value) {
        add(static_cast<std::uint32_t>(value));
        add(static_cast<std::uint32_t>(value >> 32));
    }
    std::uint64_t value() const { return state_; }

private:
    std::uint64_t state_ = 0x243f6a8885a308d3ull;
};

struct Setting {
    const char* name;
    WaterArgs args;
    std::uint32_t startMs;
};

// The spread of settings. Falloffs: ordinary, near and at -1 (whose even
// counts sum to zero), growing, and so small or large that the powers leave
// the float and double ranges; speeds backwards and so fast that the octave
// times pass 2^52; a clock that wraps within the run.
const Setting kSettings[] = {
    {"default", {.size = 128, .octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f}, 0},
    {"thirty-two", {.size = 128, .octaves = 32, .falloff = 0.93f, .speed = 2.5f, .multiplier = 1.25f}, 0},
    {"near-minus-one", {.size = 128, .octaves = 31, .falloff = -0.97f, .speed = 0.7f, .multiplier = 1.5f}, 1000},
    {"minus-one", {.size = 128, .octaves = 8, .falloff = -1.0f, .speed = 1.0f, .multiplier = 1.1f}, 0},
    {"growing", {.size = 128, .octaves = 12, .falloff = 1.9f, .speed = 3.0f, .multiplier = 0.9f}, 0},
    {"underflowing", {.size = 128, .octaves = 32, .falloff = 1e-30f, .speed = 1.0f, .multiplier = 1.3f}, 0},
    {"subnormal", {.size = 128, .octaves = 16, .falloff = 1e-40f, .speed = 1.0f, .multiplier = 1.0f}, 0},
    {"overflowing", {.size = 128, .octaves = 32, .falloff = 3e30f, .speed = 1.0f, .multiplier = 1.0f}, 0},
    {"backwards", {.size = 128, .octaves = 16, .falloff = 0.7f, .speed = -3.0f, .multiplier = 0.8f}, 0},
    {"very-fast", {.size = 128, .octaves = 32, .falloff = 0.6f, .speed = 3.0e9f, .multiplier = 3.0f}, 0},
    {"wrapping-clock", {.size = 128, .octaves = 8, .falloff = 0.55f, .speed = 1.5f, .multiplier = 2.0f}, 0xfffff000u},
    {"clamped-count", {.size = 128, .octaves = 40, .falloff = 0.8f, .speed = 1.0f, .multiplier = 1.05f}, 0},
    {"no-octaves", {.size = 128, .octaves = 0, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.0f}, 0},
};
constexpr int kFrames = 320;
constexpr int kQueryEvery = 8;

// Milliseconds from one frame to the next: uneven steps, with a long gap now
// and then that the smoothing spreads over the following frames.
std::uint32_t frameStep(int frame) {
    return 16u + static_cast<std::uint32_t>(frame % 7) + (frame % 97 == 96 ? 1500u : 0u);
}

std::uint64_t runSetting(const Setting& setting) {
    Water water;
    if (!water.create(setting.args, {.clockMs = setting.startMs})) {
        std::fprintf(stderr, "swell-fingerprint: no water for %s\n", setting.name);
        return 0;
    }
    Hash hash;
    std::uint32_t now = setting.startMs;
    for (int frame = 0; frame < kFrames; ++frame) {
        now += frameStep(frame);
        // A pause in the middle: the time stands while the clock runs on.
        water.table().setBool(PARAM_PAUSED, frame >= kFrames / 2 && frame < kFrames / 2 + 20);
        water.update(now);
        for (int t = 0; t < kTextureCount; ++t) {
            const std::uint16_t* texels = water.image(t).level(0);
            for (int i = 0; i < MemoryImage::kTexelCount; ++i) hash.add(static_cast<std::uint32_t>(texels[i]));
        }
        if (frame % kQueryEvery == 0) {
            for (int i = 0; i < 24; ++i) {
                const float x = -5000.0f + 431.37f * static_cast<float>(i);
                const float z = 2500.0f - 217.91f * static_cast<float>(i * i % 23);
                hash.add(water.heightAt(x, z));
            }
        }
    }
    return hash.value();
}

}  // namespace

int main(int argc, char** argv) {
    bool each = false;
    swell::cli::CommandLine line;
    line.flag("--each", [&] { each = true; });
    if (const std::string refusal = line.parse(std::vector<std::string>(argv + 1, argv + argc)); !refusal.empty()) {
        std::fprintf(stderr, "swell-fingerprint: %s\nusage: swell-fingerprint [--each]\n", refusal.c_str());
        return 2;
    }

    struct LevelRun {
        SimdLevel level;
        std::vector<std::uint64_t> settings;
        std::uint64_t total;
    };
    std::vector<LevelRun> runs;
    for (SimdLevel level : availableSimdLevels()) {
        if (!setSimdLevel(level)) continue;
        LevelRun run{level, {}, 0};
        Hash total;
        for (const Setting& setting : kSettings) {
            run.settings.push_back(runSetting(setting));
            total.add(run.settings.back());
        }
        run.total = total.value();
        runs.push_back(run);
    }
    if (runs.empty()) {
        std::fprintf(stderr, "swell-fingerprint: no kernel level available\n");
        return 1;
    }

    int status = 0;
    for (const LevelRun& run : runs) {
        if (run.total == runs.front().total) continue;
        std::fprintf(stderr, "swell-fingerprint: level %s gives %016llx, level %s %016llx\n",
                     simdLevelName(run.level), static_cast<unsigned long long>(run.total),
                     simdLevelName(runs.front().level), static_cast<unsigned long long>(runs.front().total));
        status = 1;
    }
    if (each) {
        for (std::size_t i = 0; i < runs.front().settings.size(); ++i)
            std::printf("%s %016llx\n", kSettings[i].name, static_cast<unsigned long long>(runs.front().settings[i]));
    }
    if (status != 0) return status;
    std::printf("fingerprint %016llx\n", static_cast<unsigned long long>(runs.front().total));
    return 0;
}
