#include "support/plugin_seams.h"

#include "noise/random_source.h"
#include "plugin/module_state.h"

namespace swell {
namespace {
int g_allocationsBeforeFailure = -1;
}  // namespace

bool allocationAllowed() {
    if (g_allocationsBeforeFailure < 0) return true;
    if (g_allocationsBeforeFailure == 0) return false;
    --g_allocationsBeforeFailure;
    return true;
}

namespace test {

void resetModuleState() {
    // Textures, table and generator go as when the library is unloaded, so
    // that they are freed the way the plug-in made them.
    releaseForUnload();
    g_engineVars = nullptr;
    g_device = nullptr;
    g_texturesReady = 1;
    g_drawBegin = nullptr;
    g_smoothedStep = 0.0;
    g_allocationsBeforeFailure = -1;
    resetRandomState();
}

void failAllocationAfter(int successes) { g_allocationsBeforeFailure = successes; }

}  // namespace test
}  // namespace swell
