// The kernels of simd_kernels.h, written once over a vector type V. Each
// instruction-set file defines its V and includes this file; everything here
// has internal linkage, so every file keeps its own copy compiled for its own
// instruction set.
//
// V provides: Vec, kLanes, load/store (unaligned), broadcast, add, sub,
// shl<n>, sar<n> (arithmetic), rotateIn (v1 ... v(L-1), then a value), blend3 (the three weighted terms of a frame
// cell), storeInterleaved (a0 b0 a1 b1 ...), pairSums (a0 + a1, a2 + a3, ...,
// then the same of b) and storeTexels (2 kLanes texels, a then b).
//
// The packing works on the identities of a bilinear spread by step = 2^s of
// a 16 x 16 frame F, all in wrapping 32-bit arithmetic:
//   H_r(x) = (step - fx) F[r][x0] + fx F[r][x1]         (a row spread across)
//   S(x, y) = (step - fy) H_y0(x) + fy H_y1(x)           (sampleOctave before its shift)
//           = step H_y0(x) + fy (H_y1(x) - H_y0(x))
// H doubles in width by H'(2j) = 2 H(j), H'(2j + 1) = H(j) + H(j + 1), so a
// row is spread by 2^s in s doublings, and S walks down the rows of a cell by
// adding H_y1 - H_y0. The four octaves of a map repeat every 128, 64, 32 and
// 16 cells, so the octaves spread by 1 and 2 are summed on a 32 x 32 tile,
// the octave spread by 4 is added on a 64 x 64 tile, and only the octave
// spread by 8 is computed over the whole map. The order of the wrapping sums
// does not change them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "noise/simd_kernels.h"

namespace swell::simd {
namespace {

constexpr int kLevel1Side = kMapSide / 2;

template <class V>
struct Body {
    using Vec = typename V::Vec;
    static constexpr int L = V::kLanes;

    static void blendFrame(const std::int32_t* b0, const std::int32_t* b1, const std::int32_t* b2, std::int32_t w0,
                           std::int32_t w1, std::int32_t w2, std::int32_t* out) {
        const Vec k0 = V::broadcast(w0), k1 = V::broadcast(w1), k2 = V::broadcast(w2);
        for (int j = 0; j < kFrameCells; j += L)
            V::store(out + j, V::blend3(V::load(b0 + j), V::load(b1 + j), V::load(b2 + j), k0, k1, k2));
    }

    // out[2j] = 2 in[j] and out[2j + 1] = in[j] + in[j + 1] for j < n, where
    // in[n] stands for in[0]. The wrap is made in registers, so no load
    // reaches past the row or across stores still on their way to the cache.
    static void doubleRow(const std::int32_t* in, int n, std::int32_t* out) {
        for (int j = 0; j < n; j += L) {
            const Vec v = V::load(in + j);
            const Vec next = j + L < n ? V::load(in + j + 1) : V::rotateIn(v, in[0]);
            V::storeInterleaved(out + 2 * j, V::add(v, v), V::add(v, next));
        }
    }

    // Spreads the 16 rows of a frame across by 2^kShift: stages[s] receives
    // the rows spread by 2^(s + 1), each 32 << s wide and stored one after
    // another, so stages[kShift - 1] ends with H_r for every row r. Each
    // doubling runs over all 16 rows before the next one starts, so that no
    // row is read back while its stores are still on their way to the cache.
    template <int kShift>
    static void spreadRows(const std::int32_t* frame, std::int32_t* const (&stages)[3]) {
        static_assert(kShift >= 1 && kShift <= 3);
        for (int r = 0; r < kFrameSide; ++r) doubleRow(frame + r * kFrameSide, kFrameSide, stages[0] + r * 32);
        for (int s = 1; s < kShift; ++s) {
            const int n = kFrameSide << s;
            for (int r = 0; r < kFrameSide; ++r)
                doubleRow(stages[s - 1] + r * n, n, stages[s] + r * 2 * n);
        }
    }

    // out (kWidth x kWidth) = S >> 2 kShift from the spread rows, plus the
    // addend tile (kAddSide x kAddSide) repeated.
    template <int kShift, int kAddSide>
    static void spreadAdd(const std::int32_t* rows, const std::int32_t* addend, std::int32_t* out) {
        constexpr int kWidth = kFrameSide << kShift;
        constexpr int kStep = 1 << kShift;
        for (int cy = 0; cy < kFrameSide; ++cy) {
            const std::int32_t* h0 = rows + cy * kWidth;
            const std::int32_t* h1 = rows + ((cy + 1) & (kFrameSide - 1)) * kWidth;
            for (int x = 0; x < kWidth; x += L) {
                const Vec top = V::load(h0 + x);
                const Vec down = V::sub(V::load(h1 + x), top);
                Vec s = V::template shl<kShift>(top);
                for (int fy = 0; fy < kStep; ++fy) {
                    const int y = cy * kStep + fy;
                    const Vec tile = V::load(addend + (y & (kAddSide - 1)) * kAddSide + (x & (kAddSide - 1)));
                    V::store(out + y * kWidth + x, V::add(V::template sar<2 * kShift>(s), tile));
                    s = V::add(s, down);
                }
            }
        }
    }

    // Texels of two map rows (y, y + 1) at columns x .. x + 2L - 1, and their
    // first reduction into level-1 row y / 2.
    static void emitRowPair(unsigned char* texels, std::ptrdiff_t pitch, std::int32_t* level1, int y, int x, Vec pa,
                            Vec pb, Vec qa, Vec qb) {
        if (texels != nullptr) {
            V::storeTexels(texels + static_cast<std::ptrdiff_t>(y) * pitch + 2 * x, pa, pb);
            V::storeTexels(texels + static_cast<std::ptrdiff_t>(y + 1) * pitch + 2 * x, qa, qb);
        }
        if (level1 != nullptr) {
            const Vec sums = V::pairSums(V::add(pa, qa), V::add(pb, qb));
            V::store(level1 + (y / 2) * kLevel1Side + x / 2, V::template sar<2>(sums));
        }
    }

    static void packMap(const std::int32_t* const frames[4], std::int32_t* map, unsigned char* texels,
                        std::ptrdiff_t pitch, std::int32_t* level1, PackScratch& scratch) {
        std::int32_t* const stages[3] = {scratch.rows1, scratch.rows2, scratch.rows3};

        // Octaves 2 and 3 of the group (spread by 2 and copied) on a 32 x 32
        // tile, octave 1 (spread by 4) added on a 64 x 64 tile. A spread
        // passes through the rows of the narrower ones, which are free again
        // once their tile is summed.
        spreadRows<1>(frames[2], stages);
        spreadAdd<1, kFrameSide>(scratch.rows1, frames[3], scratch.tile32);
        spreadRows<2>(frames[1], stages);
        spreadAdd<2, 32>(scratch.rows2, scratch.tile32, scratch.tile64);

        // Octave 0 (spread by 8) over the whole map, two rows at a time.
        spreadRows<3>(frames[0], stages);
        const std::int32_t* rows3 = scratch.rows3;
        const std::int32_t* tile64 = scratch.tile64;
        for (int cy = 0; cy < kFrameSide; ++cy) {
            const std::int32_t* h0 = rows3 + cy * kMapSide;
            const std::int32_t* h1 = rows3 + ((cy + 1) & (kFrameSide - 1)) * kMapSide;
            for (int x = 0; x < kMapSide; x += 2 * L) {
                const Vec topA = V::load(h0 + x), topB = V::load(h0 + x + L);
                const Vec downA = V::sub(V::load(h1 + x), topA), downB = V::sub(V::load(h1 + x + L), topB);
                Vec sa = V::template shl<3>(topA), sb = V::template shl<3>(topB);
                for (int fy = 0; fy < 8; fy += 2) {
                    const int y = cy * 8 + fy;
                    const std::int32_t* t0 = tile64 + (y & 63) * 64 + (x & 63);
                    const std::int32_t* t1 = t0 + 64;  // y is even, so y + 1 stays in the tile
#if defined(SWELL_FUZZ_PLANTED_FAULT)
                    // A fault planted for the fuzz harness's own measurement
                    // (scripts/fuzz-planted.sh), never in a shipped build: with
                    // eight lanes and an odd pitch of 357 to 455 bytes, one
                    // cell of the map (and so its texel and reductions) is one
                    // too high. Only the comparison with the plain path sees it.
                    Vec pa = V::add(V::template sar<6>(sa), V::load(t0));
                    if constexpr (L == 8)
                        if (texels != nullptr && (pitch & 1) != 0 && pitch >= 357 && pitch <= 455 && y == 40 && x == 0)
                            pa = V::add(pa, V::rotateIn(V::broadcast(0), 1));
#else
                    const Vec pa = V::add(V::template sar<6>(sa), V::load(t0));
#endif
                    const Vec pb = V::add(V::template sar<6>(sb), V::load(t0 + L));
                    sa = V::add(sa, downA);
                    sb = V::add(sb, downB);
                    const Vec qa = V::add(V::template sar<6>(sa), V::load(t1));
                    const Vec qb = V::add(V::template sar<6>(sb), V::load(t1 + L));
                    sa = V::add(sa, downA);
                    sb = V::add(sb, downB);
                    std::int32_t* m = map + y * kMapSide + x;
                    V::store(m, pa);
                    V::store(m + L, pb);
                    V::store(m + kMapSide, qa);
                    V::store(m + kMapSide + L, qb);
                    emitRowPair(texels, pitch, level1, y, x, pa, pb, qa, qb);
                }
            }
        }
    }

    static void encodeMap(const std::int32_t* map, unsigned char* texels, std::ptrdiff_t pitch,
                          std::int32_t* level1) {
        for (int y = 0; y < kMapSide; y += 2) {
            const std::int32_t* upper = map + y * kMapSide;
            const std::int32_t* lower = upper + kMapSide;
            for (int x = 0; x < kMapSide; x += 2 * L)
                emitRowPair(texels, pitch, level1, y, x, V::load(upper + x), V::load(upper + x + L),
                            V::load(lower + x), V::load(lower + x + L));
        }
    }

    static void encodeLevel(const std::int32_t* heights, int side, unsigned char* texels, std::ptrdiff_t pitch) {
        for (int r = 0; r < side; ++r) {
            const std::int32_t* row = heights + r * side;
            unsigned char* out = texels + static_cast<std::ptrdiff_t>(r) * pitch;
            for (int k = 0; k < side; k += 2 * L) V::storeTexels(out + 2 * k, V::load(row + k), V::load(row + k + L));
        }
    }

    static void reduceLevel(const std::int32_t* src, int side, std::int32_t* dst) {
        const int stride = 2 * side;
        for (int r = 0; r < side; ++r) {
            const std::int32_t* upper = src + 2 * r * stride;
            const std::int32_t* lower = upper + stride;
            for (int k = 0; k < side; k += L) {
                const Vec a = V::add(V::load(upper + 2 * k), V::load(lower + 2 * k));
                const Vec b = V::add(V::load(upper + 2 * k + L), V::load(lower + 2 * k + L));
                V::store(dst + r * side + k, V::template sar<2>(V::pairSums(a, b)));
            }
        }
    }
};

template <class V>
constexpr Kernels kernelsOf() {
    return {&Body<V>::blendFrame, &Body<V>::packMap, &Body<V>::encodeMap, &Body<V>::encodeLevel,
            &Body<V>::reduceLevel};
}

}  // namespace
}  // namespace swell::simd
