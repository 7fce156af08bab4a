// The DLL in a host process that is not kind to it.
//
// Floating-point environment: every call into the DLL is made with the host's
// words set against it (SSE and x87 rounding toward zero, x87 in 24-bit
// precision, flush-to-zero, denormals-are-zero, traps on invalid operations,
// division by zero and overflow), through a zero amplitude sum, forty octaves
// at falloff 100 and ordinary water. No call may trap, the texels must equal
// those of the library in this host computing in the ordinary environment, bit
// for bit, and after every call the host's words must be exactly as it set
// them.
//
// A heap that refuses: the DLL's own imports of the C heap are pointed at the
// host, which counts every request and can refuse them. Refused during
// Noiseinit, at its first request or its second, the plug-in must stay
// uninitialised with every later call safe. A Noiseinit granted exactly the
// two blocks it needs (the table and the generator) must work, and the heap
// then refuses everything during the first hundred frames, which must be
// right and must not have asked the heap for anything at all.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host_runs.h"
#include "support/memory_device.h"
#include "support/hostile_environment.h"

namespace swell::host {
namespace {

using test::FpWords;

constexpr int kFramesPerPhase = 40;

class FpEnvironmentRun {
public:
    int run() {
        EngineBlock::device = device_.device();
        EngineBlock block;
        if (!bindPlugin(library_, block, checks_)) return 2;
        device_.recordCalls = false;

        const InitArgs ordinary{.size = 96, .multiplier = 1.25f};
        const InitArgs phases[] = {ordinary, {.size = 96, .octaves = 2, .falloff = -1.0f, .multiplier = 1.25f},
                                   {.size = 96, .octaves = 40, .falloff = 100.0f, .multiplier = 1.25f}, ordinary};
        ScriptedClock::now = 1000;
        call("NoiseDeviceinit", [&] { library_.deviceInit(); });
        for (std::size_t p = 0; p < std::size(phases); ++p) {
            const InitArgs& a = phases[p];
            const std::string phase = std::to_string(a.octaves) + " octaves at falloff " + std::to_string(a.falloff);
            call("Noiseinit with " + phase,
                 [&] { test::callNoiseinit(library_.init, a); });
            if (p == 0)
                reference_ = std::make_unique<Reference>(a);
            else
                reference_->reinit(a);
            for (int f = 0; f < kFramesPerPhase; ++f) {
                ScriptedClock::now += frameDelta(f);
                call("NoiseUpdate", [&] { library_.update(); });
                reference_->update();
                for (int i = 0; i < 2; ++i)
                    sameChain(checks_, phase + ", frame " + std::to_string(f) + ", texture " + std::to_string(i),
                              chainOf(device_, i), reference_->chain(i));
            }
            std::printf("%s: %d frames bit-exact in the hostile environment\n", phase.c_str(), kFramesPerPhase);
        }
        call("reset_noise", [&] { library_.reset(); });
        for (const std::string& v : device_.violations()) checks_.fail("device misuse: " + v);
        std::printf("%d calls made with the host's words set against the DLL; every one gave them back\n", calls_);
        return checks_.verdict("floating-point environment run", "no trap, every texel and word as expected");
    }

private:
    template <typename Call>
    void call(const std::string& what, Call&& c) {
        const FpWords after = test::underHostileWords(c);
        ++calls_;
        checks_.expect(after == FpWords{test::kHostileMxcsr, test::kHostileX87Control},
                       what + " changed the host's words: MXCSR " + hex(after.mxcsr) + ", x87 control " +
                           hex(after.x87Control));
    }

    static std::string hex(unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04x", value);
        return text;
    }

    Checks checks_;
    PluginLibrary library_;
    MemoryDevice device_;
    std::unique_ptr<Reference> reference_;
    int calls_ = 0;
};

// The C heap as the DLL sees it through its import table.
struct RefusingHeap {
    static inline int grants = -1;  // requests still granted; -1: every one
    static inline int requests = 0;
    static inline void*(__cdecl* realMalloc)(std::size_t) = nullptr;
    static inline void*(__cdecl* realCalloc)(std::size_t, std::size_t) = nullptr;
    static inline void*(__cdecl* realRealloc)(void*, std::size_t) = nullptr;
    static inline void*(__cdecl* realAlignedMalloc)(std::size_t, std::size_t) = nullptr;

    static bool grant() {
        ++requests;
        if (grants < 0) return true;
        if (grants == 0) return false;
        --grants;
        return true;
    }

    static void* __cdecl malloc(std::size_t n) {
        return grant() ? realMalloc(n) : nullptr;
    }
    static void* __cdecl calloc(std::size_t n, std::size_t size) {
        return grant() ? realCalloc(n, size) : nullptr;
    }
    static void* __cdecl realloc(void* p, std::size_t n) {
        return grant() ? realRealloc(p, n) : nullptr;
    }
    static void* __cdecl alignedMalloc(std::size_t n, std::size_t alignment) {
        return grant() ? realAlignedMalloc(n, alignment) : nullptr;
    }

    // Points every allocating import of msvcrt.dll in `module` here.
    static bool install(HMODULE module, Checks& checks) {
        const HMODULE crt = GetModuleHandleA("msvcrt.dll");
        const auto real = [crt](const char* name) {
            return reinterpret_cast<void (*)()>(GetProcAddress(crt, name));
        };
        realMalloc = reinterpret_cast<decltype(realMalloc)>(real("malloc"));
        realCalloc = reinterpret_cast<decltype(realCalloc)>(real("calloc"));
        realRealloc = reinterpret_cast<decltype(realRealloc)>(real("realloc"));
        realAlignedMalloc = reinterpret_cast<decltype(realAlignedMalloc)>(real("_aligned_malloc"));
        const struct {
            const char* name;
            const void* replacement;
        } imports[] = {{"malloc", reinterpret_cast<const void*>(&RefusingHeap::malloc)},
                       {"calloc", reinterpret_cast<const void*>(&RefusingHeap::calloc)},
                       {"realloc", reinterpret_cast<const void*>(&RefusingHeap::realloc)},
                       {"_aligned_malloc", reinterpret_cast<const void*>(&RefusingHeap::alignedMalloc)}};
        bool ok = true;
        for (const auto& i : imports) {
            std::string error;
            ok = checks.expect(redirectImport(module, "msvcrt.dll", i.name, i.replacement, error),
                               std::string("cannot take over the DLL's ") + i.name + ": " + error) &&
                 ok;
        }
        return ok;
    }
};

class RefusingHeapRun {
public:
    int run() {
        EngineBlock::device = device_.device();
        EngineBlock block;
        if (!bindPlugin(library_, block, checks_)) return 2;
        if (!RefusingHeap::install(library_.module, checks_)) return 2;
        ScriptedClock::now = 1000;
        library_.deviceInit();
        refusedInit(0);
        refusedInit(0);
        refusedInit(1);

        // Exactly the table and the generator; nothing after them.
        RefusingHeap::grants = 2;
        RefusingHeap::requests = 0;
        device_.clearCalls();
        test::callNoiseinit(library_.init, args_);
        checks_.expect(RefusingHeap::requests == 2, "Noiseinit asked the heap " +
                                                        std::to_string(RefusingHeap::requests) + " times, not twice");
        checks_.expect(device_.textureCount() == 2, "Noiseinit granted its two blocks should create both textures");
        reference_ = std::make_unique<Reference>(args_);
        BitmapRecord above;
        library_.toNoise(above.bytes);
        checks_.expect(above.texture() == device_.interfaceOf(0), "BmapToNoise should hand over texture 0");

        RefusingHeap::grants = 0;
        RefusingHeap::requests = 0;
        for (int f = 0; f < kRefusedFrames; ++f) {
            ScriptedClock::now += frameDelta(f);
            library_.update();
            reference_->update();
            for (int i = 0; i < 2; ++i)
                sameChain(checks_, "frame " + std::to_string(f) + " with the heap refusing, texture " +
                                       std::to_string(i),
                          chainOf(device_, i), reference_->chain(i));
        }
        const int requests = RefusingHeap::requests;
        RefusingHeap::grants = -1;
        checks_.expect(requests == 0, "the first " + std::to_string(kRefusedFrames) + " frames asked the heap " +
                                          std::to_string(requests) + " times");
        std::printf("the first %d frames asked the heap %d times\n", kRefusedFrames, requests);

        library_.reset();
        for (const std::string& v : device_.violations()) checks_.fail("device misuse: " + v);
        return checks_.verdict("refusing heap run", "every call safe, every texel as expected");
    }

private:
    static constexpr int kRefusedFrames = 100;

    // Noiseinit on a heap that grants `grants` requests and refuses the rest:
    // the plug-in stays as it was before any Noiseinit, and every other entry
    // point does nothing.
    void refusedInit(int grants) {
        const std::string when = "after a Noiseinit refused at request " + std::to_string(grants + 1);
        RefusingHeap::grants = grants;
        RefusingHeap::requests = 0;
        device_.clearCalls();
        test::callNoiseinit(library_.init, args_);
        // Noiseinit itself may read the clock before the heap refuses the
        // generator; the calls after it must not.
        const int reads = ScriptedClock::dllReads;
        checks_.expect(RefusingHeap::requests == grants + 1, "Noiseinit asked the heap " +
                                                                 std::to_string(RefusingHeap::requests) +
                                                                 " times, expected " + std::to_string(grants + 1));
        BitmapRecord above, under;
        library_.toNoise(above.bytes);
        library_.toNoiseUnder(under.bytes);
        for (int f = 0; f < 3; ++f) {
            ScriptedClock::now += frameDelta(f);
            library_.update();
        }
        library_.reset();
        library_.recreate();
        library_.update();
        const BitmapRecord untouched;
        checks_.expect(std::memcmp(above.bytes, untouched.bytes, sizeof above.bytes) == 0 &&
                           std::memcmp(under.bytes, untouched.bytes, sizeof under.bytes) == 0,
                       "a hand-over " + when + " wrote into the bitmap");
        checks_.expect(device_.calls().empty(), "the device was called " + when);
        checks_.expect(ScriptedClock::dllReads == reads, "the clock was read " + when);
        RefusingHeap::grants = -1;
        std::printf("Noiseinit with the heap refusing request %d: uninitialised, every later call did nothing\n",
                    grants + 1);
    }

    const InitArgs args_{.size = 96, .multiplier = 1.25f};
    Checks checks_;
    PluginLibrary library_;
    MemoryDevice device_;
    std::unique_ptr<Reference> reference_;
};

}  // namespace

int runRefusingHeap(const HostOptions&) {
    RefusingHeapRun run;
    return run.run();
}

int runFpEnvironment(const HostOptions&) {
    FpEnvironmentRun run;
    return run.run();
}

}  // namespace swell::host
