#include "plugin/module_state.h"

namespace swell {

// swell.dll refuses no allocation of its own; only the heap may.
bool allocationAllowed() { return true; }

}  // namespace swell
