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
#include <cstdio>
#include <memory>
#include <string>

#include "host_runs.h"
#include "platform/memory_device.h"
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

        const InitArgs ordinary{96, 0, 8, 0.5f, 1.0f, 1.25f};
        const InitArgs phases[] = {ordinary, {96, 0, 2, -1.0f, 1.0f, 1.25f}, {96, 0, 40, 100.0f, 1.0f, 1.25f},
                                   ordinary};
        ScriptedClock::now = 1000;
        call("NoiseDeviceinit", [&] { library_.deviceInit(); });
        for (std::size_t p = 0; p < std::size(phases); ++p) {
            const InitArgs& a = phases[p];
            const std::string phase = std::to_string(a.octaves) + " octaves at falloff " + std::to_string(a.falloff);
            call("Noiseinit with " + phase,
                 [&] { library_.init(a.size, a.ignored, a.octaves, a.falloff, a.speed, a.multiplier); });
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
        if (checks_.failures() != 0) {
            std::printf("floating-point environment run: %d checks failed\n", checks_.failures());
            return 1;
        }
        std::printf("floating-point environment run: no trap, every texel and word as expected\n");
        return 0;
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

}  // namespace

int runFpEnvironment(const HostOptions&) {
    FpEnvironmentRun run;
    return run.run();
}

}  // namespace swell::host
