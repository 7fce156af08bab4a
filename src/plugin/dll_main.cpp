#include <windows.h>

#include "plugin/module_state.h"

// All set-up happens in the binding call and the initialisation entry point.
// FreeLibrary (a null reserved pointer on detach) with the textures still
// alive releases them, and frees what Noiseinit made: left alive, default-pool
// textures keep the engine's device from ever being reset again. At process
// exit (a non-null pointer) nothing is touched, since the device may be gone
// already.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) swell::releaseForUnload();
    return TRUE;
}
