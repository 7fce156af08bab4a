// The DLL on the memory device, driven on swell-preview's clock schedule
// through its timeGetTime import: Noiseinit at 0 ms, update k at
// floor(k * 1000 / fps) ms. Level 0 of both textures goes to
// DIR/texture0.png and DIR/texture1.png as 16-bit grey, the texels as they
// are, so that a test can set them beside what swell-preview and
// swell-viewer write for the same arguments; the first texels of row 0 of
// each are printed as examples/consumer prints them from the native library.
#include <windows.h>

#include <cstdio>

#include "common/image.h"
#include "common/png_writer.h"
#include "common/schedule.h"
#include "host_runs.h"
#include "support/memory_device.h"

namespace swell::host {

int runTexels(const HostOptions& options) {
    MemoryDevice device;
    device.recordCalls = false;
    EngineBlock::device = device.device();
    EngineBlock block;
    PluginLibrary library;
    Checks checks;
    if (!bindPlugin(library, block, checks)) return 2;

    ScriptedClock::now = 0;
    library.deviceInit();
    test::callNoiseinit(library.init, options.arguments.water);
    BitmapRecord above, under;
    library.toNoise(above.bytes);
    library.toNoiseUnder(under.bytes);
    for (std::int64_t k = 1; k <= options.frames; ++k) {
        ScriptedClock::now = updateTimeMs(k, options.fps);
        library.update();
    }

    CreateDirectoryA(options.outDir.c_str(), nullptr);
    const BitmapRecord* records[2] = {&above, &under};
    for (int t = 0; t < 2; ++t) {
        const int id = device.idOf(records[t]->texture());
        const TexelChain chain = id < 0 ? TexelChain{} : chainOf(device, id);
        if (!checks.expect(!chain.empty(), "texture " + std::to_string(t) + " was not handed over")) continue;
        Grey16Image image(chain.front().side, chain.front().side);
        image.pixels = chain.front().texels;
        std::string error;
        const std::string path = options.outDir + "/texture" + std::to_string(t) + ".png";
        if (checks.expect(png::writePng(path, image, error), error)) std::printf("wrote %s\n", path.c_str());
        printFirstTexels(("texture " + std::to_string(t) + " row 0").c_str(), chain);
    }
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace swell::host
