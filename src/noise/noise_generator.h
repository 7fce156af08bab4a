// The noise generator: base frames, octave animation, packed height maps,
// height query, and the two textures that mirror packed maps 0 and 1.
//
// Fixed point: a noise value v is held as the signed 32-bit integer
// trunc(v * 16384) (14 fraction bits). Frames are 16 x 16 cells, maps
// 128 x 128 cells, both row by row and wrapping at their edges.
#pragma once

#include <cstdint>
#include <optional>

#include "mesh/height_grid.h"
#include "noise/random_source.h"
#include "noise/simd_kernels.h"
#include "params/parameter_table.h"
#include "textures/texture_sink.h"

struct IDirect3DDevice9;
struct IDirect3DTexture9;

namespace swell {

constexpr int kBaseFrameCount = 256;
constexpr int kMaxOctaves = 32;
constexpr int kPackedMapCount = 4;
constexpr int kOctavesPerMap = 4;
constexpr int kFractionBits = 14;
constexpr std::int32_t kOne = 1 << kFractionBits;
constexpr int kTextureCount = 2;

// The working storage of the frame driver's kernels. An update may
// run on a script's small coroutine stack, so the rows, tiles and reduced
// levels live here, made once with the generator, rather than on the stack;
// no update allocates. Each call fills what it reads, nothing in it carries
// from one call to the next.
struct KernelScratch {
    // The heights of texture levels 1 to 7, each stored with a row stride of
    // its side, level after level.
    static constexpr int kLevelCells = chainCells(1, kMaxLevels);

    simd::PackScratch pack;
    alignas(32) std::int32_t levels[kLevelCells];
};

struct NoiseGenerator;

// What NoiseGenerator::fillGrid did.
enum class GridFill {
    filled,
    refused,   // arguments it does not take: nothing written, the grid as it was
    noMemory,  // the heap refused the new array: nothing written, the grid as it was
};

// Tests only: builds a new generator's base frames in place of
// buildBaseFrames() while set (null: buildBaseFrames() again); a generator
// with a seed builds its own from its stream all the same. It must leave
// the frames and the calling thread's random source as buildBaseFrames()
// would; the fuzz harness puts a memo of them here.
using BaseFrameBuilder = void (*)(NoiseGenerator& generator);
void setBaseFrameBuilderForTesting(BaseFrameBuilder builder);

struct NoiseGenerator {
    HeightGrid grid;
    std::int32_t baseFrames[kBaseFrameCount][kFrameSide][kFrameSide];
    std::int32_t octaveFrames[kMaxOctaves][kFrameSide][kFrameSide];
    std::int32_t packedMaps[kPackedMapCount][kMapSide][kMapSide];
    std::int32_t* mapCursor;
    std::int32_t octaveCount;
    ParameterTable* parameters;
    std::uint32_t lastTickMs;
    float amplitude[kMaxOctaves];
    double elapsedTime;
    IDirect3DTexture9* textures[kTextureCount];  // null while a texture does not exist
    IDirect3DDevice9* device;
    // The fields below are the implementation's own, kept after the
    // documented ones so that their order stays as documented.
    //
    // Bit q set: packedMaps[q] is owed the packing of octave group q from the
    // octave frames as they are now. update() leaves maps 2 and 3 owed, since
    // only the height query reads them; refreshPackedMaps() settles them, and
    // the height query calls it first. Every other path packs at once.
    std::uint32_t deferredMaps;
    KernelScratch scratch;
    // The smoothed time step this generator advances, which its owner keeps
    // (Water: the plug-in's is module state, every other water has its own).
    double* smoothedStep;

    // Records the size, table, device and step, starts the clock at
    // `clockMs`, builds the base frames from the calling thread's random
    // source (with a `seed`, from a stream of its own started there, leaving
    // the thread's alone) and creates the textures. Octave frames, maps and
    // amplitudes start at zero. Programs make a generator through Water
    // (noise/water.h).
    NoiseGenerator(std::int32_t width, std::int32_t height, ParameterTable* parameters, IDirect3DDevice9* device,
                   std::uint32_t clockMs, double& smoothedStep, std::optional<std::uint32_t> seed = std::nullopt);
    NoiseGenerator(const NoiseGenerator&) = delete;
    NoiseGenerator& operator=(const NoiseGenerator&) = delete;

    // 65536 draws, each frame's 16 x 16 values smoothed by the 3 x 3 kernel
    // (1 1 1 / 1 6 1 / 1 1 1) / 14 with wrapping neighbours; from the calling
    // thread's random source, or from `source`.
    void buildBaseFrames();
    void buildBaseFrames(RandomStream& source);

    // The per-frame driver: animateOctaves(nowMs), then uploadTextures(sinks),
    // on the kernels of the level that setSimdLevel() chose
    // (noise/simd_level.h), in one pass that defers maps 2 and 3 (see
    // deferredMaps). `nowMs` is the millisecond clock's reading for this
    // frame; sink i shows packed map i (a null slot is skipped).
    void update(std::uint32_t nowMs, TextureSink* const (&sinks)[kTextureCount]);

    // The water at animation time `time` (elapsedTime, in base-frame steps),
    // into `sinks` as update() fills them: the octaves blended at that time,
    // packed and uploaded by the same steps an update runs once its time is
    // advanced. The clock reading and the smoothed step stay as they are, so
    // the next update advances from `time`. Octave frames and maps that the
    // table's octave count leaves out start at zero, so that what a seek shows
    // depends on the base frames, the table and `time` alone, never on earlier
    // updates. A time of 2^52 or more is reduced as an update reduces it
    // (modulo 256). False, changing nothing, for a time that is not finite.
    bool seek(double time, TextureSink* const (&sinks)[kTextureCount]);

    // Advances time to the clock reading `nowMs`, blends three base frames
    // per octave and packs the octaves four to a map. Only the first four
    // groups are packed.
    void animateOctaves(std::uint32_t nowMs);

    // Packs every map that deferredMaps owes; afterwards deferredMaps is 0.
    void refreshPackedMaps();

    // Bilinear spread of octave frame `octave` by 2^shift at map cell (x, y),
    // floored.
    std::int32_t sampleOctave(std::int32_t x, std::int32_t y, std::int32_t shift, std::int32_t octave) const;

    // Height at world position (x, z): heightAtFixed of (x, z) * scale * 4096.
    float heightAt(float x, float z);

    // Height at map coordinates with 12 fraction bits: the sum of the complete
    // packed maps (at most four), map p sampled at 16^p times (u, v), times
    // the strength, over 16384.
    float heightAtFixed(std::int32_t u, std::int32_t v);

    // s of the query: the value of PARAM_SCALE times 4096, as a float.
    float mapUnitsPerWorldUnit() const;

    // How many packed maps the query sums: octaveCount / 4, 0 to 4.
    std::int32_t summedMaps() const;

    // The unit normal (x, y, z; y up) of the height query's surface at world
    // position (x, z): (-dh/dx, 1, -dh/dz) normalised, where the slope is the
    // exact derivative of each summed map's bilinear interpolant inside the
    // cell the query samples (before its floors), times 16^p for map p, the
    // map units per world unit and the strength over 16384, computed in
    // double and rounded to float once per component. (0, 1, 0) while no map
    // is summed.
    Vec3 normalAt(float x, float z);

    // The height query's surface on the vertex grid, for a displaced mesh:
    // the grid takes `columns` x `rows` vertices (HeightGrid::reshape, so an
    // unchanged size allocates nothing), vertex (i, j) the position
    // (x0 + j spacing, heightAt there, z0 + i spacing) with x and z formed in
    // double and rounded to float, then computeNormals (not normalised), and
    // the vertices are copied to `out` row by row, `stride` bytes apart, each
    // in GridVertex's 32-byte layout. False, writing nothing and leaving the
    // grid as it was, for a side below 2, too many vertices, a stride below
    // 32, a null `out`, a spacing that is not a finite number above 0, a
    // position that is not finite or a span of `out` beyond the address
    // space (refused), or when the heap refuses a new array (noMemory); and
    // likewise, before anything is allocated, when `mayAllocate` is given
    // and says no.
    GridFill fillGrid(std::int32_t columns, std::int32_t rows, float x0, float z0, float spacing, void* out,
                      std::int64_t stride, bool (*mayAllocate)() = nullptr);

    // Bilinear sample of the map under mapCursor at (u, v), floored.
    std::int32_t sampleMap(std::int32_t u, std::int32_t v) const;

    // Creates each texture that does not exist yet; a refused creation leaves
    // its slot null.
    void createTextures();

    // Writes packed maps 0 and 1 into every level of the two sinks (sink i
    // shows packed map i; a null one is skipped, and the generator's own
    // textures are the sinks of Direct3DSinkPair(textures)); skips a level
    // whose lock is refused.
    void uploadTextures(TextureSink* const (&sinks)[kTextureCount]);

    // Releases both textures and clears their slots.
    void releaseTextures();
};

}  // namespace swell
