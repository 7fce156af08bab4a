/*
 * Turns textures into plain texel chains, from a memory device or from a water engine run inside
 * the host, and compares two such chains. Both sources give the same layout, level 0 first and
 * each level square with no row padding, so the comparison can index both sides alike. A Reference
 * moves on only when told to and reads ScriptedClock::now at that moment, so the clock must be set
 * before construction and before each update.
 */
#include "reference.h"

#include <cstdio>
#include <new>

namespace swell::host {

TexelChain chainOf(const MemoryDevice& device, int id) {
    TexelChain chain;
    for (int m = 0; m < device.levelCount(id); ++m) {
        LevelTexels level;
        level.side = kMapSide >> m;
        // Halving runs out at one texel: a side of 128 shifts to 1 at m = 7 and to 0 at m = 8,
        // which is held at 1.
        if (level.side == 0) level.side = 1;
        for (int r = 0; r < level.side; ++r)
            for (int k = 0; k < level.side; ++k) level.texels.push_back(device.texel(id, static_cast<UINT>(m), r, k));
        chain.push_back(std::move(level));
    }
    return chain;
}

bool sameChain(Checks& checks, const std::string& label, const TexelChain& actual, const TexelChain& expected) {
    // Unequal counts end the comparison here, because the loop below uses the indices of actual on
    // expected as well.
    if (!checks.expect(actual.size() == expected.size(), label + ": " + std::to_string(actual.size()) +
                                                             " levels, expected " + std::to_string(expected.size())))
        return false;
    int differences = 0;
    for (std::size_t m = 0; m < actual.size(); ++m) {
        const LevelTexels& a = actual[m];
        const LevelTexels& e = expected[m];
        if (!checks.expect(a.side == e.side, label + ": level " + std::to_string(m) + " has side " +
                                                 std::to_string(a.side) + ", expected " + std::to_string(e.side)))
            return false;
        for (int r = 0; r < a.side; ++r) {
            for (int k = 0; k < a.side; ++k) {
                if (a.at(r, k) == e.at(r, k)) continue;
                // Counting goes on after the fourth message so that the total below is right: six
                // differing texels give four messages and then the total.
                if (++differences <= 4) {
                    checks.fail(label + ": level " + std::to_string(m) + " row " + std::to_string(r) + " column " +
                                std::to_string(k) + " holds " + std::to_string(a.at(r, k)) + ", expected " +
                                std::to_string(e.at(r, k)));
                }
            }
        }
    }
    if (differences > 4) checks.fail(label + ": " + std::to_string(differences) + " texels differ in all");
    return differences == 0;
}

Reference::Reference(const InitArgs& args) {
    // A constructor has no return value to report failure with, so a failed create becomes an
    // exception.
    if (!water_.create(args, {.clockMs = ScriptedClock::now})) throw std::bad_alloc();
}

void Reference::reinit(const InitArgs& args) { water_.reinit(args); }

void Reference::update() { water_.update(ScriptedClock::now); }

TexelChain Reference::chain(int texture) const {
    TexelChain chain;
    for (int m = 0; m < static_cast<int>(kMaxLevels); ++m) {
        LevelTexels level;
        level.side = MemoryImage::side(m);
        const std::uint16_t* texels = water_.image(texture).level(m);
        // Copies side * side consecutive texels, so the image must hold its rows without gaps. The
        // chain owns its copy.
        level.texels.assign(texels, texels + level.side * level.side);
        chain.push_back(std::move(level));
    }
    return chain;
}

}  // namespace swell::host
