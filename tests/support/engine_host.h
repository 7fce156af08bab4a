// The host engine as swell.dll sees it: the loaded library with its
// exports, the engine variable block with its name resolver, engine bitmap
// records, and the millisecond clock the DLL reads through its import of
// winmm's timeGetTime, redirected to a value the host sets.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../include/swell.h"
#include "engine_layout.h"

struct IDirect3DDevice9;
struct IDirect3DTexture9;

namespace swell::host {

// swell.dll, loaded from the host's own folder, and its exports.
struct PluginLibrary {
    HMODULE module = nullptr;
    std::string path;
    SwellBindFn bind = nullptr;          // A6_DLLAPI
    SwellVoidFn deviceInit = nullptr;    // NoiseDeviceinit
    SwellInitFn init = nullptr;          // Noiseinit
    SwellVoidFn update = nullptr;        // NoiseUpdate
    SwellBitmapFn toNoise = nullptr;     // BmapToNoise
    SwellBitmapFn toNoiseUnder = nullptr;  // BmapToNoiseUnder
    SwellVoidFn reset = nullptr;         // reset_noise
    SwellVoidFn recreate = nullptr;      // recreate_noise
    SwellHeightAtFn heightAt = nullptr;  // NoiseHeightAt
    SwellNormalAtFn normalAt = nullptr;  // NoiseNormalAt
    SwellGridFn grid = nullptr;          // NoiseGrid

    // Loads the library and resolves every export; false with the reason.
    bool load(std::string& error);

    // FreeLibrary, as an engine unloads a plug-in while it runs on; the
    // exports are gone afterwards.
    void unload();
};

// Replaces the import-address-table slot through which `module` calls
// `function` of `dll` (names compared without case for the DLL) with
// `replacement`. Walks the module's import descriptors; false with the reason
// when the import is not there or the slot cannot be written.
bool redirectImport(HMODULE module, const char* dll, const char* function, const void* replacement,
                    std::string& error);

// The clock the DLL reads once it is redirected: readings return `now`.
struct ScriptedClock {
    static inline std::uint32_t now = 0;
    static inline int dllReads = 0;  // readings the DLL took
    static DWORD WINAPI timeGetTimeForDll();
};

// The engine variable block with its resolver at byte 2608. The resolver
// answers "draw_begin" with a draw_begin that returns `device`, every other
// name with null, and notes every name it is asked.
struct EngineBlock {
    static constexpr std::size_t kSize = 4096;
    alignas(8) unsigned char bytes[kSize];

    static inline IDirect3DDevice9* device = nullptr;
    static inline std::vector<std::string> namesAsked;
    static inline int drawBeginCalls = 0;

    EngineBlock();
    static void* __cdecl resolve(const char* name);
    static void* __cdecl drawBegin();
};

// An engine bitmap record: a byte buffer filled with a marker pattern, the
// texture word at byte 36. Everything but that word must keep the pattern.
struct BitmapRecord {
    static constexpr std::size_t kSize = 96;
    static constexpr unsigned char kMarker = 0x5A;
    alignas(8) unsigned char bytes[kSize];

    BitmapRecord();
    IDirect3DTexture9* texture() const;
    bool onlyTextureWordWritten() const;
};

// Failures are counted, and the first few printed as they are found.
class Checks {
public:
    bool expect(bool ok, const std::string& what);
    void fail(const std::string& what) { expect(false, what); }
    int failures() const { return failures_; }
    // A run's last line and exit code: "<run>: N checks failed" and 1, or
    // "<run>: <allHeld>" and 0.
    int verdict(const char* run, const char* allHeld) const;

private:
    static constexpr int kShownFailures = 40;
    int failures_ = 0;
};

}  // namespace swell::host
