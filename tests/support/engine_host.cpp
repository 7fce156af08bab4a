/*
 * Plays the engine around swell.dll: it loads the library, points one of its imports at a function
 * of the host's, and gives it memory blocks laid out by the offsets in engine_layout.h. Loading
 * and patching return false and leave the reason in `error`. The clock and the engine block keep
 * their state in statics, because the DLL reaches them through bare function addresses that carry
 * no object, so a process has one clock and one log of names. Patching needs a module that is
 * already loaded.
 */
#include "support/engine_host.h"

#include <cstdio>
#include <cstring>

namespace swell::host {
namespace {

// Function pointers from GetProcAddress go through void (*)(), which GCC
// accepts as a match for every function type.
template <typename Fn>
Fn exportOf(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

std::string ownFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of 0 means failure, and a path that does not fit is cut short and reported as
    // MAX_PATH, so neither may be parsed.
    if (length == 0 || length >= MAX_PATH) return ".";
    std::string folder(path, length);
    const std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

// The import table may sit in read-only pages, where a plain store would fault, so the page is
// opened for the one write and then gets its former protection back. Success depends on the
// opening alone.
bool writeSlot(ULONG_PTR* slot, ULONG_PTR value, std::string& error) {
    DWORD previous = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous)) {
        error = "VirtualProtect refused the import slot (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    *slot = value;
    DWORD ignored = 0;
    VirtualProtect(slot, sizeof *slot, previous, &ignored);
    return true;
}

}  // namespace

// `error` must come in empty, since it doubles as the list of missing names: text already in it
// would count as a missing export. A library that lacks an export stays loaded until unload is
// called.
bool PluginLibrary::load(std::string& error) {
    path = ownFolder() + "\\swell.dll";
    module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    bind = exportOf<SwellBindFn>(module, "A6_DLLAPI");
    deviceInit = exportOf<SwellVoidFn>(module, "NoiseDeviceinit");
    init = exportOf<SwellInitFn>(module, "Noiseinit");
    update = exportOf<SwellVoidFn>(module, "NoiseUpdate");
    toNoise = exportOf<SwellBitmapFn>(module, "BmapToNoise");
    toNoiseUnder = exportOf<SwellBitmapFn>(module, "BmapToNoiseUnder");
    reset = exportOf<SwellVoidFn>(module, "reset_noise");
    recreate = exportOf<SwellVoidFn>(module, "recreate_noise");
    heightAt = exportOf<SwellHeightAtFn>(module, "NoiseHeightAt");
    normalAt = exportOf<SwellNormalAtFn>(module, "NoiseNormalAt");
    grid = exportOf<SwellGridFn>(module, "NoiseGrid");
    const struct {
        const char* name;
        bool found;
    } exports[] = {{"A6_DLLAPI", bind != nullptr},         {"NoiseDeviceinit", deviceInit != nullptr},
                   {"Noiseinit", init != nullptr},         {"NoiseUpdate", update != nullptr},
                   {"BmapToNoise", toNoise != nullptr},    {"BmapToNoiseUnder", toNoiseUnder != nullptr},
                   {"reset_noise", reset != nullptr},      {"recreate_noise", recreate != nullptr},
                   {"NoiseHeightAt", heightAt != nullptr}, {"NoiseNormalAt", normalAt != nullptr},
                   {"NoiseGrid", grid != nullptr}};
    for (const auto& e : exports) {
        if (!e.found) error += std::string(error.empty() ? "" : ", ") + e.name;
    }
    if (!error.empty()) {
        error = path + " does not export " + error;
        return false;
    }
    return true;
}

void PluginLibrary::unload() {
    if (module != nullptr) FreeLibrary(module);
    *this = PluginLibrary{};
}

// Only the first matching slot is changed, and only in this module: other modules, and addresses
// fetched with GetProcAddress, keep the real function. `replacement` must have the original's
// signature and calling convention and stay valid as long as the module may call it.
bool redirectImport(HMODULE module, const char* dll, const char* function, const void* replacement,
                    std::string& error) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        error = "the module has no DOS header";
        return false;
    }
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) {
        error = "the module has no PE header";
        return false;
    }
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        error = "the module imports nothing";
        return false;
    }
    // Where the loader resolved the function: needed when a descriptor has no
    // name table (the slots alone then tell nothing but addresses).
    const HMODULE target = GetModuleHandleA(dll);
    // When `dll` is not loaded in the process this is 0, and the search by address is skipped, as
    // 0 is the end mark of the slots.
    const auto resolved =
        target ? reinterpret_cast<ULONG_PTR>(reinterpret_cast<void (*)()>(GetProcAddress(target, function))) : 0;

    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0;
         ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        if (d->OriginalFirstThunk != 0) {
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
            // The two arrays run in parallel: name 3 belongs to slot 3. Loading overwrites the
            // slots with addresses while the names keep their text, so both must advance together,
            // also past the entries skipped below.
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                // An import by ordinal holds a number where the others hold the offset of a name,
                // so it must not be followed.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                    return writeSlot(&slots->u1.Function, reinterpret_cast<ULONG_PTR>(replacement), error);
            }
        } else if (resolved != 0) {
            for (; slots->u1.Function != 0; ++slots)
                if (slots->u1.Function == resolved)
                    return writeSlot(&slots->u1.Function, reinterpret_cast<ULONG_PTR>(replacement), error);
        }
    }
    error = std::string("the module does not import ") + function + " from " + dll;
    return false;
}

DWORD WINAPI ScriptedClock::timeGetTimeForDll() {
    ++dllReads;
    return now;
}

// The function pointer goes in as raw bytes, and the assertion keeps it inside the block: 2608 + 8
// = 2616 of 4096 bytes on a 64-bit build.
EngineBlock::EngineBlock() {
    std::memset(bytes, 0, sizeof bytes);
    const auto resolver = &EngineBlock::resolve;
    static_assert(test::kEngineResolverOffset + sizeof resolver <= kSize);
    std::memcpy(bytes + test::kEngineResolverOffset, &resolver, sizeof resolver);
}

void* __cdecl EngineBlock::resolve(const char* name) {
    namesAsked.emplace_back(name ? name : "(null)");
    if (name != nullptr && std::strcmp(name, "draw_begin") == 0)
        return reinterpret_cast<void*>(&EngineBlock::drawBegin);
    return nullptr;
}

void* __cdecl EngineBlock::drawBegin() {
    ++drawBeginCalls;
    return device;
}

BitmapRecord::BitmapRecord() { std::memset(bytes, kMarker, sizeof bytes); }

// Byte 36 is not a multiple of 8, so a 64-bit pointer there is misaligned and has to be copied
// out. Until something writes it, the word reads as marker bytes, not as null.
IDirect3DTexture9* BitmapRecord::texture() const {
    IDirect3DTexture9* t = nullptr;
    std::memcpy(&t, bytes + test::kEngineBitmapTextureOffset, sizeof t);
    return t;
}

bool BitmapRecord::onlyTextureWordWritten() const {
    for (std::size_t i = 0; i < kSize; ++i) {
        const bool inWord = i >= test::kEngineBitmapTextureOffset && i < test::kEngineBitmapTextureOffset + sizeof(void*);
        if (!inWord && bytes[i] != kMarker) return false;
    }
    return true;
}

// Returns `ok`, so a caller can stop on a failed check. Failure 40 is still printed, followed at
// once by the note; from 41 on only the count grows.
bool Checks::expect(bool ok, const std::string& what) {
    if (ok) return true;
    ++failures_;
    if (failures_ <= kShownFailures) std::printf("FAIL: %s\n", what.c_str());
    if (failures_ == kShownFailures) std::printf("(further failures are counted, not shown)\n");
    std::fflush(stdout);
    return false;
}

int Checks::verdict(const char* run, const char* allHeld) const {
    if (failures_ != 0) {
        std::printf("%s: %d checks failed\n", run, failures_);
        return 1;
    }
    std::printf("%s: %s\n", run, allHeld);
    return 0;
}

}  // namespace swell::host
