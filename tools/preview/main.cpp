// swell-preview: see the water before wiring the plug-in into a game.
#include <cerrno>
#include <csignal>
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
// disk, a closed pipe) is a failure of the run. `writeErrno` is errno after
// the last print, for a write that failed before the flush (the reason is
// then gone from the stream).
int finishOutput(int status, int writeErrno = 0) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int reason = errno != 0 ? errno : writeErrno != 0 ? writeErrno : EIO;
        std::fprintf(stderr, "swell-preview: cannot write to standard output: %s\n", std::strerror(reason));
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace swell::preview;
    // A reader that goes away (`swell-preview probe ... | head -1`) makes the
    // next write fail with EPIPE, which takes the ordinary failure path (one
    // line, exit 1, the folders made taken back), instead of SIGPIPE ending
    // the process silently.
    std::signal(SIGPIPE, SIG_IGN);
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
    case Mode::Help:
        errno = 0;
        std::fputs(usageText().c_str(), stdout);
        return finishOutput(0, errno);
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
        if (options.setup) std::fputs(setupText(options).c_str(), stdout);
        std::printf("wrote %d files to %s\n", written, options.out.c_str());
        return finishOutput(0, errno);
    }
    }
    return 1;
}
