// --version, answered the same way by every program of the project.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "swell/version.h"

namespace swell {

// True when the only argument is --version: the program's name, the version
// and the licence line have then been printed on standard output, and
// `exitCode` is 0, or 1 (with the system's reason on standard error) when
// standard output did not take them (a full disk, a closed pipe).
inline bool answerVersion(int argc, char** argv, const char* program, int& exitCode) {
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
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
