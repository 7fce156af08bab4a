// swell-preview-shade: swell-preview's updates and shaded view built as a
// Windows program, so that the windows preset can set the preview's picture
// beside the viewer's without a native build. It takes swell-preview's
// options and writes into --out only what the agreement needs: shaded.png
// (the shaded view after the last update, --width x --height),
// texture0.png, texture1.png (level 0 of both textures) and, with --setup,
// setup.txt (the set-up block, as swell-preview writes it).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/png_writer.h"
#include "preview/options.h"
#include "preview/run.h"
#include "preview/setup_output.h"
#include "preview/shaded_view.h"

int main(int argc, char** argv) {
    using namespace swell::preview;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseArguments(args);
    if (!parsed.ok || parsed.options.mode != Mode::Images) {
        std::fprintf(stderr, "swell-preview-shade: %s\n", parsed.ok ? "takes the image run's options" : parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    CreateDirectoryA(options.out.c_str(), nullptr);
    Session session(options);
    for (std::int64_t k = 1; k <= options.frames; ++k) session.update();
    std::string error;
    bool ok = swell::png::writePng(options.out + "/" + kShadedFile,
                                   renderSession(session, options.width, options.height), error);
    for (int t = 0; t < 2 && ok; ++t)
        ok = swell::png::writePng(options.out + "/" + kTextureFiles[t], session.textureLevels(t).front(), error);
    if (ok && options.setup) {
        const std::string text = setupText(options);
        ok = swell::files::writeWholeFile(options.out + "/" + kSetupFile,
                                          std::vector<std::uint8_t>(text.begin(), text.end()), error);
    }
    if (!ok) {
        std::fprintf(stderr, "swell-preview-shade: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s/%s\n", options.out.c_str(), kShadedFile);
    return 0;
}
