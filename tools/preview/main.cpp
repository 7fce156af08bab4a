// swell-preview: see the water before wiring the plug-in into a game.
#include <cstdio>
#include <string>
#include <vector>

#include "preview/options.h"
#include "preview/run.h"
#include "version_option.h"

int main(int argc, char** argv) {
    using namespace swell::preview;
    if (swell::answerVersion(argc, argv, "swell-preview")) return 0;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParseResult parsed = parseArguments(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "swell-preview: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    std::string error;
    switch (options.mode) {
    case Mode::Help:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case Mode::Probe:
        if (!runProbe(options, stdout, error)) {
            std::fprintf(stderr, "swell-preview: %s\n", error.c_str());
            return 1;
        }
        return 0;
    case Mode::Images: {
        int written = 0;
        if (!runImages(options, written, error)) {
            std::fprintf(stderr, "swell-preview: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %d files to %s\n", written, options.out.c_str());
        return 0;
    }
    }
    return 1;
}
