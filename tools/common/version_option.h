// --version, answered the same way by every program of the project.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/cli/command_line.h"
#include "swell/version.h"

namespace swell {

// Whether --version stands where an option may stand: not as the value of
// the option before it (`--set --version` sets nothing called that).
inline bool asksForVersion(int argc, char** argv) {
    return cli::CommandLine().asksFor(std::vector<std::string>(argv + 1, argv + argc), "--version");
}

// True when --version was asked for. As the only argument, the program's
// name, the version and the licence line have then been printed on standard
// output, and `exitCode` is 0, or 1 (with the system's reason on standard
// error) when standard output did not take them (a full disk, a closed
// pipe). With other arguments it is refused in one line, exit code 2.
inline bool answerVersion(int argc, char** argv, const char* program, int& exitCode) {
    if (!asksForVersion(argc, argv)) return false;
    if (argc != 2) {
        std::fprintf(stderr, "%s: --version takes no other arguments\n", program);
        exitCode = 2;
        return true;
    }
    std::printf("%s %s\n%s, %s\n", program, SWELL_VERSION_STRING, SWELL_COPYRIGHT, SWELL_LICENSE);
    errno = 0;
    exitCode = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                     std::strerror(errno != 0 ? errno : EIO));
        exitCode = 1;
    }
    return true;
}

}  // namespace swell
