/*
 * Loads four arguments into the table; setUp uses the size itself.
 */
#include "noise/noise_setup.h"

namespace swell {

void assignArguments(ParameterTable& table, const NoiseArgs& args) {
    assignDefaults(table, args.octaves, args.falloff, args.speed, args.multiplier);
    // Comes last so that this selection stands.
    table.select(PARAM_STRENGTH);
}

}  // namespace swell
