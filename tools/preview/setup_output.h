// swell-preview --setup: the paste-ready set-up (common/setup_block.h) of the
// tuning the options give, as swell-viewer's `c` prints it for the same
// tuning. It goes to standard output and into setup.txt in the output folder.
#pragma once

#include <string>

#include "preview/options.h"

namespace swell::preview {

inline constexpr const char* kSetupFile = "setup.txt";

// The block for the options' initialisation arguments and --set values.
std::string setupText(const Options& options);

}  // namespace swell::preview
