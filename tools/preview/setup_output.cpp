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
    WaterLook look = lookFromTable(table);
    look.windDirection = options.windDirection;
    look.windSpeed = options.windSpeed;
    return setup::setupBlock(argumentsFromTable(table, options.water.size), look);
}

}  // namespace swell::preview
