#include <windows.h>

// All set-up happens in the binding call and the initialisation entry point.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
