// --version, answered the same way by every program of the project.
#pragma once

#include <cstdio>
#include <cstring>

#include "swell/version.h"

namespace swell {

// True when the only argument is --version; the program's name, the version
// and the licence line have then been printed on standard output.
inline bool answerVersion(int argc, char** argv, const char* program) {
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
    std::printf("%s %s\n%s, %s\n", program, SWELL_VERSION_STRING, SWELL_COPYRIGHT, SWELL_LICENSE);
    return true;
}

}  // namespace swell
