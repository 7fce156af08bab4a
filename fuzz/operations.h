// Reads a byte string as a sequence of calls into the plug-in and checks,
// after every call, that nothing it owns has gone astray.
//
// Every byte string is a valid program: the first byte of an operation picks
// it (modulo the number of operations), the bytes after it are its arguments,
// and a string that ends early reads as zeros. Operations reach every entry
// point in any order (the binding with a null, a resolver-less, a knowing and
// an unknowing engine block), the parameter table, the height query and the
// separate steps of the live generator, the clock (jumps and wraps), and the
// faults of the memory device, switched on and off at any time. The host may
// also turn hostile: the engine replaces its device, the calls come with the
// host's floating-point words set against the plug-in, or the heap refuses
// every request.
//
// The checks hold for every sequence: textures alive on the device are exactly
// the generator's non-null slots, a bitmap receives a live texture or null and
// nothing else of it changes, the query's map cursor stays on the four maps,
// describe() stays inside its buffer, updates between reset_noise and
// recreate_noise touch nothing, and after a clean fill every written level holds
// the packed map and its floored 2 x 2 reductions. A device the script has
// replaced gets nothing but the release of what is still alive on it (and is
// destroyed once it holds nothing and the script has fetched another, so that
// AddressSanitizer sees any later call); a call made with hostile floating-point words gives them back
// exactly; a Noiseinit the heap refuses leaves the module uninitialised, and
// an update asks the heap for nothing. At the end of a run no device may have
// seen misuse and the module returns to its load state.
//
// Operations may also switch the instruction-set level of the per-cell work.
// Every input is then run a second time on the plain path alone, and the two
// runs must leave the same octave frames, packed maps, amplitudes, clock state
// and texels: the vector paths must give the plain path's bits in every state
// the fuzzer reaches, faults included. An input that turned the floating-point
// environment hostile runs once more in the ordinary one, with the same result.
//
// The heavy loops of the checks (the fill check, the state fingerprint) are
// built without coverage tracing, and the plain re-run packs maps through a
// memo of the plain kernel's maps (PlainMemo), keyed by the four frames a map
// is packed from; the plain kernels write every texel of that run at the
// device's pitch themselves. In their place the run reports explicit features to the
// fuzzer (features::g_counters): the row padding of every texture made and
// written, the level counts the device reported and made, the locks per level
// granted and refused, and the textures alive. The earlier harness, which
// had none of this, stays buildable with SWELL_FUZZ_LEGACY_HARNESS (for
// scripts/fuzz.sh --compare).
//
// Shared by the libFuzzer target and by the replay test of the committed inputs,
// so it builds with clang, g++ and mingw alike.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "noise/noise_generator.h"
#include "noise/random_source.h"
#include "noise/simd_kernels.h"
#include "noise/simd_level.h"
#include "textures/direct3d_texture.h"
#include "params/parameter_table.h"
#include "platform/clock.h"
#include "platform/d3d9_api.h"
#include "platform/fp_environment.h"
#include "support/memory_device.h"
#include "plugin/module_state.h"
#include "support/hostile_environment.h"
#include "support/plugin_seams.h"
#include "swell.h"

#if defined(__SANITIZE_ADDRESS__)
#define SWELL_FUZZ_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWELL_FUZZ_COUNTS_ALLOCATIONS 1
#endif
#endif
#if SWELL_FUZZ_COUNTS_ALLOCATIONS
#include <sanitizer/allocator_interface.h>
#endif

// Functions whose loops carry no signal worth tracing: not inlined into a
// traced caller, and not instrumented for coverage.
#if !SWELL_FUZZ_LEGACY_HARNESS && defined(__clang__) && __clang_major__ >= 13
#define SWELL_FUZZ_UNTRACED __attribute__((noinline, no_sanitize("coverage")))
#else
#define SWELL_FUZZ_UNTRACED
#endif

namespace swell::fuzz {

// An input runs at most this many frames, so that long inputs stay quick.
constexpr int kMaxUpdatesPerRun = 64;

// The plug-in's textures: 128 x 128 with the full chain of 8 levels.
constexpr int kTextureLevels = 8;

// ---------------------------------------------------------------------------
// Arguments

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return position_ >= size_; }

    std::uint8_t byte() { return done() ? std::uint8_t{0} : data_[position_++]; }

    std::uint32_t bits32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return value;
    }

    // A byte below 0x80 picks one of the values where arithmetic turns;
    // otherwise the next four bytes are the integer's bits.
    std::int32_t integer() {
        static constexpr std::int32_t kEdges[] = {
            0, 1, -1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 20, 31, 32, 33, 64, 100, 127, 128, 255, 256,
            4095, 4096, 65535, 65536, 524288, -524288, 0x7FFF, 0x8000, -0x8000, 0x40000000, -0x40000000,
            std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::min() + 1,
            -2, -3, -4, -16, -17, -32, -33, -100, -4096};
        const std::uint8_t pick = byte();
        if (pick < 0x80) return kEdges[pick % std::size(kEdges)];
        return static_cast<std::int32_t>(bits32());
    }

    // Likewise for floats: NaNs, infinities, the ends of the range, values
    // near the falloff's troubles at -1, or any bit pattern.
    float real() {
        static constexpr std::uint32_t kEdges[] = {
            0x00000000u, 0x80000000u,  // +0, -0
            0x3F800000u, 0xBF800000u,  // 1, -1
            0x3F000000u, 0xBF000000u,  // 0.5, -0.5
            0x40000000u, 0x3F666666u,  // 2, 0.9
            0x3EC28F5Cu, 0x3A83126Fu,  // 0.38, 0.001
            0x3F7FFFFFu, 0xBF7FFFFFu,  // just below 1, just above -1
            0x3F800001u, 0xBF800001u,  // just above 1, just below -1
            0x00000001u, 0x80000001u,  // smallest subnormals
            0x00800000u, 0x7F7FFFFFu,  // smallest normal, largest finite
            0xFF7FFFFFu, 0x7F800000u,  // most negative finite, +inf
            0xFF800000u, 0x7FC00000u,  // -inf, quiet NaN
            0xFFC00000u, 0x7F800001u,  // negative NaN, signalling NaN
            0x4F000000u, 0xCF000000u,  // 2^31, -2^31
            0x45800000u, 0x447A0000u,  // 4096, 1000
            0x501502F9u, 0xD01502F9u,  // 1e10, -1e10
            0x60AD78ECu, 0x7149F2CAu,  // 1e20, 1e30
            0x42C80000u, 0x3F000001u,  // 100, just above 0.5
        };
        const std::uint8_t pick = byte();
        const std::uint32_t bits = pick < 0x80 ? kEdges[pick % std::size(kEdges)] : bits32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// ---------------------------------------------------------------------------
// The fake engine: its clock, its resolver and its draw_begin

namespace engine {

inline std::uint32_t g_nowMs = 0;
inline void* g_drawBeginResult = nullptr;

inline std::uint32_t readClock() { return g_nowMs; }

inline void* drawBegin() { return g_drawBeginResult; }

inline void* SWELL_CALL resolveKnowing(const char* name) {
    return std::strcmp(name, "draw_begin") == 0 ? reinterpret_cast<void*>(&drawBegin) : nullptr;
}

inline void* SWELL_CALL resolveUnknowing(const char*) { return nullptr; }

}  // namespace engine

// Requests to the heap, counted while `g_counting` is set, where
// AddressSanitizer's allocator can report them (elsewhere nothing is counted).
namespace heap {

inline bool g_counting = false;
inline long g_requests = 0;

inline void onMalloc(const volatile void*, std::size_t) {
    if (g_counting) ++g_requests;
}
inline void onFree(const volatile void*) {}

inline bool countable() {
#if SWELL_FUZZ_COUNTS_ALLOCATIONS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return installed;
#else
    return false;
#endif
}

}  // namespace heap

// ---------------------------------------------------------------------------
// Features for the fuzzer
//
// The libFuzzer target points g_counters at counters the fuzzer reads after
// every input (its extra-counters section) and clears before the next; each
// counter is a feature, and the fuzzer tells its counts apart in the buckets
// 1, 2, 3, 4-7, 8-15, 16-31, 32-127 and 128 up. Null elsewhere.
namespace features {

inline std::uint8_t* g_counters = nullptr;

// The regions of the counters.
constexpr std::size_t kPaddingMade = 0;  // 256: a texture made with row padding p (-4 to 251)
// A level unlocked after a granted lock, by its texture's padding: level 0 by
// the instruction-set level in use (one 256 per level of the list), levels 1
// to 7 by level (7 x 256).
constexpr std::size_t kSimdSlots = static_cast<std::size_t>(kSimdLevelCount);
constexpr std::size_t kPaddingWritten = 256;
constexpr std::size_t kReported = kPaddingWritten + (kSimdSlots + 7) * 256;  // 16: GetLevelCount while the device reports this class
constexpr std::size_t kLevelsMade = kReported + 16;   // 16: a texture made with this many levels (15: more)
constexpr std::size_t kLocks = kLevelsMade + 16;      // 10 x 2: LockRect of level m (9: beyond), granted or refused
constexpr std::size_t kUnlocks = kLocks + 20;         // 10: UnlockRect of level m
constexpr std::size_t kCreations = kUnlocks + 10;     // 3: creations made, refused by the fault, refused as invalid
constexpr std::size_t kReleases = kCreations + 3;     // 1
constexpr std::size_t kAlive = kReleases + 1;         // 10: the most textures alive at once in the run (9: more)
constexpr std::size_t kDevices = kAlive + 10;         // 8: the most devices the engine had at once
constexpr std::size_t kCount = kDevices + 8;

// The counter of a granted lock and unlock of `level` (0 to 7) of a texture
// whose padding has index `padding`, with the instruction-set level `simd`.
inline std::size_t written(unsigned level, int simd, std::size_t padding) {
    return kPaddingWritten + 256 * (level == 0 ? static_cast<std::size_t>(simd) : kSimdSlots - 1 + level) + padding;
}

inline void note(std::size_t region, std::size_t index) {
    std::uint8_t& c = g_counters[region + index];
    if (c != 0xFF) ++c;  // saturating, so that a count never wraps back to nothing
}

inline std::size_t clamped(long value, long lowest, long slots) {
    const long i = value - lowest;
    return static_cast<std::size_t>(i < 0 ? 0 : i >= slots ? slots - 1 : i);
}

// -1 (the real count), 0 to 12 as such, 13: above, 14: other negatives.
inline std::size_t reportedClass(int reported) {
    if (reported >= -1 && reported <= 12) return static_cast<std::size_t>(reported + 1);
    return reported > 12 ? 14 : 15;
}

}  // namespace features

// ---------------------------------------------------------------------------
// Memos of the plain path's kernels and of the base frames
//
// The plain re-run of an input meets the same kernel inputs as earlier inputs
// did (they share prefixes, and every run starts from the load state). What
// packMap computes of the map and its first reduction depends on its four
// frames alone, and what reduceLevel computes on the heights it reduces: the
// memo keeps those results for the inputs it has seen, compared in full, and
// an input it has not seen goes through the plain kernel into the memo first.
//
// Texels are never taken from the memo. Every texel the plain path writes is
// written by the plain kernels themselves, into the device's level at the
// device's pitch: packMap's on a first sight, encodeMap's on the map for an
// input seen before, and encodeLevel (a few thousand cells at most) is
// always the plain kernel's. So the code the plain wasm module and the DLL on
// a processor without SSE2 run writes every level the fuzzer reaches, at
// every pitch it tries. blendFrame, a few hundred cells, stays the plain
// kernel's own too.
//
// Its memory is taken once, when it is first installed, so that an input that
// misses allocates nothing (libFuzzer runs an input again to look for a leak when it
// allocated more than it freed).
class PlainMemo {
public:
    // The table, with the memo's memory taken on the first call (outside any
    // update whose requests to the heap are counted).
    static const simd::Kernels* kernels() {
        static const simd::Kernels table = {simd::kPlainKernels.blendFrame, &packMap, simd::kPlainKernels.encodeMap,
                                            simd::kPlainKernels.encodeLevel, &reduceLevel};
        packs();
        levels();
        return &table;
    }

private:
    static constexpr std::size_t kMapBytes = sizeof(std::int32_t) * kMapCells;
    static constexpr std::size_t kLevel1Bytes = kMapBytes / 4;

    // Slots of fixed size, each tagged with the kernel and side it holds.
    struct Pool {
        std::size_t count, inBytes, outBytes;
        std::unique_ptr<unsigned char[]> bytes;
        std::unique_ptr<std::uint32_t[]> tags;  // 0: empty

        Pool(std::size_t slots, std::size_t in, std::size_t out)
            : count(slots), inBytes(in), outBytes(out), bytes(new unsigned char[slots * (in + out)]),
              tags(new std::uint32_t[slots]()) {}
        unsigned char* in(std::size_t slot) { return bytes.get() + slot * (inBytes + outBytes); }
        unsigned char* out(std::size_t slot) { return in(slot) + inBytes; }
    };

    static Pool& packs() {
        static Pool pool(1024, kOctavesPerMap * sizeof(std::int32_t) * kFrameCells, kMapBytes + kLevel1Bytes);
        return pool;
    }
    // Reductions of level 1 (64 x 64) and below.
    static Pool& levels() {
        static Pool pool(2048, kLevel1Bytes, kLevel1Bytes / 4);
        return pool;
    }

    // Picks the slot only (the input is then compared in full): every fourth
    // word is enough.
    SWELL_FUZZ_UNTRACED static std::uint64_t hashOf(std::uint64_t h, const void* bytes, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i + sizeof(std::uint64_t) <= n; i += 4 * sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            h = (h ^ word) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        return h;
    }

    // The output for this input (`parts`, each `partBytes` long, inBytes in
    // all), made by `compute` into the slot when the input is new to it;
    // `computed` tells which.
    template <typename Compute>
    SWELL_FUZZ_UNTRACED static const unsigned char* find(Pool& pool, std::uint32_t tag, const void* const* parts,
                                                         std::size_t partBytes, int partCount, bool& computed,
                                                         Compute&& compute) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ tag;
        for (int i = 0; i < partCount; ++i) h = hashOf(h, parts[i], partBytes);
        const std::size_t slot = static_cast<std::size_t>(h % pool.count);
        unsigned char* in = pool.in(slot);
        bool seen = pool.tags[slot] == tag;
        for (int i = 0; i < partCount && seen; ++i) seen = std::memcmp(in + i * partBytes, parts[i], partBytes) == 0;
        computed = !seen;
        if (!seen) {
            for (int i = 0; i < partCount; ++i) std::memcpy(in + i * partBytes, parts[i], partBytes);
            compute(pool.out(slot));
            pool.tags[slot] = tag;
        }
        return pool.out(slot);
    }

    static std::uint32_t tagOf(int kernel, int side) { return static_cast<std::uint32_t>(kernel << 16 | (side + 1)); }

    SWELL_FUZZ_UNTRACED static void packMap(const std::int32_t* const frames[4], std::int32_t* map,
                                            unsigned char* texels, std::ptrdiff_t pitch, std::int32_t* level1,
                                            simd::PackScratch& scratch) {
        const void* parts[kOctavesPerMap] = {frames[0], frames[1], frames[2], frames[3]};
        bool computed = false;
        // A first sight packs with the caller's texels and pitch.
        const unsigned char* out =
            find(packs(), tagOf(1, kMapSide), parts, sizeof(std::int32_t) * kFrameCells, kOctavesPerMap, computed,
                 [&](unsigned char* made) {
                     simd::kPlainKernels.packMap(frames, reinterpret_cast<std::int32_t*>(made), texels, pitch,
                                                 reinterpret_cast<std::int32_t*>(made + kMapBytes), scratch);
                 });
        std::memcpy(map, out, kMapBytes);
        if (level1 != nullptr) std::memcpy(level1, out + kMapBytes, kLevel1Bytes);
        // A map seen before: the plain kernel encodes it where the caller asks.
        if (!computed && texels != nullptr) simd::kPlainKernels.encodeMap(map, texels, pitch, nullptr);
    }

    SWELL_FUZZ_UNTRACED static void reduceLevel(const std::int32_t* src, int side, std::int32_t* dst) {
        const std::size_t cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
        if (sizeof(std::int32_t) * 4 * cells > levels().inBytes) {
            simd::kPlainKernels.reduceLevel(src, side, dst);
            return;
        }
        const void* parts[1] = {src};
        bool computed = false;
        const unsigned char* out = find(levels(), tagOf(4, side), parts, sizeof(std::int32_t) * 4 * cells, 1, computed,
                                        [&](unsigned char* made) {
                                            simd::kPlainKernels.reduceLevel(src, side,
                                                                            reinterpret_cast<std::int32_t*>(made));
                                        });
        std::memcpy(dst, out, sizeof(std::int32_t) * cells);
    }
};

// The base frames depend on the random source's state when the generator is
// made and on the floating-point words they are computed under (which the
// entry points set; a slip there gives another key, so the memo never hides
// it). Every run starts from the load state, so a few entries serve nearly
// every Noiseinit.
class BaseFrameMemo {
public:
    static void build(NoiseGenerator& g) {
        const Key key = keyNow();
        std::vector<std::unique_ptr<Entry>>& entries = memo();
        for (const auto& e : entries)
            if (e->key == key) {
                std::memcpy(g.baseFrames, e->frames, sizeof e->frames);
                setRandomState(e->stateAfter);
                return;
            }
        g.buildBaseFrames();
        auto entry = std::make_unique<Entry>();
        entry->key = key;
        std::memcpy(entry->frames, g.baseFrames, sizeof entry->frames);
        entry->stateAfter = randomState();
        if (entries.size() < kEntries) {
            entries.push_back(std::move(entry));
        } else {
            entries[next() % kEntries] = std::move(entry);
        }
    }

private:
    static constexpr std::size_t kEntries = 8;  // at 256 KB each

    struct Key {
        std::uint32_t state = 0;
        std::uint32_t mxcsrControl = 0;  // without the exception flags
        std::uint16_t x87Control = 0;
        bool operator==(const Key&) const = default;
    };

    struct Entry {
        Key key;
        std::uint32_t stateAfter = 0;
        std::int32_t frames[kBaseFrameCount][kFrameSide][kFrameSide];
    };

    static Key keyNow() {
        Key key;
        key.state = randomState();
#if defined(__i386__) || defined(__x86_64__)
        key.mxcsrControl = readMxcsr() & ~0x3Fu;
        key.x87Control = readX87Control();
#endif
        return key;
    }

    static std::vector<std::unique_ptr<Entry>>& memo() {
        static std::vector<std::unique_ptr<Entry>> entries;
        return entries;
    }

    static std::size_t next() {
        static std::size_t count = 0;
        return count++;
    }
};

// ---------------------------------------------------------------------------
// One run

enum class Op : std::uint8_t {
    Bind,
    DrawBeginResult,
    DeviceInit,
    Init,
    Update,
    HandOver,
    HandOverUnder,
    Reset,
    Recreate,
    Clock,
    Select,
    SetValue,
    Edit,
    HeightAt,
    HeightAtFixed,
    RefuseCreate,
    RefuseLock,
    ReportedLevels,
    PitchPadding,
    FailAllocation,
    Grid,
    UpdateBurst,
    VectorLevel,
    GeneratorStep,
    ReplaceDevice,
    HostileFp,
    RefuseHeap,
    Count
};

// What a run leaves behind: the broken promises, and a fingerprint of the
// generator's state and of every texel the device holds.
struct Outcome {
    std::vector<std::string> problems;
    std::uint64_t state = 0;
    bool hostileEnvironment = false;  // some entry point ran with hostile words
};

class Run {
public:
    // plainOnly: the run stays on the plain path and ignores VectorLevel.
    // ordinaryEnvironment: HostileFp changes nothing.
    Run(const std::uint8_t* data, std::size_t size, bool plainOnly = false, bool ordinaryEnvironment = false)
        : in_(data, size), plainOnly_(plainOnly), ordinaryEnvironment_(ordinaryEnvironment),
          previousLevel_(simdLevel()) {
        test::resetModuleState();
        if (plainOnly_) setSimdLevel(SimdLevel::Plain);
#if !SWELL_FUZZ_LEGACY_HARNESS
        setBaseFrameBuilderForTesting(&BaseFrameMemo::build);
        setPlainKernelsForTesting(PlainMemo::kernels());
        signals_ = !plainOnly_ && !ordinaryEnvironment_ && features::g_counters != nullptr;
#endif
        devices_.push_back(std::make_unique<MemoryDevice>());
        device_ = devices_.back().get();
        previousClock_ = setClockSource(&engine::readClock);
        engine::g_nowMs = 0;
        engine::g_drawBeginResult = device_->device();
        // Each record ends exactly where the plug-in's word in it ends, so that a
        // step past it meets AddressSanitizer's red zone; the odd variants start
        // one byte into their storage.
        engineBlock_.assign(SWELL_RESOLVER_OFFSET + sizeof(void*), kEngineFill);
        oddEngineBlock_.assign(1 + SWELL_RESOLVER_OFFSET + sizeof(void*), kEngineFill);
        for (std::size_t k = 0; k < std::size(bitmaps_); ++k)
            bitmaps_[k].assign(bitmapOffset(k) + SWELL_BITMAP_TEXTURE_OFFSET + sizeof(void*), kBitmapFill);
    }

    ~Run() {
        setBaseFrameBuilderForTesting(nullptr);
        setPlainKernelsForTesting(nullptr);
        test::failAllocationAfter(-1);
        setClockSource(previousClock_);
        setSimdLevel(previousLevel_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Runs every operation, then returns the module to its load state. The
    // result lists every broken promise; empty means the run was sound.
    Outcome execute() {
        while (!in_.done()) {
            const auto op = static_cast<Op>(in_.byte() % static_cast<std::uint8_t>(Op::Count));
            perform(op);
            checkOwnership(op);
        }
        checkFill();
        noteCounts();
        for (const auto& d : devices_)
            for (const std::string& v : d->violations()) problem("device: " + v);
        Outcome outcome;
        outcome.state = fingerprintState();
        outcome.hostileEnvironment = usedHostile_;
        test::resetModuleState();
        checkReplacedDevices();
        if (liveTextures() != 0) problem("textures alive after the module was reset");
        for (const auto& d : devices_)
            for (const std::string& v : d->violations()) problem("device after reset: " + v);
        outcome.problems = problems_;
        return outcome;
    }

    // The engine's device at the start of the run.
    MemoryDevice& device() { return *devices_.front(); }

private:
    static constexpr unsigned char kEngineFill = 0xEE;
    static constexpr unsigned char kBitmapFill = 0xB7;

    static std::size_t bitmapOffset(std::size_t k) { return k == 2 ? 1 : 0; }

    void problem(const std::string& what) {
        if (problems_.size() < 16) problems_.push_back(what);
    }

    void perform(Op op) {
        switch (op) {
        case Op::Bind: bind(in_.byte() % 5); break;
        case Op::DrawBeginResult: engine::g_drawBeginResult = in_.byte() % 2 == 0 ? device_->device() : nullptr; break;
        case Op::DeviceInit: deviceInit(); break;
        case Op::Init: init(); break;
        case Op::Update: update(); break;
        case Op::HandOver: handOver(0); break;
        case Op::HandOverUnder: handOver(1); break;
        case Op::Reset: reset(); break;
        case Op::Recreate: recreate(); break;
        case Op::Clock: clock(); break;
        case Op::Select: {
            const int index = in_.byte() % PARAM_COUNT;
            if (g_parameters) g_parameters->select(index);
            break;
        }
        case Op::SetValue: setValue(); break;
        case Op::Edit: edit(); break;
        case Op::HeightAt: {
            const float x = in_.real(), z = in_.real();
            if (g_generator) {
                const float height = g_generator->heightAt(x, z);
                checkCursor();
                checkNormal(g_generator->normalAt(x, z), height);
            }
            break;
        }
        case Op::HeightAtFixed: {
            const std::int32_t u = in_.integer(), v = in_.integer();
            if (g_generator) {
                g_generator->heightAtFixed(u, v);
                checkCursor();
            }
            break;
        }
        case Op::RefuseCreate: refuseCreate(); break;
        case Op::RefuseLock: refuseLock(); break;
        case Op::ReportedLevels: device_->reportedLevels = in_.integer(); break;
        case Op::PitchPadding:
            // -4 gives pitches below a row on the small levels; any odd padding
            // misaligns every row after the first.
            device_->pitchPadding = static_cast<int>(in_.byte()) - 4;
            break;
        case Op::FailAllocation:
            // The same seam as RefuseHeap, set anew.
            test::failAllocationAfter(static_cast<int>(in_.byte() % 3) - 1);
            refusingHeap_ = false;
            break;
        case Op::Grid: grid(); break;
        case Op::UpdateBurst: {
            const int frames = in_.byte() % 32 + 1;
            for (int i = 0; i < frames; ++i) {
                engine::g_nowMs += 16u + static_cast<std::uint32_t>(i & 1);
                update();
            }
            break;
        }
        case Op::VectorLevel: {
            const auto level = static_cast<SimdLevel>(in_.byte() % 4);
            if (!plainOnly_) setSimdLevel(level);  // a level the processor lacks changes nothing
            break;
        }
        case Op::GeneratorStep: generatorStep(); break;
        case Op::ReplaceDevice: replaceDevice(); break;
        // (Where there are no floating-point words to set, as in WebAssembly,
        // the byte is read and the calls stay ordinary.)
        case Op::HostileFp: hostile_ = in_.byte() % 2 == 1 && !ordinaryEnvironment_ && test::kHostFpWords; break;
        case Op::RefuseHeap:
            refusingHeap_ = in_.byte() % 2 == 1;
            test::failAllocationAfter(refusingHeap_ ? 0 : -1);
            break;
        case Op::Count: break;
        }
    }

    // 0: a null block; 1: no resolver; 2: a resolver that knows draw_begin;
    // 3: one that knows nothing; 4: a knowing one in a block at an odd address.
    void bind(int kind) {
        void* block = nullptr;
        if (kind > 0) {
            SwellResolver resolver = nullptr;
            if (kind == 2 || kind == 4) resolver = &engine::resolveKnowing;
            if (kind == 3) resolver = &engine::resolveUnknowing;
            std::vector<unsigned char>& storage = kind == 4 ? oddEngineBlock_ : engineBlock_;
            unsigned char* base = storage.data() + (kind == 4 ? 1 : 0);
            std::memcpy(base + SWELL_RESOLVER_OFFSET, &resolver, sizeof resolver);
            block = base;
        }
        std::int32_t bound = 0;
        entry([&] { bound = A6_DLLAPI(block); });
        if (bound != SWELL_BINDING_RESULT) problem("A6_DLLAPI did not return 630");
    }

    void init() {
        const std::int32_t size = in_.integer(), ignored = in_.integer(), octaves = in_.integer();
        const float falloff = in_.real(), speed = in_.real(), multiplier = in_.real();
        const bool created = g_generator == nullptr;
        const std::size_t calls = deviceCalls();
        entry([&] { Noiseinit(size, ignored, octaves, falloff, speed, multiplier); });
        if (created && g_generator) freshTextures();
        if (created && refusingHeap_ && (g_generator || g_parameters || deviceCalls() != calls))
            problem("a Noiseinit the heap refused did not leave the module uninitialised");
        if (!g_parameters) return;
        const ParameterTable& t = *g_parameters;
        if (t.entries[PARAM_OCTAVES].value.i != octaves) problem("Noiseinit did not store the octave count");
        if (!sameFloat(t.entries[PARAM_FALLOFF].value.f, falloff) ||
            !sameFloat(t.entries[PARAM_ANIM_SPEED].value.f, speed) ||
            !sameFloat(t.entries[PARAM_ANIM_MULTI].value.f, multiplier))
            problem("Noiseinit did not store its float arguments unchanged");
        if (t.selected != PARAM_STRENGTH) problem("Noiseinit did not select entry 0");
    }

    void update() {
        if (updatesLeft_ == 0) return;
        --updatesLeft_;
        if (g_generator && g_texturesReady != 1) {
            // Released: the update must touch neither the device nor the animation.
            const std::size_t calls = deviceCalls();
            const std::uint32_t lastTick = g_generator->lastTickMs;
            const double elapsed = g_generator->elapsedTime;
            entry([] { NoiseUpdate(); });
            if (deviceCalls() != calls || g_generator->lastTickMs != lastTick ||
                !sameDouble(g_generator->elapsedTime, elapsed))
                problem("NoiseUpdate acted between reset_noise and recreate_noise");
            return;
        }
        countedUpdate();
        if (!g_generator) return;
        const std::int32_t requested = g_parameters->entries[PARAM_OCTAVES].value.i;
        if (g_generator->octaveCount != (requested >= kMaxOctaves ? kMaxOctaves : requested))
            problem("octaveCount is not the clamped octave parameter");
        if (g_generator->lastTickMs != engine::g_nowMs) problem("the update did not take the clock reading");
        // Whatever the speed, the animation state keeps a fraction to blend.
        if (!(std::fabs(g_smoothedStep) < 0x1p52) || !(std::fabs(g_generator->elapsedTime) < 0x1p52))
            problem("a non-finite or beyond-precision value stayed in the animation state");
        // The fill can be checked only when every lock was granted.
        noteFill();
    }

    // Bitmap 0 or 1, null (2), or bitmap 2, which starts at an odd address (3).
    // The generator's own steps, which update() runs fused: the animation
    // alone, the fill alone, or the packing that the vector paths defer.
    void generatorStep() {
        const std::uint8_t how = in_.byte() % 3;
        if (!g_generator) return;
        if (how == 2) {
            g_generator->refreshPackedMaps();
            return;
        }
        if (updatesLeft_ == 0) return;
        --updatesLeft_;
        if (how == 0 || g_generator->device != g_device) {
            // Like NoiseUpdate, never fill the textures of a replaced device.
            g_generator->animateOctaves(readClockMs());
            filled_ = false;  // the maps moved on, the textures did not
        } else {
            g_generator->uploadTextures(Direct3DSinkPair(g_generator->textures).sinks);
            noteFill();
        }
    }

    void handOver(int which) {
        std::uint8_t pick = in_.byte() % 4;
        if (pick == 2) {
            entry([which] { which == 0 ? BmapToNoise(nullptr) : BmapToNoiseUnder(nullptr); });
            return;
        }
        if (pick == 3) pick = 2;
        unsigned char* bitmap = bitmaps_[pick].data() + bitmapOffset(pick);
        void* before;
        std::memcpy(&before, bitmap + SWELL_BITMAP_TEXTURE_OFFSET, sizeof before);
        entry([which, bitmap] { which == 0 ? BmapToNoise(bitmap) : BmapToNoiseUnder(bitmap); });
        void* word;
        std::memcpy(&word, bitmap + SWELL_BITMAP_TEXTURE_OFFSET, sizeof word);
        for (std::size_t i = 0; i < SWELL_BITMAP_TEXTURE_OFFSET; ++i)
            if (bitmap[i] != kBitmapFill) {
                problem("a hand-over wrote outside the bitmap's texture word");
                break;
            }
        if (!g_generator) {
            if (word != before) problem("a hand-over before Noiseinit changed the bitmap");
            return;
        }
        // Null while the generator's textures belong to a replaced device.
        IDirect3DTexture9* expected = g_generator->device == g_device ? g_generator->textures[which] : nullptr;
        if (word != static_cast<void*>(expected)) problem("the bitmap did not receive the generator's texture");
        if (word != nullptr && !isAlive(static_cast<IDirect3DTexture9*>(word)))
            problem("a bitmap received a texture that is not alive");
        else if (word != nullptr && ownerOf(static_cast<IDirect3DTexture9*>(word))->device() != g_device)
            problem("a bitmap received a texture of a device the script has replaced");
    }

    void reset() {
        const bool had = g_generator != nullptr;
        const std::int32_t ready = g_texturesReady;
        entry([] { reset_noise(); });
        filled_ = false;
        if (!had) {
            if (g_texturesReady != ready) problem("reset_noise before Noiseinit changed the flag");
            return;
        }
        if (g_texturesReady != 0) problem("reset_noise left updates on");
        if (g_generator->textures[0] || g_generator->textures[1]) problem("reset_noise kept a texture pointer");
    }

    void recreate() {
        const bool had = g_generator != nullptr;
        const std::int32_t ready = g_texturesReady;
        entry([] { recreate_noise(); });
        if (!had) {
            if (g_texturesReady != ready) problem("recreate_noise before Noiseinit changed the flag");
            return;
        }
        freshTextures();
        if (g_texturesReady != 1) problem("recreate_noise left updates off");
        if (g_generator->device != g_device) problem("recreate_noise did not move to the device fetched last");
    }

    // After a fill: it can be checked only when it went to the generator's
    // textures (not those of a replaced device) with every lock granted.
    void noteFill() {
        const MemoryDevice* owner = ownerOfDevice(g_generator->device);
        filled_ = owner != nullptr && g_generator->device == g_device && !owner->refuseLock;
        filledLevels_ = owner != nullptr ? owner->reportedLevels : -1;
    }

    // New texture objects hold undefined contents until the next update.
    void freshTextures() { filled_ = false; }

    void clock() {
        switch (in_.byte() % 4) {
        case 0: engine::g_nowMs = in_.bits32(); break;
        case 1: engine::g_nowMs += in_.byte(); break;
        case 2: engine::g_nowMs += in_.bits32(); break;
        default: engine::g_nowMs = 0xFFFFFFFFu - in_.byte(); break;  // a wrap is near
        }
    }

    void setValue() {
        const int index = in_.byte() % PARAM_COUNT;
        const std::uint8_t how = in_.byte() % 4;
        if (how == 0) {
            const std::int32_t value = in_.integer();
            if (g_parameters) g_parameters->setInt(index, value);
        } else if (how == 1) {
            const float value = in_.real();
            if (g_parameters) g_parameters->setFloat(index, value);
        } else if (how == 2) {
            const bool value = (in_.byte() & 1) != 0;
            if (g_parameters) g_parameters->setBool(index, value);
        } else {
            // A bool byte other than 0 and 1, as a stray write would leave it.
            const std::uint8_t value = in_.byte();
            if (g_parameters) g_parameters->entries[index].value.b = value;
        }
    }

    void edit() {
        const std::uint8_t how = in_.byte() % 6;
        if (!g_parameters) return;
        ParameterTable& t = *g_parameters;
        switch (how) {
        case 0: t.stepUp(); break;
        case 1: t.stepDown(); break;
        case 2: t.scaleUp(); break;
        case 3: t.scaleDown(); break;
        case 4: t.resetSelected(); break;
        default: {
            const char* text = t.describe();
            if (text != t.description) problem("describe did not return its buffer");
            if (std::memchr(t.description, '\0', sizeof t.description) == nullptr)
                problem("describe left its buffer unterminated");
            const std::string head = std::string(t.entries[t.selected].name) + " = ";
            if (std::strncmp(t.description, head.c_str(), head.size()) != 0)
                problem("describe does not start with the entry's name");
            break;
        }
        }
    }

    void checkCursor() {
        const std::int32_t count = g_generator->octaveCount / kOctavesPerMap;
        const std::int32_t summed = count < 0 ? 0 : count > kPackedMapCount ? kPackedMapCount : count;
        if (g_generator->mapCursor != &g_generator->packedMaps[0][0][0] + summed * kMapCells)
            problem("the map cursor is not just past the last map summed");
    }

    // Wherever the height is a number, the normal there is a unit vector
    // that points up.
    void checkNormal(const Vec3& n, float height) {
        if (!std::isfinite(height)) return;
        const double length = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                                        static_cast<double>(n.z) * n.z);
        if (!(std::fabs(length - 1.0) <= 1e-6) || !(n.y >= 0.0f)) problem("a normal that is not a unit vector up");
    }

    void refuseCreate() {
        const std::uint8_t mode = in_.byte() % 4;
        const int which = in_.byte();
        switch (mode) {
        case 0: device_->refuseCreate = nullptr; break;
        case 1: device_->refuseCreate = [](int) { return true; }; break;
        case 2: device_->refuseCreate = [which](int creation) { return creation == which % 8; }; break;
        default: device_->refuseCreate = [which](int creation) { return creation % 2 == which % 2; }; break;
        }
    }

    void refuseLock() {
        const std::uint8_t mode = in_.byte() % 5;
        const UINT which = in_.byte();
        switch (mode) {
        case 0: device_->refuseLock = nullptr; break;
        case 1: device_->refuseLock = [](int, UINT) { return true; }; break;
        case 2: device_->refuseLock = [which](int, UINT level) { return level == which % 9; }; break;
        case 3: device_->refuseLock = [which](int texture, UINT) { return texture % 2 == static_cast<int>(which % 2); }; break;
        default: device_->refuseLock = [which](int, UINT level) { return level >= which % 9; }; break;
        }
    }

    // Grid sides: small ones that allocate, and large ones past the grid's cap.
    std::int32_t gridSide() {
        static constexpr std::int32_t kLarge[] = {4097, 65536, std::numeric_limits<std::int32_t>::max(),
                                                  std::numeric_limits<std::int32_t>::min()};
        const std::uint8_t pick = in_.byte();
        if (pick < 0xF0) return pick % 20 - 2;
        return kLarge[pick % std::size(kLarge)];
    }

    void grid() {
        const std::uint8_t how = in_.byte() % 3;
        if (how == 0) {
            const std::int32_t width = gridSide(), height = gridSide();
            if (g_generator) g_generator->grid.resize(width, height);
        } else if (how == 1) {
            if (g_generator) g_generator->grid.computeNormals();
        } else if (g_generator) {
            g_generator->grid.release();
        }
    }

    // After every operation: the device holds exactly the generator's textures.
    void checkOwnership(Op op) {
        if ((g_generator == nullptr) != (g_parameters == nullptr))
            problem("table and generator are not created together");
        if (g_texturesReady != 0 && g_texturesReady != 1) problem("g_texturesReady is neither 0 nor 1");
        int owned = 0;
        if (g_generator) {
            for (IDirect3DTexture9* texture : g_generator->textures) {
                if (!texture) continue;
                ++owned;
                if (!isAlive(texture)) {
                    problem("the generator holds a texture that is not alive");
                } else if (ownerOf(texture)->device() != g_generator->device) {
                    problem("the generator holds a texture of another device than its own");
                }
            }
            if (g_generator->octaveCount > kMaxOctaves) problem("octaveCount above 32");
        }
        if (liveTextures() != owned)
            problem("after operation " + std::to_string(static_cast<int>(op)) + ": " +
                    std::to_string(liveTextures()) + " textures alive, the generator owns " + std::to_string(owned));
        checkReplacedDevices();
        noteFeatures();
        dropEmptyDevices();
    }

    // The features of the calls each device has seen since the last look, and
    // of the textures and devices there are now.
    void noteFeatures() {
        if (!signals_) return;
        for (const auto& d : devices_) {
            std::size_t& from = seenCalls(d.get());
            const std::vector<MemoryDevice::Call>& calls = d->calls();
            if (from > calls.size()) from = 0;  // the record was cleared
            for (; from < calls.size(); ++from) noteCall(*d, calls[from]);
        }
        if (liveTextures() > mostAlive_) mostAlive_ = liveTextures();
        if (devices_.size() > mostDevices_) mostDevices_ = devices_.size();
    }

    // At the end of the run: the most textures and devices there were at once.
    void noteCounts() const {
        if (!signals_) return;
        features::note(features::kAlive, features::clamped(mostAlive_, 0, 10));
        features::note(features::kDevices, features::clamped(static_cast<long>(mostDevices_), 1, 8));
    }

    static void noteCall(const MemoryDevice& d, const MemoryDevice::Call& c) {
        using features::clamped;
        using features::note;
        // The padding of the plug-in's 128-wide textures; a test's own ones land
        // wherever their pitch puts them.
        const auto padding = [&d](int id) { return clamped(d.pitch(id, 0) - 2 * kMapSide, -4, 256); };
        switch (c.kind) {
        case MemoryDevice::CallKind::CreateTexture:
            if (c.texture >= 0) {
                note(features::kCreations, 0);
                note(features::kPaddingMade, padding(c.texture));
                note(features::kLevelsMade, clamped(d.levelCount(c.texture), 0, 16));
            } else {
                note(features::kCreations, c.result == E_OUTOFMEMORY ? 1 : 2);
            }
            break;
        case MemoryDevice::CallKind::LockRect:
            note(features::kLocks, 2 * clamped(c.level, 0, 10) + (c.result == D3D_OK ? 0 : 1));
            break;
        case MemoryDevice::CallKind::UnlockRect:
            note(features::kUnlocks, clamped(c.level, 0, 10));
            if (c.level < kTextureLevels && c.result == D3D_OK)
                note(features::written(c.level, static_cast<int>(simdLevel()), padding(c.texture)), 0);
            break;
        case MemoryDevice::CallKind::GetLevelCount:
            note(features::kReported, features::reportedClass(d.reportedLevels));
            break;
        case MemoryDevice::CallKind::Release: note(features::kReleases, 0); break;
        }
    }

    std::size_t& seenCalls(const MemoryDevice* d) {
        for (auto& [device, count] : seen_)
            if (device == d) return count;
        seen_.emplace_back(d, 0);
        return seen_.back().second;
    }

    // --- the hostile host ------------------------------------------------------

    // An entry point, with the host's words set against it while HostileFp is
    // on; they must come back exactly.
    template <typename Call>
    void entry(Call&& call) {
        if (!hostile_) {
            call();
            return;
        }
        usedHostile_ = true;
        const test::FpWords after = test::underHostileWords(call);
        if (!(after == test::kHostileWords))
            problem("an entry point did not give the host its floating-point words back");
    }

    // NoiseUpdate; while the heap refuses, it must not ask the heap for
    // anything (counted where the allocator reports requests, with the
    // devices' own call records, which allocate, paused).
    void countedUpdate() {
        if (!refusingHeap_ || !heap::countable()) {
            entry([] { NoiseUpdate(); });
            return;
        }
        std::vector<bool> recording;
        for (const auto& d : devices_) {
            recording.push_back(d->recordCalls);
            d->recordCalls = false;
        }
        heap::g_requests = 0;
        heap::g_counting = true;
        entry([] { NoiseUpdate(); });
        heap::g_counting = false;
        for (std::size_t i = 0; i < devices_.size(); ++i) devices_[i]->recordCalls = recording[i];
        if (heap::g_requests != 0) problem("NoiseUpdate asked the heap for memory");
    }

    void deviceInit() {
        IDirect3DDevice9* before = g_device;
        entry([] { NoiseDeviceinit(); });
        if (g_device == before) return;
        // The device fetched before is replaced from now on: it may see the
        // release of what is still alive on it, and nothing else.
        if (MemoryDevice* old = ownerOfDevice(before)) {
            noteFeatures();  // before the record goes
            old->clearCalls();
            replaced_.push_back(old);
        }
        std::erase(replaced_, ownerOfDevice(g_device));
    }

    // The engine gets a new device: draw_begin hands it out from now on, and
    // the device faults apply to it. The old one stays while it holds a
    // texture.
    void replaceDevice() {
        devices_.push_back(std::make_unique<MemoryDevice>());
        device_ = devices_.back().get();
        if (engine::g_drawBeginResult != nullptr) engine::g_drawBeginResult = device_->device();
    }

    void checkReplacedDevices() {
        for (MemoryDevice* d : replaced_)
            for (const MemoryDevice::Call& c : d->calls())
                if (c.kind != MemoryDevice::CallKind::Release) {
                    problem("a device the script has replaced was called again");
                    return;
                }
    }

    // A device that the engine no longer has, that the script has fetched
    // another one since (until then the plug-in cannot know it is gone) and
    // that holds nothing goes, so that any later call to it meets
    // AddressSanitizer. The first stays, since a test may plant things on it.
    void dropEmptyDevices() {
        for (std::size_t i = 1; i < devices_.size();) {
            MemoryDevice* d = devices_[i].get();
            if (d == device_ || d->device() == g_device || d->liveCount() != 0) {
                ++i;
                continue;
            }
            for (const std::string& v : d->violations()) problem("replaced device: " + v);
            std::erase(replaced_, d);
            std::erase_if(seen_, [d](const auto& entry) { return entry.first == d; });
            devices_.erase(devices_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    MemoryDevice* ownerOf(IDirect3DTexture9* texture) const {
        for (const auto& d : devices_)
            if (d->idOf(texture) >= 0) return d.get();
        return nullptr;
    }

    MemoryDevice* ownerOfDevice(IDirect3DDevice9* device) const {
        for (const auto& d : devices_)
            if (d->device() == device) return d.get();
        return nullptr;
    }

    bool isAlive(IDirect3DTexture9* texture) const {
        const MemoryDevice* d = ownerOf(texture);
        return d != nullptr && d->isLive(d->idOf(texture));
    }

    int liveTextures() const {
        int live = 0;
        for (const auto& d : devices_) live += d->liveCount();
        return live;
    }

    std::size_t deviceCalls() const {
        std::size_t calls = 0;
        for (const auto& d : devices_) calls += d->calls().size();
        return calls;
    }

    // After a fill with every lock granted, each level that the texture
    // reported and whose pitch holds a row carries the packed map (level 0) or
    // the floored 2 x 2 reduction of the level above, biased by 0x8000.
    SWELL_FUZZ_UNTRACED void checkFill() {
        if (!g_generator || !filled_) return;
        for (int i = 0; i < kTextureCount; ++i) {
            IDirect3DTexture9* texture = g_generator->textures[i];
            if (!texture) continue;
            const MemoryDevice& owner = *ownerOf(texture);
            const int id = owner.idOf(texture);
            std::vector<std::int32_t> level(&g_generator->packedMaps[i][0][0],
                                            &g_generator->packedMaps[i][0][0] + kMapCells);
            int levels = filledLevels_ >= 0 ? filledLevels_ : owner.levelCount(id);
            if (levels > owner.levelCount(id)) levels = owner.levelCount(id);
            if (levels < 1) levels = 1;
            for (int m = 0, side = kMapSide; m < levels; ++m, side /= 2) {
                if (m > 0) {
                    std::vector<std::int32_t> next(static_cast<std::size_t>(side * side));
                    const int upper = side * 2;
                    for (int r = 0; r < side; ++r)
                        for (int k = 0; k < side; ++k) {
                            const auto at = [&](int rr, int kk) {
                                return static_cast<std::uint32_t>(level[static_cast<std::size_t>(rr * upper + kk)]);
                            };
                            const std::uint32_t sum =
                                at(2 * r, 2 * k) + at(2 * r, 2 * k + 1) + at(2 * r + 1, 2 * k) + at(2 * r + 1, 2 * k + 1);
                            next[static_cast<std::size_t>(r * side + k)] = static_cast<std::int32_t>(sum) >> 2;
                        }
                    level.swap(next);
                }
                const int pitch = owner.pitch(id, static_cast<UINT>(m));
                if (pitch < 2 * side) continue;
#if !SWELL_FUZZ_LEGACY_HARNESS
                const unsigned char* rows = owner.levelRows(id, static_cast<UINT>(m));
#endif
                for (int r = 0; r < side; ++r)
                    for (int k = 0; k < side; ++k) {
                        const auto expected = static_cast<std::uint16_t>(
                            static_cast<std::uint32_t>(level[static_cast<std::size_t>(r * side + k)]) + 0x8000u);
#if SWELL_FUZZ_LEGACY_HARNESS
                        const std::uint16_t texel = owner.texel(id, static_cast<UINT>(m), r, k);
#else
                        std::uint16_t texel;
                        std::memcpy(&texel, rows + static_cast<std::ptrdiff_t>(r) * pitch + 2 * k, sizeof texel);
#endif
                        if (texel != expected) {
                            problem("texture " + std::to_string(i) + " level " + std::to_string(m) + " texel (" +
                                    std::to_string(r) + ", " + std::to_string(k) + ") is not the packed map's");
                            return;
                        }
                    }
            }
        }
    }

#if SWELL_FUZZ_LEGACY_HARNESS
    // FNV-1a over the state that the per-cell paths write, and over every
    // texel of every texture the device made (released ones keep theirs).
    std::uint64_t fingerprintState() {
        std::uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](const void* bytes, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
        };
        if (g_generator) {
            NoiseGenerator& g = *g_generator;
            g.refreshPackedMaps();  // the vector paths pack maps 2 and 3 only when asked
            mix(g.octaveFrames, sizeof g.octaveFrames);
            mix(g.packedMaps, sizeof g.packedMaps);
            mix(g.amplitude, sizeof g.amplitude);
            mix(&g.octaveCount, sizeof g.octaveCount);
            mix(&g.elapsedTime, sizeof g.elapsedTime);
            mix(&g.lastTickMs, sizeof g.lastTickMs);
            const std::ptrdiff_t cursor = g.mapCursor - &g.packedMaps[0][0][0];
            mix(&cursor, sizeof cursor);
        }
        mix(&g_smoothedStep, sizeof g_smoothedStep);
        for (const auto& d : devices_)
            for (int id = 0; id < d->textureCount(); ++id) {
                if (d->levelCount(id) != kTextureLevels) continue;  // not one of the plug-in's
                for (int m = 0, side = kMapSide; m < kTextureLevels; ++m, side /= 2)
                    for (int r = 0; r < side; ++r)
                        for (int k = 0; k < side; ++k) {
                            const std::uint16_t texel = d->texel(id, static_cast<UINT>(m), r, k);
                            mix(&texel, sizeof texel);
                        }
            }
        return h;
    }
#else
    // A hash over the state that the per-cell paths write, and over the whole
    // memory of every level of every texture the device made (released ones
    // keep theirs): rows, the bytes between them and the guards, which hold
    // the canary in every sound run. Word by word in four lanes: each step is
    // a bijection of its lane, so two states differing in one word never meet.
    SWELL_FUZZ_UNTRACED static void mixWords(std::uint64_t (&h)[4], const void* bytes, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        const auto step = [](std::uint64_t& lane, std::uint64_t word) {
            lane = (lane ^ word) * 0x100000001B3ull;
            lane ^= lane >> 29;
        };
        std::size_t i = 0;
        for (; i + 4 * sizeof(std::uint64_t) <= n; i += 4 * sizeof(std::uint64_t)) {
            std::uint64_t words[4];
            std::memcpy(words, p + i, sizeof words);
            for (int k = 0; k < 4; ++k) step(h[k], words[k]);
        }
        for (; i < n; ++i) step(h[0], p[i]);
        step(h[1], n);  // where one range ends and the next begins
    }

    SWELL_FUZZ_UNTRACED std::uint64_t fingerprintState() {
        std::uint64_t lanes[4] = {1469598103934665603ull, 1, 2, 3};
        const auto mix = [&lanes](const void* bytes, std::size_t n) { mixWords(lanes, bytes, n); };
        if (g_generator) {
            NoiseGenerator& g = *g_generator;
            g.refreshPackedMaps();  // the vector paths pack maps 2 and 3 only when asked
            mix(g.octaveFrames, sizeof g.octaveFrames);
            mix(g.packedMaps, sizeof g.packedMaps);
            mix(g.amplitude, sizeof g.amplitude);
            mix(&g.octaveCount, sizeof g.octaveCount);
            mix(&g.elapsedTime, sizeof g.elapsedTime);
            mix(&g.lastTickMs, sizeof g.lastTickMs);
            const std::ptrdiff_t cursor = g.mapCursor - &g.packedMaps[0][0][0];
            mix(&cursor, sizeof cursor);
        }
        mix(&g_smoothedStep, sizeof g_smoothedStep);
        for (const auto& d : devices_)
            for (int id = 0; id < d->textureCount(); ++id) {
                if (d->levelCount(id) != kTextureLevels) continue;  // not one of the plug-in's
                for (int m = 0; m < kTextureLevels; ++m) {
                    const std::span<const unsigned char> memory = d->levelMemory(id, static_cast<UINT>(m));
                    mix(memory.data(), memory.size());
                }
            }
        // The same step folds the lanes: a bijection of each of them.
        std::uint64_t h = lanes[0];
        for (int k = 1; k < 4; ++k) {
            h = (h ^ lanes[k]) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        return h;
    }
#endif

    static bool sameFloat(float a, float b) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    static bool sameDouble(double a, double b) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    ByteReader in_;
    bool plainOnly_;
    bool ordinaryEnvironment_;
    SimdLevel previousLevel_;
    std::vector<std::unique_ptr<MemoryDevice>> devices_;  // every device the engine still has
    MemoryDevice* device_ = nullptr;                      // the engine's device now
    std::vector<MemoryDevice*> replaced_;                 // devices fetched away from
    bool hostile_ = false;
    bool usedHostile_ = false;
    bool refusingHeap_ = false;
    ClockSource previousClock_ = nullptr;
    std::vector<unsigned char> engineBlock_, oddEngineBlock_;
    std::vector<unsigned char> bitmaps_[3];  // the third at an odd address
    std::vector<std::string> problems_;
    bool signals_ = false;  // this run reports features to the fuzzer
    int mostAlive_ = 0;
    std::size_t mostDevices_ = 0;
    std::vector<std::pair<const MemoryDevice*, std::size_t>> seen_;  // calls each device had at the last look
    int updatesLeft_ = kMaxUpdatesPerRun;
    bool filled_ = false;
    int filledLevels_ = -1;  // the level count the device reported at that fill
};

// Runs one input from the module's load state back to it, then again on the
// plain path alone; the broken promises, if any.
inline std::vector<std::string> runOperations(const std::uint8_t* data, std::size_t size) {
    Outcome chosen = Run(data, size).execute();
    if (!chosen.problems.empty()) return chosen.problems;
    if (chosen.hostileEnvironment) {
        const Outcome ordinary = Run(data, size, false, true).execute();
        if (!ordinary.problems.empty()) return ordinary.problems;
        if (ordinary.state != chosen.state)
            chosen.problems.push_back("the hostile floating-point environment changed the plug-in's results");
        if (!chosen.problems.empty()) return chosen.problems;
    }
    if (availableSimdLevels().size() < 2) return chosen.problems;
    const Outcome plain = Run(data, size, true).execute();
    if (!plain.problems.empty()) return plain.problems;
    if (chosen.state != plain.state)
        chosen.problems.push_back(std::string("the vector paths (") + simdLevelName(simdLevel()) +
                                  " and the levels the input chose) left other state than the plain path");
    return chosen.problems;
}

}  // namespace swell::fuzz
