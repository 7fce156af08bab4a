// The DLL on a recording memory device: every call it makes on the device, its
// clock readings, the bitmap words and every texel of every level it writes,
// over a script that starts at time 0, runs the millisecond count past 2^32,
// and goes through a device reset with release, re-creation and hand-over.
// The textures have padded rows, and at the end the device refuses a lock
// and a creation once each. Last, the engine replaces its device twice: once
// after reset_noise, once while the textures are still alive on the old one;
// and the DLL is unloaded with its textures alive.
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "host_runs.h"
#include "platform/d3d9_api.h"
#include "support/memory_device.h"

namespace swell::host {
namespace {

using Call = MemoryDevice::Call;
using CallKind = MemoryDevice::CallKind;

constexpr int kFullChain = 8;  // 128 x 128 down to 1 x 1
// 4 s before the millisecond count wraps.
constexpr std::uint32_t kStartMs = 0xFFFFFFFFu - 4000u;
constexpr std::uint32_t kResetGapMs = 60000;    // the engine's reset takes a minute
constexpr std::uint32_t kLongPauseMs = 3600000;  // a frame an hour long, later on
// Bytes beyond each row of the first pair and of the re-created pair: the DLL
// must start every row at the pitch and leave those bytes alone.
constexpr int kFirstPadding = 6;
constexpr int kSecondPadding = 2;

std::string describe(const Call& c) {
    std::string s;
    switch (c.kind) {
        case CallKind::CreateTexture:
            s = "CreateTexture " + std::to_string(c.create.width) + "x" + std::to_string(c.create.height) +
                " levels " + std::to_string(c.create.levels) + " usage " + std::to_string(c.create.usage) +
                " format " + std::to_string(c.create.format) + " pool " + std::to_string(c.create.pool) +
                (c.create.sharedHandle ? " with" : " without") + " shared handle";
            break;
        case CallKind::LockRect:
            s = "LockRect level " + std::to_string(c.level) + " flags " + std::to_string(c.flags) +
                (c.wholeLevel ? " whole level" : " part of a level");
            break;
        case CallKind::UnlockRect:
            s = "UnlockRect level " + std::to_string(c.level);
            break;
        case CallKind::GetLevelCount:
            s = "GetLevelCount";
            break;
        case CallKind::Release:
            s = "Release";
            break;
    }
    s += " on texture " + std::to_string(c.texture);
    if (c.result != D3D_OK) s += " failing with " + std::to_string(c.result);
    return s;
}

Call creation(int texture, HRESULT result = D3D_OK) {
    Call c{CallKind::CreateTexture, texture, 0, 0, false, result, {}};
    c.create = {128, 128, 0, D3DUSAGE_DYNAMIC, D3DFMT_L16, D3DPOOL_DEFAULT, false};
    return c;
}

Call simple(CallKind kind, int texture, UINT level = 0, DWORD flags = 0) {
    return Call{kind, texture, level, flags, kind == CallKind::LockRect, D3D_OK, {}};
}

// A level whose lock the device refuses: it gets no unlock and no texels.
struct RefusedLock {
    int texture = -1;
    UINT level = 0;
};

// One update: texture 0's levels in order, level 0 discarded, then texture
// 1's; a texture that does not exist (id -1) is skipped.
std::vector<Call> uploadCalls(const int (&ids)[2], RefusedLock refused = {}) {
    std::vector<Call> calls;
    for (int id : ids) {
        if (id < 0) continue;
        for (UINT m = 0; m < kFullChain; ++m) {
            Call lock = simple(CallKind::LockRect, id, m, m == 0 ? D3DLOCK_DISCARD : 0);
            const bool refuse = id == refused.texture && m == refused.level;
            if (refuse) lock.result = D3DERR_INVALIDCALL;
            calls.push_back(lock);
            if (!refuse) calls.push_back(simple(CallKind::UnlockRect, id, m));
            if (m == 0) calls.push_back(simple(CallKind::GetLevelCount, id));
        }
    }
    return calls;
}

bool sameCalls(Checks& checks, const std::string& label, const std::vector<Call>& actual,
               const std::vector<Call>& expected) {
    const std::size_t common = actual.size() < expected.size() ? actual.size() : expected.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (describe(actual[i]) != describe(expected[i])) {
            checks.fail(label + ": call " + std::to_string(i) + " was " + describe(actual[i]) + ", expected " +
                        describe(expected[i]));
            return false;
        }
    }
    if (actual.size() != expected.size()) {
        checks.fail(label + ": " + std::to_string(actual.size()) + " device calls, expected " +
                    std::to_string(expected.size()) +
                    (actual.size() > common ? "; first extra: " + describe(actual[common])
                                            : "; first missing: " + describe(expected[common])));
        return false;
    }
    return true;
}

class RecordingRun {
public:
    RecordingRun()
        : args_{.size = 96, .octaves = 8, .falloff = 0.5f, .speed = 1.5f, .multiplier = 1.3f} {}

    int run() {
        EngineBlock::device = device_->device();
        EngineBlock block;
        if (!bindPlugin(library_, block, checks_)) return 2;

        library_.deviceInit();
        checks_.expect(EngineBlock::drawBeginCalls == 1, "NoiseDeviceinit should call draw_begin once, called " +
                                                             std::to_string(EngineBlock::drawBeginCalls));
        initialise();
        reference_ = std::make_unique<Reference>(args_);
        handOver(0, 1, "after Noiseinit");

        // Time 0: a clock that stands still keeps the animation at its start.
        for (int f = 0; f < 3; ++f) frame("frame " + std::to_string(f) + " at time 0");
        checkGoldenTexels(checks_, "DLL", dllChain(0), dllChain(1));
        checkGoldenTexels(checks_, "in-process library", reference_->chain(0), reference_->chain(1));
        printFirstTexels("texture 0 level 0 row 0 at time 0", dllChain(0));
        printFirstTexels("texture 1 level 0 row 0 at time 0", dllChain(1));

        // Running: the count passes 2^32 after about four seconds.
        bool wrapped = false;
        for (int f = 0; f < 400; ++f) {
            const std::uint32_t before = ScriptedClock::now;
            ScriptedClock::now += frameDelta(f);
            wrapped = wrapped || ScriptedClock::now < before;
            frame("running frame " + std::to_string(f));
        }
        checks_.expect(wrapped, "the script should have run the clock past 2^32");

        deviceReset();

        for (int f = 0; f < 300; ++f) {
            ScriptedClock::now += f == 120 ? kLongPauseMs : frameDelta(f);
            frame("frame " + std::to_string(f) + " after the reset");
        }
        faults();
        replaceDevice(true);
        replaceDevice(false);
        printFirstTexels("texture 0 level 0 row 0 at the end", dllChain(0));
        printFirstTexels("texture 1 level 0 row 0 at the end", dllChain(1));
        printFirstHeights("packed map 0 row 0 at the end (library in the host)", reference_->generator(), 0);

        const std::vector<std::string> violations = device_->violations();
        for (const std::string& v : violations) checks_.fail("device misuse: " + v);
        checks_.expect(device_->liveCount() == 2 && device_->textureCount() == 2,
                       "2 of 2 textures should be alive at the end, " + std::to_string(device_->liveCount()) + " of " +
                           std::to_string(device_->textureCount()) + " are");
        unloadWithLiveTextures();
        for (const std::string& v : device_->violations()) checks_.fail("device misuse at unloading: " + v);
        std::printf("%d frames compared on the recording device\n", framesCompared_);
        return checks_.verdict("recording run", "every texel, call and word as expected");
    }

private:
    void initialise() {
        ScriptedClock::now = kStartMs;
        device_->pitchPadding = kFirstPadding;
        device_->clearCalls();
        const int reads = ScriptedClock::dllReads;
        test::callNoiseinit(library_.init, args_, kIgnored);
        checks_.expect(ScriptedClock::dllReads == reads + 1, "Noiseinit should read the clock once, read it " +
                                                                 std::to_string(ScriptedClock::dllReads - reads) +
                                                                 " times");
        sameCalls(checks_, "Noiseinit", device_->calls(), {creation(0), creation(1)});
    }

    // Both bitmaps are handed their texture and checked against `first` and
    // `second` (-1: the word must be null).
    void handOver(int first, int second, const std::string& when) {
        BitmapRecord above, under;
        library_.toNoise(above.bytes);
        library_.toNoiseUnder(under.bytes);
        const BitmapRecord* records[2] = {&above, &under};
        const int expected[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            const char* name = i == 0 ? "BmapToNoise" : "BmapToNoiseUnder";
            checks_.expect(records[i]->onlyTextureWordWritten(),
                           std::string(name) + " " + when + " wrote outside the texture word");
            IDirect3DTexture9* texture = records[i]->texture();
            if (expected[i] < 0) {
                checks_.expect(texture == nullptr, std::string(name) + " " + when + " should write null");
            } else {
                checks_.expect(texture == device_->interfaceOf(expected[i]),
                               std::string(name) + " " + when + " should hand over texture " +
                                   std::to_string(expected[i]) + ", handed " +
                                   std::to_string(device_->idOf(texture)));
            }
        }
        bitmapIds_[0] = first;
        bitmapIds_[1] = second;
    }

    TexelChain dllChain(int i) const { return bitmapIds_[i] < 0 ? TexelChain{} : chainOf(*device_, bitmapIds_[i]); }

    // One NoiseUpdate of the DLL and one update of the reference at the same
    // reading: one clock read, the upload's calls, and equal texels. A level
    // whose lock was refused must still hold what it held before.
    void frame(const std::string& label, RefusedLock refused = {}) {
        TexelChain before[2] = {dllChain(0), dllChain(1)};
        device_->clearCalls();
        const int reads = ScriptedClock::dllReads;
        library_.update();
        reference_->update();
        checks_.expect(ScriptedClock::dllReads == reads + 1,
                       label + ": NoiseUpdate read the clock " + std::to_string(ScriptedClock::dllReads - reads) +
                           " times, expected once");
        sameCalls(checks_, label, device_->calls(), uploadCalls(bitmapIds_, refused));
        for (int i = 0; i < 2; ++i) {
            if (bitmapIds_[i] < 0) continue;
            TexelChain expected = reference_->chain(i);
            if (bitmapIds_[i] == refused.texture) expected[refused.level] = before[i][refused.level];
            sameChain(checks_, label + ", texture " + std::to_string(i), dllChain(i), expected);
        }
        ++framesCompared_;
    }

    // A refused lock costs that level alone, for that frame alone; a refused
    // creation leaves its bitmap without a texture until recreate_noise
    // creates the missing one, and only that one.
    void faults() {
        const int locked = bitmapIds_[1];
        device_->refuseLock = [locked](int texture, UINT level) { return texture == locked && level == 3; };
        ScriptedClock::now += 16;
        frame("frame with a refused lock", RefusedLock{locked, 3});
        device_->refuseLock = nullptr;
        ScriptedClock::now += 17;
        frame("frame after the refused lock");

        library_.reset();
        const int next = device_->textureCount();
        bool refused = false;  // the first creation request from here on
        device_->refuseCreate = [&refused](int) { return !std::exchange(refused, true); };
        device_->clearCalls();
        library_.recreate();
        sameCalls(checks_, "recreate_noise with a refused creation", device_->calls(),
                  {creation(-1, E_OUTOFMEMORY), creation(next)});
        handOver(-1, next, "after a refused creation");
        for (int f = 0; f < 3; ++f) {
            ScriptedClock::now += frameDelta(f);
            frame("frame " + std::to_string(f) + " without texture 0");
        }

        device_->refuseCreate = nullptr;
        device_->clearCalls();
        library_.recreate();
        sameCalls(checks_, "recreate_noise after a refused creation", device_->calls(), {creation(next + 1)});
        handOver(next + 1, next, "after the missing texture was created");
        for (int f = 0; f < 3; ++f) {
            ScriptedClock::now += frameDelta(f);
            frame("frame " + std::to_string(f) + " with both textures again");
        }
    }

    // The engine replaces its device. `resetFirst`: as documented, reset_noise
    // comes first; otherwise the script fetches the new device while the old
    // one still holds the plug-in's textures. Either way the old device gets
    // nothing after the fetch but the release of what is still alive on it,
    // and the new one gets a fresh pair that fills as before.
    void replaceDevice(bool resetFirst) {
        const std::string how = resetFirst ? "after reset_noise" : "with live textures";
        if (resetFirst) library_.reset();
        const int oldIds[2] = {bitmapIds_[0], bitmapIds_[1]};
        MemoryDevice& old = *device_;
        const int alive = old.liveCount();
        replaced_.push_back(std::move(device_));
        device_ = std::make_unique<MemoryDevice>();
        EngineBlock::device = device_->device();
        old.clearCalls();
        library_.deviceInit();
        handOver(-1, -1, "after NoiseDeviceinit fetched a new device " + how);
        library_.recreate();
        std::vector<Call> released;
        for (int i = 0; i < 2; ++i)
            if (!resetFirst) released.push_back(simple(CallKind::Release, oldIds[i]));
        sameCalls(checks_, "the replaced device " + how, old.calls(), released);
        checks_.expect(old.liveCount() == 0, "the replaced device " + how + " still holds " +
                                                 std::to_string(alive) + " textures");
        sameCalls(checks_, "recreate_noise on the new device " + how, device_->calls(), {creation(0), creation(1)});
        handOver(0, 1, "after recreate_noise on the new device " + how);
        for (int f = 0; f < 3; ++f) {
            ScriptedClock::now += frameDelta(f);
            frame("frame " + std::to_string(f) + " on the new device " + how);
        }
        old.clearCalls();
        for (const std::string& v : old.violations()) checks_.fail("replaced device misuse: " + v);
    }

    // FreeLibrary while the textures are alive (a script that skipped
    // reset_noise): the DLL releases them as it goes, and nothing else.
    void unloadWithLiveTextures() {
        device_->clearCalls();
        library_.unload();
        sameCalls(checks_, "FreeLibrary with live textures", device_->calls(),
                  {simple(CallKind::Release, bitmapIds_[0]), simple(CallKind::Release, bitmapIds_[1])});
        checks_.expect(device_->liveCount() == 0, "FreeLibrary left " + std::to_string(device_->liveCount()) +
                                                      " textures alive");
    }

    void deviceReset() {
        device_->clearCalls();
        library_.reset();
        sameCalls(checks_, "reset_noise", device_->calls(),
                  {simple(CallKind::Release, bitmapIds_[0]), simple(CallKind::Release, bitmapIds_[1])});
        checks_.expect(device_->liveCount() == 0, "reset_noise should leave no texture alive, " +
                                                     std::to_string(device_->liveCount()) + " are");
        handOver(-1, -1, "after reset_noise");

        // While released, updates touch neither the device nor the clock; the
        // reference does not update either.
        device_->clearCalls();
        const int reads = ScriptedClock::dllReads;
        for (int f = 0; f < 5; ++f) {
            ScriptedClock::now += kResetGapMs / 5;
            library_.update();
        }
        sameCalls(checks_, "NoiseUpdate while released", device_->calls(), {});
        checks_.expect(ScriptedClock::dllReads == reads, "NoiseUpdate while released read the clock");

        device_->pitchPadding = kSecondPadding;
        library_.recreate();
        sameCalls(checks_, "recreate_noise", device_->calls(), {creation(2), creation(3)});
        handOver(2, 3, "after recreate_noise");
    }

    // Noiseinit's second argument, which nothing reads: any value will do.
    static constexpr std::int32_t kIgnored = 0x7EADBEEF;
    InitArgs args_;
    Checks checks_;
    PluginLibrary library_;
    std::unique_ptr<MemoryDevice> device_ = std::make_unique<MemoryDevice>();
    std::vector<std::unique_ptr<MemoryDevice>> replaced_;  // devices the script has replaced
    std::unique_ptr<Reference> reference_;
    int bitmapIds_[2] = {-1, -1};
    int framesCompared_ = 0;
};

}  // namespace

int runRecording(const HostOptions&) {
    RecordingRun run;
    return run.run();
}

}  // namespace swell::host
