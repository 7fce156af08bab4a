// The paste-ready set-up: the Noiseinit line for the tuned arguments, then
// the mesh material's tuned constants with the values the look gives them,
// and nothing of the entries that reach neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/setup_block.h"
#include "common/tuning_options.h"

namespace swell {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The tuned table of `swell-preview --octaves 12 --falloff 0.6 --set "Sun strength=6"`.
ParameterTable tunedTable() {
    ParameterTable table;
    assignDefaults(table, WaterArgs{.octaves = 12, .falloff = 0.6f, .speed = kToolDefaults.speed, .multiplier = kToolDefaults.multiplier});
    table.setFloat(PARAM_SUN_STRENGTH, 6.0f);
    return table;
}

// A seeded tuning names the libswell call that makes its water under the
// Noiseinit line, and says the plug-in's own water is the unseeded one; the
// rest of the block is the unseeded block's.
TEST(SetupBlock, ASeedIsTheSeededCallAndTheRestStays) {
    const ParameterTable table = tunedTable();
    tuning::Tuning seeded;
    seeded.seed = 4000000000u;
    const auto plain = lines(setup::tuningBlock(table, tuning::Tuning{}));
    auto text = lines(setup::tuningBlock(table, seeded));
    ASSERT_EQ(text.size(), plain.size() + 1);
    EXPECT_EQ(text[1], "// seed 4000000000: this water is libswell's swell_create_seeded(128, 12, 0.6, 2, 1.25, "
                       "clock_ms, 4000000000); the plug-in takes no seed, its own water is the unseeded one");
    text.erase(text.begin() + 1);
    EXPECT_EQ(text, plain);
}

TEST(SetupBlock, StartsWithTheNoiseinitCallOfTheTuning) {
    const ParameterTable table = tunedTable();
    const std::string block = setup::setupBlock(argumentsFromTable(table, 128), lookFromTable(table));
    const auto text = lines(block);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], "// Noiseinit(128, 0, 12, 0.6, 2, 1.25);");
    EXPECT_EQ(block.back(), '\n');
}

TEST(SetupBlock, NoiseinitLineReadsBackExactly) {
    struct Case {
        WaterArgs arguments;
        const char* line;
    };
    const Case cases[] = {
        {kToolDefaults, "Noiseinit(128, 0, 8, 0.7, 2, 1.25);"},
        {{.size = 64, .octaves = 3, .falloff = 0.55f, .speed = 0.25f, .multiplier = 1.0f},
         "Noiseinit(64, 0, 3, 0.55, 0.25, 1);"},
        {{.size = 256, .octaves = 12, .falloff = 0.6f, .speed = 600.0f, .multiplier = 120.5f},
         "Noiseinit(256, 0, 12, 0.6, 600, 120.5);"},
        {{.size = 128, .octaves = 32, .falloff = 1.0f / 3.0f, .speed = -1.5f, .multiplier = 1e-7f},
         "Noiseinit(128, 0, 32, 0.33333334, -1.5, 1e-07);"},
    };
    for (const Case& c : cases) EXPECT_EQ(setup::noiseinitLine(c.arguments), c.line);
}

TEST(SetupBlock, ConstantsCarryTheLookOfTheTuning) {
    const ParameterTable table = tunedTable();
    WaterLook look = lookFromTable(table);
    look.windSpeed = 0.75f;  // towards +x
    const auto text = lines(setup::setupBlock(argumentsFromTable(table, 128), look));
    float c[kMeshTunedConstants][4];
    meshConstants(look, c);
    ASSERT_EQ(text.size(), 1u + kMeshTunedConstants);
    for (int i = 0; i < kMeshTunedConstants; ++i) {
        const std::string& line = text[1 + i];
        const std::string start = "float4 " + std::string(kMeshConstants[i].name) + " : register(c" +
                                  std::to_string(kMeshConstants[i].reg) + ") = {";
        ASSERT_EQ(line.rfind(start, 0), 0u) << line;
        std::string values = line.substr(start.size(), line.find('}') - start.size());
        for (char& ch : values) ch = ch == ',' ? ' ' : ch;
        std::istringstream in(values);
        for (int k = 0; k < 4; ++k) {
            float v = 0.0f;
            ASSERT_TRUE(in >> v) << line;
            EXPECT_EQ(v, c[i][k]) << line;  // the shortest exact text reads back to the same float
        }
        EXPECT_NE(line.find(std::string("};  // ") + kMeshConstants[i].stages + " shader; "), std::string::npos) << line;
    }
    // What the tuning changed shows in the values: sun strength 6 is the
    // water colour's alpha, the noise scale and strength and the relief are
    // the surface, and the wind blows towards +x at 0.75.
    EXPECT_EQ(text[2],
              "float4 waterColour : register(c2) = {0.17, 0.27, 0.26, 6};  // pixel shader; rgb: water colour; a: sun "
              "strength");
    EXPECT_EQ(text[3].rfind("float4 noiseSurface : register(c3) = {0.38, 0.9, 6, 600};  //", 0), 0u) << text[3];
    EXPECT_EQ(text[6].rfind("float4 wind : register(c6) = {1, 0, 0.75, 0};  //", 0), 0u) << text[6];
}

TEST(SetupBlock, EntriesThatReachNeitherTheNoiseNorTheMaterialChangeNothing) {
    const ParameterTable plain = tunedTable();
    const std::string expected = setup::setupBlock(argumentsFromTable(plain, 128), lookFromTable(plain));
    const int noEffect[] = {PARAM_SMOOTH, PARAM_REFL_REFR_STRENGTH, PARAM_LOD_BIAS, PARAM_PAUSED,
                            PARAM_RENDER_POINTS, PARAM_ELEVATION, PARAM_SHOW_TARGETS, PARAM_DISPLACE,
                            PARAM_RENDER_DUCK, PARAM_RENDER_ISLAND, PARAM_DIFFUSE_SKY};
    for (int index : noEffect) {
        ParameterTable table = tunedTable();
        if (table.entries[index].kind == KIND_BOOL)
            table.setBool(index, !table.getBool(index));
        else
            table.setFloat(index, table.getFloat(index) + 3.0f);
        const std::string block = setup::setupBlock(argumentsFromTable(table, 128), lookFromTable(table));
        EXPECT_EQ(block, expected) << table.entries[index].name;
        EXPECT_EQ(block.find(table.entries[index].name), std::string::npos) << table.entries[index].name;
    }
    // and every other entry does change it
    for (int index = 0; index < PARAM_COUNT; ++index) {
        if (std::find(std::begin(noEffect), std::end(noEffect), index) != std::end(noEffect)) continue;
        ParameterTable table = tunedTable();
        if (table.entries[index].kind == KIND_INT)
            table.setInt(index, table.entries[index].value.i + 1);
        else
            table.setFloat(index, table.getFloat(index) + 0.5f);
        EXPECT_NE(setup::setupBlock(argumentsFromTable(table, 128), lookFromTable(table)), expected)
            << table.entries[index].name;
    }
}

}  // namespace
}  // namespace swell
