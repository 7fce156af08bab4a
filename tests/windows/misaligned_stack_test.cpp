// The entry points called on a stack that is only 4-byte aligned, as 32-bit
// Windows allows a caller to leave it. Code that kept SSE or AVX values in
// stack slots it took to be 16-byte aligned would fault here; the library
// realigns its own frames instead. Every call of the script's order goes
// through a trampoline that moves the stack 0, 4, 8 or 12 bytes off 16-byte
// alignment, once into swell.dll itself and once into the linked library at
// every instruction-set level this processor runs, and the textures must hold
// the same texels at every offset.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "noise/simd_level.h"
#include "support/engine_layout.h"
#include "support/memory_device.h"
#include "plugin/module_state.h"
#include "support/plugin_seams.h"
#include "swell.h"

// swellCallMisaligned(fn, offset, args, count): calls the cdecl function fn
// with `count` 32-bit arguments so that its first argument lies `offset` bytes
// below a 16-byte boundary (the aligned call has offset 0), and returns what
// fn returns in eax.
extern "C" std::uint32_t swellCallMisaligned(const void* fn, std::uint32_t offset, const std::uint32_t* args,
                                             std::uint32_t count);
asm(R"(
    .text
    .globl _swellCallMisaligned
_swellCallMisaligned:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 20(%ebp), %ecx
    leal 0(,%ecx,4), %edx
    subl %edx, %esp
    andl $-16, %esp
    subl 12(%ebp), %esp
    movl 16(%ebp), %esi
    movl %esp, %edi
    cld
    rep movsl
    call *8(%ebp)
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

namespace swell {
namespace {

constexpr std::uint32_t kOffsets[] = {0, 4, 8, 12};

// The entry points of one copy of the library: swell.dll's or the linked one.
struct EntryPoints {
    const void* bind;
    const void* deviceInit;
    const void* init;
    const void* update;
    const void* toNoise;
    const void* toNoiseUnder;
    const void* reset;
    const void* recreate;
};

EntryPoints linkedEntryPoints() {
    return {reinterpret_cast<const void*>(&A6_DLLAPI),    reinterpret_cast<const void*>(&NoiseDeviceinit),
            reinterpret_cast<const void*>(&Noiseinit),    reinterpret_cast<const void*>(&NoiseUpdate),
            reinterpret_cast<const void*>(&BmapToNoise),  reinterpret_cast<const void*>(&BmapToNoiseUnder),
            reinterpret_cast<const void*>(&reset_noise), reinterpret_cast<const void*>(&recreate_noise)};
}

const void* exported(HMODULE dll, const char* name) {
    return reinterpret_cast<const void*>(GetProcAddress(dll, name));
}

// The fake engine: a resolver that knows draw_begin, which hands out the
// memory device of the running script.
MemoryDevice* g_scriptDevice = nullptr;
void* SWELL_CALL drawBegin(void) { return g_scriptDevice->device(); }
void* SWELL_CALL resolve(const char* name) {
    return std::strcmp(name, "draw_begin") == 0 ? reinterpret_cast<void*>(&drawBegin) : nullptr;
}

std::uint32_t floatSlot(float value) {
    std::uint32_t slot;
    std::memcpy(&slot, &value, sizeof slot);
    return slot;
}

std::uint32_t pointerSlot(void* pointer) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)); }

IDirect3DTexture9* textureWord(const std::array<unsigned char, 64>& bitmap) {
    IDirect3DTexture9* texture;
    std::memcpy(&texture, bitmap.data() + test::kEngineBitmapTextureOffset, sizeof texture);
    return texture;
}

// Every texel of both textures that the last update filled.
using Texels = std::vector<std::uint16_t>;

Texels snapshot(const MemoryDevice& device, int firstId) {
    Texels texels;
    for (int id = firstId; id < firstId + 2; ++id)
        for (UINT level = 0; level < static_cast<UINT>(device.levelCount(id)); ++level) {
            const int side = 128 >> level;
            for (int r = 0; r < side; ++r)
                for (int k = 0; k < side; ++k) texels.push_back(device.texel(id, level, r, k));
        }
    return texels;
}

// The script's whole order, every call at `offset`: binding, device, init
// (speed 0, so that the animation stands at time 0 whatever the clock says),
// hand-over, an update, a device reset with its renewed hand-over, and a
// second update. Returns the texels of the recreated textures.
Texels runScript(const EntryPoints& entry, std::uint32_t offset) {
    MemoryDevice device;
    g_scriptDevice = &device;
    std::array<unsigned char, 4096> block{};
    const SwellResolver resolver = &resolve;
    std::memcpy(block.data() + test::kEngineResolverOffset, &resolver, sizeof resolver);
    std::array<unsigned char, 64> bitmap0{}, bitmap1{};

    const std::uint32_t bindArgs[] = {pointerSlot(block.data())};
    EXPECT_EQ(swellCallMisaligned(entry.bind, offset, bindArgs, 1), std::uint32_t{SWELL_BINDING_RESULT});
    swellCallMisaligned(entry.deviceInit, offset, nullptr, 0);
    const std::uint32_t initArgs[] = {128, 0, 8, floatSlot(0.5f), floatSlot(0.0f), floatSlot(1.0f)};
    swellCallMisaligned(entry.init, offset, initArgs, 6);
    const std::uint32_t bitmapArgs0[] = {pointerSlot(bitmap0.data())};
    const std::uint32_t bitmapArgs1[] = {pointerSlot(bitmap1.data())};
    swellCallMisaligned(entry.toNoise, offset, bitmapArgs0, 1);
    swellCallMisaligned(entry.toNoiseUnder, offset, bitmapArgs1, 1);
    swellCallMisaligned(entry.update, offset, nullptr, 0);
    swellCallMisaligned(entry.reset, offset, nullptr, 0);
    swellCallMisaligned(entry.recreate, offset, nullptr, 0);
    swellCallMisaligned(entry.toNoise, offset, bitmapArgs0, 1);
    swellCallMisaligned(entry.toNoiseUnder, offset, bitmapArgs1, 1);
    swellCallMisaligned(entry.update, offset, nullptr, 0);

    EXPECT_EQ(device.textureCount(), 4);
    EXPECT_EQ(textureWord(bitmap0), device.interfaceOf(2));
    EXPECT_EQ(textureWord(bitmap1), device.interfaceOf(3));
    EXPECT_TRUE(device.violations().empty());
    Texels texels = device.textureCount() == 4 ? snapshot(device, 2) : Texels{};
    swellCallMisaligned(entry.reset, offset, nullptr, 0);
    g_scriptDevice = nullptr;
    return texels;
}

// The first texels of both level-0 rows 0 at time 0 on a fresh random state:
// the packed maps begin -1924, -2437, -2652, -2414 and -125, -157, -171, -156.
void expectFirstTexels(const Texels& texels) {
    ASSERT_EQ(texels.size(), 2u * 21845u);
    const std::uint16_t map0[] = {30844, 30331, 30116, 30354};
    const std::uint16_t map1[] = {32643, 32611, 32597, 32612};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(texels[static_cast<std::size_t>(k)], map0[k]) << "texture 0, column " << k;
        EXPECT_EQ(texels[21845u + static_cast<std::size_t>(k)], map1[k]) << "texture 1, column " << k;
    }
}

TEST(MisalignedStack, DllRunsTheScriptAtEveryOffset) {
    Texels aligned;
    for (std::uint32_t offset : kOffsets) {
        SCOPED_TRACE("offset " + std::to_string(offset));
        // A fresh load for every offset: fresh module state and random source.
        HMODULE dll = LoadLibraryA("swell.dll");
        ASSERT_NE(dll, nullptr);
        const EntryPoints entry{exported(dll, "A6_DLLAPI"),   exported(dll, "NoiseDeviceinit"),
                                exported(dll, "Noiseinit"),   exported(dll, "NoiseUpdate"),
                                exported(dll, "BmapToNoise"), exported(dll, "BmapToNoiseUnder"),
                                exported(dll, "reset_noise"), exported(dll, "recreate_noise")};
        const Texels texels = runScript(entry, offset);
        FreeLibrary(dll);
        expectFirstTexels(texels);
        if (offset == 0) aligned = texels;
        EXPECT_EQ(texels, aligned);
    }
}

TEST(MisalignedStack, EveryLevelRunsTheScriptAtEveryOffset) {
    const SimdLevel before = simdLevel();
    Texels aligned;
    for (SimdLevel level : availableSimdLevels()) {
        ASSERT_TRUE(setSimdLevel(level));
        for (std::uint32_t offset : kOffsets) {
            SCOPED_TRACE(std::string(simdLevelName(level)) + ", offset " + std::to_string(offset));
            test::resetModuleState();
            const Texels texels = runScript(linkedEntryPoints(), offset);
            expectFirstTexels(texels);
            if (aligned.empty()) aligned = texels;
            EXPECT_EQ(texels, aligned);
        }
    }
    test::resetModuleState();
    setSimdLevel(before);
}

}  // namespace
}  // namespace swell
