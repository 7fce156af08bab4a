// swell-preview: see the water before wiring the plug-in into a game.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/version_option.h"
#include "preview/options.h"
#include "preview/run.h"
#include "preview/setup_output.h"

namespace {

// Standard output must take what was printed: a failure to write it (a full
// disk, a closed pipe) is a failure of the run. `writeErrno` is the reason a
// write before failed for, if one did (a text longer than the stream's buffer
// fails while it is written, and the flush then has no reason to give).
int finishOutput(int status, int writeErrno = 0) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int reason = writeErrno != 0 ? writeErrno : errno;
        std::fprintf(stderr, "swell-preview: cannot write to standard output: %s\n",
                     std::strerror(reason != 0 ? reason : EIO));
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace swell::preview;
    if (int status = 0; swell::answerVersion(argc, argv, "swell-preview", status)) return status;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParseResult parsed = parseArguments(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "swell-preview: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.mode != Mode::Help)
        for (const std::string& line : warnings(options)) std::fprintf(stderr, "swell-preview: %s\n", line.c_str());
    std::string error;
    switch (options.mode) {
    case Mode::Help: {
        errno = 0;
        const int written = std::fputs(usageText().c_str(), stdout);
        return finishOutput(0, written < 0 ? errno : 0);
    }
    case Mode::Probe:
        if (!runProbe(options, stdout, error)) {
            std::fprintf(stderr, "swell-preview: %s\n", error.c_str());
            return 1;
        }
        return finishOutput(0);
    case Mode::Images: {
        int written = 0;
        if (!runImages(options, written, error)) {
            std::fprintf(stderr, "swell-preview: %s\n", error.c_str());
            return 1;
        }
        errno = 0;
        const bool setupFailed = options.setup && std::fputs(setupText(options).c_str(), stdout) < 0;
        const int setupErrno = setupFailed ? errno : 0;
        std::printf("wrote %d files to %s\n", written, options.out.c_str());
        return finishOutput(0, setupErrno);
    }
    }
    return 1;
}
