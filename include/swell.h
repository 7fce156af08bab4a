/* swell: animated water height textures for Direct3D 9 games.
 *
 * The exported entry points of swell.dll, for host code and script bindings.
 * Every function uses the cdecl convention and 32-bit argument slots; the
 * names are exported undecorated. Link with swell.lib (any linker that reads
 * an import library), link swell.dll directly (MinGW), or load it at run time
 * with LoadLibrary and GetProcAddress and the typedefs at the end.
 *
 * Calling order: the engine calls A6_DLLAPI once after loading the library;
 * the script then calls NoiseDeviceinit and Noiseinit once, hands the textures
 * to bitmaps with BmapToNoise and BmapToNoiseUnder, and calls NoiseUpdate once
 * per frame. Around a device reset: reset_noise before it, recreate_noise
 * after it, then BmapToNoise and BmapToNoiseUnder again. A host without an
 * engine block calls NoiseUseDevice with its device instead of A6_DLLAPI and
 * NoiseDeviceinit.
 *
 * The engine's side, as the plug-in reads it (all words are 32 bits):
 *  - The engine block is any memory the engine owns for as long as the
 *    plug-in is loaded. The plug-in reads one word of it, at byte
 *    SWELL_RESOLVER_OFFSET (2608): the address of the resolver, a
 *    SwellResolver. The block's other bytes are never read or written.
 *  - A6_DLLAPI calls the resolver once, with "draw_begin", and keeps the
 *    answer (null when the engine has no such function). No other name is
 *    asked.
 *  - draw_begin is a SwellDrawBegin: cdecl, no arguments, returns the
 *    engine's IDirect3DDevice9* (or null). Each NoiseDeviceinit calls it
 *    once; nothing else calls it.
 *  - A bitmap record is any memory with a pointer-sized word at byte
 *    SWELL_BITMAP_TEXTURE_OFFSET (36): BmapToNoise and BmapToNoiseUnder write
 *    an IDirect3DTexture9* (or null) there and touch no other byte. The
 *    engine draws with whatever the word holds; the plug-in owns the texture
 *    and the record's copy carries no reference.
 *  - The device is used from the thread that calls the entry points. The
 *    plug-in takes no reference to it (no AddRef, no Release): the host keeps
 *    it alive while textures live on it, that is until reset_noise.
 */
#ifndef SWELL_H
#define SWELL_H

#include <stdint.h>

#if defined(_WIN32) && !defined(SWELL_CALL)
#define SWELL_CALL __cdecl
#elif !defined(SWELL_CALL)
#define SWELL_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Byte offset of the engine's name resolver in the engine variable block. */
#define SWELL_RESOLVER_OFFSET 2608
/* Byte offset of the Direct3D texture pointer in an engine bitmap record. */
#define SWELL_BITMAP_TEXTURE_OFFSET 36
/* What A6_DLLAPI returns. */
#define SWELL_BINDING_RESULT 630

/* The engine's resolver: the address of the engine function with that name,
 * or null. Its address is the word at byte SWELL_RESOLVER_OFFSET of the block. */
typedef void*(SWELL_CALL* SwellResolver)(const char* name);

/* The engine's draw_begin, as the resolver returns it: the device, or null. */
typedef void*(SWELL_CALL* SwellDrawBegin)(void);

struct IDirect3DDevice9;

/* Binds the library: keeps the block, resolves draw_begin, returns 630. */
int32_t SWELL_CALL A6_DLLAPI(void* engineVars);

/* Fetches the IDirect3DDevice9 pointer from the engine's draw_begin.
 * Without a bound draw_begin it does nothing. */
void SWELL_CALL NoiseDeviceinit(void);

/* Since 1.2. Takes the host's device directly, in place of NoiseDeviceinit,
 * for a game that has a device but no engine block: A6_DLLAPI need not be
 * called. Afterwards everything is as if draw_begin had returned `device`
 * (null: no device; textures are then made by recreate_noise once a device
 * comes). Call it before Noiseinit, and again (before recreate_noise) when the
 * game replaces its device; a reset of the same device needs no new call.
 * The device is not AddRef'ed: keep it alive until reset_noise has released
 * the textures on it. */
void SWELL_CALL NoiseUseDevice(struct IDirect3DDevice9* device);

/* Creates the tuning table and the generator on the fetched device.
 * size: side of the height-field grid; unused: never read;
 * octaves: 1 to 32 (8 fills both textures); falloff: amplitude ratio between
 * octaves; speed: base-frame steps per second; multiplier: speed ratio
 * between octaves. A second call re-applies the arguments and defaults. */
void SWELL_CALL Noiseinit(int32_t size, int32_t unused, int32_t octaves, float falloff, float speed,
                          float multiplier);

/* Animates the noise and fills both textures with all their mip levels. */
void SWELL_CALL NoiseUpdate(void);

/* Writes texture 0 (octaves 0 to 3) into the bitmap's texture word. */
void SWELL_CALL BmapToNoise(void* bitmap);

/* Writes texture 1 (octaves 4 to 7) into the bitmap's texture word. */
void SWELL_CALL BmapToNoiseUnder(void* bitmap);

/* Releases both textures before a device reset; updates stop. */
void SWELL_CALL reset_noise(void);

/* Creates the textures again after a device reset; updates resume. */
void SWELL_CALL recreate_noise(void);

/* The height of the water at world position (x, z) into *height: the sum of
 * the complete groups of four octaves (at most four groups) of the maps the
 * textures are made from, bilinearly sampled, times "Noise strength". One
 * texel of texture 0 spans 1 / "Noise scale" world units. 0 from Noiseinit
 * to the first NoiseUpdate and with fewer than 4 octaves; nothing is written
 * before Noiseinit or for a null pointer. */
void SWELL_CALL NoiseHeightAt(float x, float z, float* height);

/* The unit surface normal there into normal[0..2] (x, y, z; y up):
 * normalise(-dh/dx, 1, -dh/dz) of the surface NoiseHeightAt samples (exact
 * slopes of its bilinear cells). (0, 1, 0) where the height is 0 because no
 * octave group is summed; nothing is written before Noiseinit or for a null
 * pointer. */
void SWELL_CALL NoiseNormalAt(float x, float z, float* normal);

/* A displaced mesh: fills columns x rows vertices, row by row, `stride` bytes
 * apart (at least 32), each 32 bytes of floats: position x, y, z; normal x,
 * y, z; u, v. Vertex (i, j) stands at (x0 + j * spacing, height, z0 + i *
 * spacing) with the height NoiseHeightAt gives there; its normal is the cross
 * product of its neighbours' differences (not of unit length; border vertices
 * keep (0, 1, 0)); u runs 0 to 1 along a row, v 0 to 1 down the rows.
 * Refused, writing nothing, before Noiseinit, for a side below 2, a stride
 * below 32, a null pointer, a spacing that is not a finite number above 0,
 * a position that is not finite or a grid the heap refuses. Refilling with
 * an unchanged size allocates nothing. */
void SWELL_CALL NoiseGrid(int32_t columns, int32_t rows, float x0, float z0, float spacing, void* vertices,
                          int32_t stride);

typedef int32_t(SWELL_CALL* SwellBindFn)(void*);
typedef void(SWELL_CALL* SwellVoidFn)(void);
typedef void(SWELL_CALL* SwellInitFn)(int32_t, int32_t, int32_t, float, float, float);
typedef void(SWELL_CALL* SwellBitmapFn)(void*);
typedef void(SWELL_CALL* SwellDeviceFn)(struct IDirect3DDevice9*);
typedef void(SWELL_CALL* SwellHeightAtFn)(float, float, float*);
typedef void(SWELL_CALL* SwellNormalAtFn)(float, float, float*);
typedef void(SWELL_CALL* SwellGridFn)(int32_t, int32_t, float, float, float, void*, int32_t);

/* With LoadLibrary and GetProcAddress (names as declared above):
 *   HMODULE dll = LoadLibraryA("swell.dll");
 *   SwellDeviceFn useDevice = (SwellDeviceFn)GetProcAddress(dll, "NoiseUseDevice");
 *   SwellInitFn init = (SwellInitFn)GetProcAddress(dll, "Noiseinit");
 *   SwellVoidFn update = (SwellVoidFn)GetProcAddress(dll, "NoiseUpdate");
 *   useDevice(device); init(128, 0, 8, 0.7f, 2.0f, 1.25f); ... update();
 */

#ifdef __cplusplus
}
#endif

#endif /* SWELL_H */
