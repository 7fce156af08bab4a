#include <windows.h>

#include "plugin/module_state.h"

#ifdef __GLIBCXX__
namespace __gnu_cxx {
// libstdc++'s release of its emergency exception pool (eh_alloc.cc), which a
// static initialiser allocates from the C heap and no destructor frees.
void __freeres();
}  // namespace __gnu_cxx
#endif

// All set-up happens in the binding call and the initialisation entry point.
// FreeLibrary (a null reserved pointer on detach) with the textures still
// alive releases them, and frees what Noiseinit made: left alive, default-pool
// textures keep the engine's device from ever being reset again. It also
// frees the C++ runtime's emergency exception pool, which would otherwise be
// lost at every unload: an engine that reloads its plug-ins would leak it
// again and again. (The pool is used only when an exception cannot be
// allocated from the heap; nothing in the DLL throws, and once it is freed
// the runtime falls back to the heap alone.) At process exit (a non-null
// pointer) nothing is touched, since the device may be gone already.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        swell::releaseForUnload();
#ifdef __GLIBCXX__
        __gnu_cxx::__freeres();
#endif
    }
    return TRUE;
}
