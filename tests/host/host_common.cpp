/*
 * Puts the DLL under the host's control and gives the runs repeatable input and known output to
 * compare with. Binding comes first, since it loads the module and replaces its clock; the frame
 * pattern then advances that clock. Mismatches go into the caller's Checks, while the row printers
 * only write to stdout and judge nothing.
 */
#include <cstdio>

#include "host_runs.h"

namespace swell::host {

// False means the run cannot go on, because the load or the clock redirection failed. A wrong
// binding result or resolver request is only recorded in `checks`, and the function still returns
// true.
bool bindPlugin(PluginLibrary& library, EngineBlock& block, Checks& checks) {
    std::string error;
    if (!library.load(error)) {
        checks.fail(error);
        return false;
    }
    std::printf("loaded %s\n", library.path.c_str());
    // Done before the bind, so A6_DLLAPI and every later entry point already see the scripted
    // time.
    if (!redirectImport(library.module, "winmm.dll", "timeGetTime",
                        reinterpret_cast<const void*>(&ScriptedClock::timeGetTimeForDll), error)) {
        checks.fail("cannot drive the DLL's clock: " + error);
        return false;
    }
    const std::int32_t bound = library.bind(block.bytes);
    checks.expect(bound == SWELL_BINDING_RESULT, "A6_DLLAPI returned " + std::to_string(bound) + ", expected 630");
    std::string asked;
    for (const std::string& name : EngineBlock::namesAsked) asked += (asked.empty() ? "" : ", ") + name;
    std::printf("A6_DLLAPI returned %d; the resolver was asked for: %s\n", bound, asked.c_str());
    checks.expect(EngineBlock::namesAsked.size() == 1 && EngineBlock::namesAsked[0] == "draw_begin",
                  "the binding should ask the resolver for draw_begin alone, asked: " + asked);
    return true;
}

// The twelve steps repeat and add up to 433 ms; frame 17 takes entry 17 % 12 = 5, a step of 0. `f`
// must not be negative, as its remainder would index before the table.
std::uint32_t frameDelta(int f) {
    static const std::uint32_t pattern[] = {16, 17, 17, 16, 17, 0, 17, 33, 16, 17, 250, 17};
    return pattern[f % static_cast<int>(sizeof pattern / sizeof pattern[0])];
}

void checkGoldenTexels(Checks& checks, const std::string& label, const TexelChain& texture0,
                       const TexelChain& texture1) {
    const std::uint16_t golden[2][4] = {{30844, 30331, 30116, 30354}, {32643, 32611, 32597, 32612}};
    const TexelChain* chains[2] = {&texture0, &texture1};
    for (int t = 0; t < 2; ++t) {
        // An empty chain is recorded as a failure and skipped, since front() needs a level; the
        // other texture is still checked.
        if (!checks.expect(!chains[t]->empty(), label + ": texture " + std::to_string(t) + " has no levels")) continue;
        for (int k = 0; k < 4; ++k) {
            const std::uint16_t texel = chains[t]->front().at(0, k);
            checks.expect(texel == golden[t][k], label + ": texture " + std::to_string(t) + " level 0 row 0 column " +
                                                     std::to_string(k) + " holds " + std::to_string(texel) +
                                                     " at time 0, expected " + std::to_string(golden[t][k]));
        }
    }
}

void printFirstTexels(const char* label, const TexelChain& chain) {
    std::printf("%s:", label);
    if (!chain.empty())
        for (int k = 0; k < 8 && k < chain.front().side; ++k) std::printf(" %u", chain.front().at(0, k));
    std::printf("\n");
}

// Unlike the texel printer, this has no bounds check: `map` must be a valid index and its row must
// hold eight heights.
void printFirstHeights(const char* label, const NoiseGenerator& generator, int map) {
    std::printf("%s:", label);
    for (int k = 0; k < 8; ++k) std::printf(" %ld", static_cast<long>(generator.packedMaps[map][0][k]));
    std::printf("\n");
}

}  // namespace swell::host
