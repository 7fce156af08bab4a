// A million frames through the entry points, as a game that runs for hours
// would drive them: the millisecond clock wraps again and again, the device is
// reset (reset_noise, recreate_noise, the bitmaps handed over anew) every few
// thousand frames, the script initialises a second time now and then, and the
// height is queried every frame. Memory is measured after a warm-up and at the
// end: the process's resident set, its anonymous part (heap, stacks, static
// data: where a leak would show; the rest is code paged in from files), and the
// textures alive on the device.
//
// The device here frees a texture at its last release (the recording memory
// device keeps released ones for its checks), so that whatever the anonymous
// memory gains is the plug-in's. Prints the figures; exits 1 if anonymous
// memory grew or a texture leaked.
//
//   swell_long_run [updates]   (default 1000000)
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "noise/simd_level.h"
#include "platform/clock.h"
#include "platform/d3d9_api.h"
#include "plugin/module_state.h"
#include "swell.h"

namespace {

// A device whose textures live on the heap until their last release.
class ReleasingDevice final : public IDirect3DDevice9 {
public:
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT, D3DPOOL,
                          IDirect3DTexture9** out, HANDLE*) override {
        *out = new Texture(*this, width > height ? width : height, levels);
        ++created;
        ++live;
        return D3D_OK;
    }

    long created = 0, released = 0, live = 0, peakLive = 0, locks = 0;
    long long liveBytes = 0;

private:
    class Texture final : public IDirect3DTexture9 {
    public:
        Texture(ReleasingDevice& owner, UINT side, UINT levels) : owner_(owner) {
            for (UINT s = side; levels == 0 || levels_.size() < levels; s >>= 1) {
                levels_.emplace_back(static_cast<std::size_t>(2 * s * s));
                owner_.liveBytes += static_cast<long long>(2 * s * s);
                if (s == 1) break;
            }
            if (owner_.live + 1 > owner_.peakLive) owner_.peakLive = owner_.live + 1;
        }
        ULONG Release() override {
            if (--references_ > 0) return references_;
            for (const auto& level : levels_) owner_.liveBytes -= static_cast<long long>(level.size());
            ++owner_.released;
            --owner_.live;
            delete this;
            return 0;
        }
        DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
        HRESULT LockRect(UINT level, D3DLOCKED_RECT* rect, const RECT*, DWORD) override {
            if (level >= levels_.size()) return D3DERR_INVALIDCALL;
            ++owner_.locks;
            rect->pBits = levels_[level].data();
            rect->Pitch = static_cast<INT>(2 * (128u >> level));
            return D3D_OK;
        }
        HRESULT UnlockRect(UINT) override { return D3D_OK; }

    private:
        ~Texture() = default;
        ReleasingDevice& owner_;
        ULONG references_ = 1;
        std::vector<std::vector<unsigned char>> levels_;
    };
};

ReleasingDevice g_device;
std::uint32_t g_nowMs = 0xFFFFFFFFu - 5000u;  // the first wrap comes early

std::uint32_t readClock() { return g_nowMs; }
void* drawBegin() { return static_cast<IDirect3DDevice9*>(&g_device); }
void* SWELL_CALL resolve(const char* name) {
    return std::strcmp(name, "draw_begin") == 0 ? reinterpret_cast<void*>(&drawBegin) : nullptr;
}

struct Sample {
    long updates;
    long residentKiB;   // the whole resident set
    long anonymousKiB;  // its part not backed by files: heap, stacks, static data
    long liveTextures;
    long long liveTextureBytes;
};

// From /proc/self/statm: resident pages, and of them those backed by a file
// (code and libraries, which the kernel pages in as they are first run).
Sample sample(long updates, const ReleasingDevice& device) {
    Sample s{updates, -1, -1, device.live, device.liveBytes};
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return s;
    long size = 0, resident = 0, shared = 0;
    const int read = std::fscanf(file, "%ld %ld %ld", &size, &resident, &shared);
    std::fclose(file);
    if (read != 3) return s;
    const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
    s.residentKiB = resident * pageKiB;
    s.anonymousKiB = (resident - shared) * pageKiB;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const long total = argc > 1 ? std::atol(argv[1]) : 1000000;
    constexpr long kWarmUp = 1000;
    constexpr long kResetEvery = 10000;  // device resets
    constexpr long kWrapEvery = 50000;   // the clock is put just before its wrap
    constexpr long kReinitEvery = 250000;
    constexpr long kSampleEvery = 100000;

    swell::setClockSource(&readClock);
    std::vector<unsigned char> engineBlock(SWELL_RESOLVER_OFFSET + sizeof(void*), 0);
    const SwellResolver resolver = &resolve;
    std::memcpy(engineBlock.data() + SWELL_RESOLVER_OFFSET, &resolver, sizeof resolver);
    std::vector<unsigned char> water(64, 0), underwater(64, 0);

    A6_DLLAPI(engineBlock.data());
    NoiseDeviceinit();
    Noiseinit(128, 0, 8, 0.5f, 1.0f, 1.3f);
    if (!swell::g_generator) {
        std::fprintf(stderr, "long run: Noiseinit created no generator\n");
        return 1;
    }
    BmapToNoise(water.data());
    BmapToNoiseUnder(underwater.data());

    long wraps = 0, resets = 0, reinits = 0;
    double heightSum = 0.0;
    std::uint32_t previousMs = g_nowMs;
    auto frame = [&](long i) {
        g_nowMs += 16u + static_cast<std::uint32_t>(i % 3 == 0);
        if (g_nowMs < previousMs) ++wraps;
        previousMs = g_nowMs;
        NoiseUpdate();
        heightSum += swell::g_generator->heightAt(static_cast<float>(i % 977), static_cast<float>(i % 613));
    };

    auto resetDevice = [&](long i) {
        reset_noise();
        frame(i);  // does nothing while released
        recreate_noise();
        BmapToNoise(water.data());
        BmapToNoiseUnder(underwater.data());
    };
    // What happens now and then: a jump to just before the clock's wrap, a
    // device reset, a second initialisation. `all` runs every one of them.
    auto events = [&](long i, bool all) {
        if (all || i % kWrapEvery == 0) previousMs = g_nowMs = 0xFFFFFFFFu - 40u;
        if (all || i % kResetEvery == 0) {
            resetDevice(i);
            resets += all ? 0 : 1;
        }
        if (all || i % kReinitEvery == 0) {
            Noiseinit(128, 0, 8, 0.5f, 1.0f, 1.3f);
            reinits += all ? 0 : 1;
        }
    };

    // The warm-up ends with every event, as the samples below come right
    // after a wrap and a reset: the first sample already holds the code and
    // buffers of every path, in the same phase as the later ones.
    for (long i = 1; i <= kWarmUp; ++i) frame(i);
    events(kWarmUp, true);
    wraps = 0;
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(total / kSampleEvery + 2));  // no allocation between samples
    samples.push_back(sample(0, g_device));

    const auto started = std::chrono::steady_clock::now();
    for (long i = 1; i <= total; ++i) {
        frame(i);
        events(i, false);
        if (i % kSampleEvery == 0) samples.push_back(sample(i, g_device));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (samples.back().updates != total) samples.push_back(sample(total, g_device));

    std::printf("long run: %ld updates after %ld warm-up frames, %s path, %.1f s (%.0f updates/s)\n", total, kWarmUp,
                swell::simdLevelName(swell::simdLevel()), seconds, static_cast<double>(total) / seconds);
    std::printf("  clock wraps %ld, device resets %ld, second initialisations %ld, height sum %.3f\n", wraps, resets,
                reinits, heightSum);
    std::printf("  textures created %ld, released %ld, alive %ld (peak %ld), locks %ld\n", g_device.created,
                g_device.released, g_device.live, g_device.peakLive, g_device.locks);
    std::printf("  %10s %14s %15s %14s %18s\n", "updates", "resident KiB", "anonymous KiB", "live textures",
                "live texture bytes");
    for (const Sample& s : samples)
        std::printf("  %10ld %14ld %15ld %14ld %18lld\n", s.updates, s.residentKiB, s.anonymousKiB, s.liveTextures,
                    s.liveTextureBytes);

    const Sample& first = samples.front();
    const Sample& last = samples.back();
    const long growthKiB = last.anonymousKiB - first.anonymousKiB;
    std::printf("  resident set: %ld KiB at the start, %ld KiB at the end (%+ld KiB)\n", first.residentKiB,
                last.residentKiB, last.residentKiB - first.residentKiB);
    std::printf("  of it anonymous memory: %ld KiB at the start, %ld KiB at the end (%+ld KiB)\n", first.anonymousKiB,
                last.anonymousKiB, growthKiB);

    // Only the anonymous part can hold a leak; code pages come and go with the
    // page cache. The allocator may keep a page or two more or less, while a
    // leak of one texture pair per reset alone would be about 100 x 85 KiB.
    constexpr long kToleranceKiB = 256;
    bool sound = true;
    if (first.anonymousKiB < 0 || growthKiB > kToleranceKiB) {
        std::printf("long run: anonymous memory grew\n");
        sound = false;
    }
    if (last.liveTextures != 2 || g_device.peakLive > 2 || g_device.created != g_device.released + 2) {
        std::printf("long run: textures leaked or were doubled\n");
        sound = false;
    }
    return sound ? 0 : 1;
}
