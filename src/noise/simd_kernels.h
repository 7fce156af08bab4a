// The kernels behind the frame driver, one table per instruction-set level:
// the plain table cell by cell (simd_plain.cpp), and the vector tables
// (simd_sse2.cpp, simd_sse41.cpp, simd_avx2.cpp), declared from the one list
// of levels (simd_level_list.h), where a new level is one line.
//
// Every table gives the same bits: products, sums and shifts in wrapping
// 32-bit two's complement, every shift right arithmetic. Only integer work is
// done here; the scalar work per octave stays in animation.cpp.
//
// The kernel files are compiled for their own instruction sets, so they
// include nothing that defines an inline function with external linkage (a
// linker could keep that copy for every caller). This header holds
// declarations, constants and plain records of arrays only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "noise/simd_level_list.h"
#include "textures/shape.h"
#include "textures/texel_format.h"

namespace swell::simd {

// The working rows and tiles of one packMap call, which it fills before it
// reads them. The caller owns them (the generator keeps one set), so that
// packing needs no stack beyond a few registers' worth.
struct PackScratch {
    // A frame's rows spread across by 2, 4 and 8; each spread passes through
    // the narrower ones on its way.
    alignas(32) std::int32_t rows1[kFrameSide * 32];
    alignas(32) std::int32_t rows2[kFrameSide * 64];
    alignas(32) std::int32_t rows3[kFrameSide * 128];
    // The octaves spread by 1 and 2, then those and the octave spread by 4.
    alignas(32) std::int32_t tile32[32 * 32];
    alignas(32) std::int32_t tile64[64 * 64];
};

struct Kernels {
    // out[j] = (w0 * b0[j] >> 15) + (w1 * b1[j] >> 15) + (w2 * b2[j] >> 15)
    // for the 256 cells of an octave frame.
    void (*blendFrame)(const std::int32_t* b0, const std::int32_t* b1, const std::int32_t* b2, std::int32_t w0,
                       std::int32_t w1, std::int32_t w2, std::int32_t* out);

    // Packs four 16 x 16 octave frames, spread by 8, 4, 2 and 1, into a
    // 128 x 128 map. With `texels`, also writes the map as level-0 texels
    // (row r at texels + r * pitch); with `level1`, also the 64 x 64 first
    // reduction of the map (row stride 64). `scratch` holds the work on the way.
    void (*packMap)(const std::int32_t* const frames[4], std::int32_t* map, unsigned char* texels,
                    std::ptrdiff_t pitch, std::int32_t* level1, PackScratch& scratch);

    // The texels and first reduction of an existing map, as packMap gives them.
    void (*encodeMap)(const std::int32_t* map, unsigned char* texels, std::ptrdiff_t pitch, std::int32_t* level1);

    // Writes side x side heights (row stride side) as texels; side is a
    // multiple of 16 for the vector tables, any side for the plain one.
    void (*encodeLevel)(const std::int32_t* heights, int side, unsigned char* texels, std::ptrdiff_t pitch);

    // dst (side x side) = the floored 2 x 2 means of src (2 side x 2 side),
    // both with row stride equal to their side; side is a multiple of 8 for
    // the vector tables, any side for the plain one.
    void (*reduceLevel)(const std::int32_t* src, int side, std::int32_t* dst);
};

// The tables this build holds.
#define SWELL_SIMD_TABLE(id, value, name, table, flag, held, check) SWELL_SIMD_IF(held, extern const Kernels table;, )
SWELL_SIMD_LEVELS(SWELL_SIMD_TABLE)
#undef SWELL_SIMD_TABLE

// What there is to know of one level: its name, whether this processor runs
// it, its kernel table (null where the build does not hold it) and the
// compile flag of its file.
struct LevelDescriptor {
    int level;  // the SimdLevel
    const char* name;
    bool (*processorRuns)();
    const Kernels* kernels;
    const char* buildFlag;
};

// Every level this build holds, in the order of SimdLevel (simd_dispatch.cpp).
extern const LevelDescriptor kLevelDescriptors[];
extern const int kLevelDescriptorCount;

}  // namespace swell::simd

namespace swell {

// The table of the level in use (simd_dispatch.cpp).
const simd::Kernels& activeKernels();

// Tests only: the table that the plain level runs from now on in place of
// kPlainKernels (null: kPlainKernels again). What is put here must give
// kPlainKernels' bits; the fuzz harness puts a memo of the plain packing here.
void setPlainKernelsForTesting(const simd::Kernels* kernels);

}  // namespace swell
