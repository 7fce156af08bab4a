#include "preview/setup_output.h"

#include "common/setup_block.h"
#include "common/water_look.h"

namespace swell::preview {

std::string setupText(const Options& options) {
    // The table as the session holds it: the initialisation's defaults, then
    // the --set values.
    ParameterTable table;
    assignDefaults(table, options.water);
    tuning::applySettings(table, options.settings);
    return setup::tuningBlock(table, options);
}

}  // namespace swell::preview
