// One look for every picture: the example shader's register defaults are the
// look that swell-preview and swell-viewer draw without tuning, and the look
// follows the table's entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/water_look.h"
#include "params/parameter_description.h"

namespace swell {
namespace {

// The text of examples/`name`; empty, with a failure, when it cannot be read.
std::string exampleFile(const std::string& name) {
    std::ifstream file(SWELL_EXAMPLES_DIR "/" + name);
    EXPECT_TRUE(file) << "cannot read examples/" << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Look, ExampleShaderDefaultsAreTheToolsLook) {
    const std::string source = exampleFile("water.hlsl");
    ASSERT_FALSE(source.empty());

    float c[6][4];
    waterConstants(WaterLook{}, c);
    const std::regex declaration(
        R"(register\(c([0-9])\)\s*=\s*float4\(\s*([-0-9.e]+)\s*,\s*([-0-9.e]+)\s*,\s*([-0-9.e]+)\s*,\s*([-0-9.e]+)\s*\))");
    bool seen[6] = {};
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it) {
        const int reg = std::stoi((*it)[1]);
        ASSERT_LT(reg, 6);
        seen[reg] = true;
        for (int k = 0; k < 4; ++k) {
            const float shader = std::stof((*it)[k + 2]);
            EXPECT_NEAR(shader, c[reg][k], 1e-6f * std::max(1.0f, std::fabs(c[reg][k])))
                << "c" << reg << " component " << k;
        }
    }
    for (int reg = 0; reg < 6; ++reg) EXPECT_TRUE(seen[reg]) << "c" << reg << " has no default in water.hlsl";
}

// The mesh material's tuning file declares the tuned constants under the
// names and registers the set-up block prints, with the default look as
// their initial values; the effect file includes it and declares none of
// them itself; and each constant is read by exactly the shaders the block
// names (the assembly twins, the form that is assembled and drawn).
std::string readText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Whether the code lines (comments dropped) of an assembly file name register cN.
bool readsRegister(const std::string& assembly, int reg) {
    const std::regex name("\\bc" + std::to_string(reg) + "\\b");
    std::istringstream lines(assembly);
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find("//"));
        if (std::regex_search(line, name)) return true;
    }
    return false;
}

TEST(Look, MeshMaterialDefaultsAreTheToolsLook) {
    const std::string tuning = readText(SWELL_EXAMPLES_DIR "/water_tuning.fxh");
    ASSERT_FALSE(tuning.empty()) << "cannot read examples/water_tuning.fxh";
    const std::string source = readText(SWELL_EXAMPLES_DIR "/water_mesh.fx");
    ASSERT_FALSE(source.empty()) << "cannot read examples/water_mesh.fx";
    const std::string vertex = readText(SWELL_EXAMPLES_DIR "/water_mesh_vs30.asm");
    const std::string pixel = readText(SWELL_EXAMPLES_DIR "/water_mesh_ps30.asm");
    ASSERT_FALSE(vertex.empty() || pixel.empty()) << "cannot read the mesh material's assembly";

    float c[kMeshTunedConstants][4];
    meshConstants(WaterLook{}, c);
    for (int i = 0; i < kMeshTunedConstants; ++i) {
        const MaterialConstant& constant = kMeshConstants[i];
        const std::regex declaration(std::string(R"(float4\s+)") + constant.name + R"(\s*:\s*register\(c)" +
                                     std::to_string(constant.reg) +
                                     R"(\)\s*=\s*\{\s*([-0-9.e]+)\s*,\s*([-0-9.e]+)\s*,\s*([-0-9.e]+)\s*,\s*([-0-9.e]+)\s*\})");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(tuning, match, declaration))
            << constant.name << " : register(c" << constant.reg << ") has no default in water_tuning.fxh";
        for (int k = 0; k < 4; ++k) {
            const float shader = std::stof(match[k + 1]);
            EXPECT_NEAR(shader, c[i][k], 1e-6f * std::max(1.0f, std::fabs(c[i][k])))
                << constant.name << " component " << k;
        }
        EXPECT_EQ(source.find(std::string("float4 ") + constant.name), std::string::npos)
            << constant.name << " is declared in water_mesh.fx as well";
        const std::string stages = constant.stages;
        EXPECT_EQ(readsRegister(vertex, constant.reg), stages.find("vertex") != std::string::npos)
            << "c" << constant.reg << " in water_mesh_vs30.asm against \"" << stages << "\"";
        EXPECT_EQ(readsRegister(pixel, constant.reg), stages.find("pixel") != std::string::npos)
            << "c" << constant.reg << " in water_mesh_ps30.asm against \"" << stages << "\"";
    }
    // Two techniques (flat and displaced) of one pass each, and both
    // samplers wrap and filter linearly.
    int techniques = 0, passes = 0;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        line.erase(0, line.find_first_not_of(' '));
        techniques += line.rfind("technique ", 0) == 0;
        passes += line.rfind("pass ", 0) == 0;
    }
    EXPECT_EQ(techniques, 2);
    EXPECT_EQ(passes, 2);
    for (const char* state : {"AddressU = Wrap;", "AddressV = Wrap;", "MinFilter = Linear;", "MagFilter = Linear;",
                              "MipFilter = Linear;"}) {
        std::size_t count = 0;
        for (std::size_t at = source.find(state); at != std::string::npos; at = source.find(state, at + 1)) ++count;
        EXPECT_EQ(count, 2u) << state;
    }
}

// The assembly twins are what is assembled and drawn; the HLSL is held to
// them block for block: each twin carries the tags of its HLSL function's
// blocks, every one and in the same order.
std::vector<std::string> blockTags(const std::string& source, const std::string& letters) {
    const std::regex comment(R"(//\s*(\[[A-Z][0-9]+\](\s*\[[A-Z][0-9]+\])*))");
    const std::regex tag(R"(\[([A-Z])[0-9]+\])");
    std::vector<std::string> tags;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::smatch run;
        if (!std::regex_search(line, run, comment)) continue;
        const std::string tagged = run[1];
        for (std::sregex_iterator it(tagged.begin(), tagged.end(), tag), end; it != end; ++it)
            if (letters.find((*it)[1].str()) != std::string::npos) tags.push_back((*it)[0]);
    }
    return tags;
}

TEST(Look, AssemblyTwinsCarryTheBlocksOfTheirHlsl) {
    const struct {
        const char* hlsl;
        const char* assembly;
        const char* letters;  // the tags of the one function the twin implements
    } twins[] = {
        {"water.hlsl", "water_vs30.asm", "V"},
        {"water.hlsl", "water_ps30.asm", "P"},
        {"water_mesh.fx", "water_mesh_vs30.asm", "M"},
        {"water_mesh.fx", "water_mesh_ps30.asm", "WP"},
    };
    for (const auto& twin : twins) {
        const auto hlsl = blockTags(readText(std::string(SWELL_EXAMPLES_DIR "/") + twin.hlsl), twin.letters);
        const auto assembly = blockTags(readText(std::string(SWELL_EXAMPLES_DIR "/") + twin.assembly), twin.letters);
        EXPECT_FALSE(hlsl.empty()) << twin.hlsl << " has no " << twin.letters << " blocks";
        EXPECT_EQ(assembly, hlsl) << twin.assembly << " against " << twin.hlsl;
    }
}

// The tags of a text in order: [M1], [D1], [P4] and the like.
std::vector<std::string> tagsOf(const std::string& text) {
    std::vector<std::string> tags;
    const std::regex tag(R"(\[([MDWP][0-9]+)\])");
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) tags.push_back((*it)[1]);
    return tags;
}

// The body of the HLSL function `name`: from its signature to the first
// closing brace at the start of a line.
std::string functionBody(const std::string& source, const std::string& name) {
    const std::size_t start = source.find(" " + name + "(");
    EXPECT_NE(start, std::string::npos) << name << " is not in water_mesh.fx";
    if (start == std::string::npos) return "";
    return source.substr(start, source.find("\n}", start) - start);
}

// The blocks of an assembly file: from each comment line that starts with a
// tag to the next, by tag, in their order.
std::vector<std::pair<std::string, std::string>> assemblyBlocks(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> blocks;
    std::istringstream lines(exampleFile(name));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("// [", 0) == 0)
            blocks.emplace_back(tagsOf(line.substr(0, line.find(']') + 1)).at(0), "");
        else if (!blocks.empty())
            blocks.back().second += line + "\n";
    }
    return blocks;
}

std::vector<std::string> assemblyTags(const std::string& name) {
    std::vector<std::string> tags;
    for (const auto& block : assemblyBlocks(name)) tags.push_back(block.first);
    return tags;
}

// Each assembly twin of the mesh material implements its HLSL function's
// blocks, all of them and in their order: the vertex shaders placeVertex's
// and their own, the pixel shader meshPixel's.
TEST(Look, MeshMaterialAssemblyHasTheBlocksOfItsHlsl) {
    const std::string source = exampleFile("water_mesh.fx");
    ASSERT_FALSE(source.empty());
    const auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> place = tagsOf(functionBody(source, "placeVertex"));
    struct Twin {
        const char* assembly;
        std::vector<std::string> expected;
    };
    const Twin twins[] = {
        {"water_mesh_vs30.asm", joined(place, tagsOf(functionBody(source, "meshVertex")))},
        {"water_displaced_vs30.asm", joined(place, tagsOf(functionBody(source, "displacedVertex")))},
        {"water_mesh_ps30.asm", tagsOf(functionBody(source, "meshPixel"))},
    };
    for (const Twin& twin : twins) {
        EXPECT_GE(twin.expected.size(), 5u) << twin.assembly;
        EXPECT_EQ(assemblyTags(twin.assembly), twin.expected) << twin.assembly;
    }
    EXPECT_EQ(tagsOf(functionBody(source, "displacedVertex")), std::vector<std::string>{"D1"});

    // The blocks of placeVertex stand in both vertex shaders to the letter.
    const auto flat = assemblyBlocks("water_mesh_vs30.asm");
    const auto displaced = assemblyBlocks("water_displaced_vs30.asm");
    for (std::size_t k = 0; k < place.size(); ++k) {
        ASSERT_LT(k, std::min(flat.size(), displaced.size()));
        EXPECT_EQ(displaced[k], flat[k]) << "[" << place[k] << "] differs between the two vertex shaders";
    }
}

// The wind moves the water past the eye: the full-screen eye stands upwind
// of where it stood by the drift, and a calm or no time moves nothing.
TEST(Look, WindDriftsTheFullScreenWater) {
    float calm[6][4];
    waterConstants(WaterLook{}, calm);
    struct Case {
        float direction, speed, seconds;
        float x, z;  // the eye's place on the water
    };
    const Case cases[] = {
        {0.0f, 2.0f, 3.0f, -6.0f, 0.0f},
        {1.5707964f, 0.5f, 4.0f, 0.0f, -2.0f},
        {3.1415927f, 1.0f, 1.0f, 1.0f, 0.0f},
        {0.7f, 0.0f, 100.0f, 0.0f, 0.0f},
        {0.7f, 3.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        WaterLook look;
        look.windDirection = c.direction;
        look.windSpeed = c.speed;
        look.windSeconds = c.seconds;
        float windy[6][4];
        waterConstants(look, windy);
        EXPECT_NEAR(windy[0][0], c.x, 1e-5f) << c.direction << " " << c.speed << " " << c.seconds;
        EXPECT_NEAR(windy[0][2], c.z, 1e-5f) << c.direction << " " << c.speed << " " << c.seconds;
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 4; ++k)
                if (r != 0 || (k != 0 && k != 2)) {
                    EXPECT_EQ(windy[r][k], calm[r][k]) << r << "," << k;
                }
    }
}

// The camera orbits its focus: for any yaw and distance the eye stands that
// far from the same point of the water and looks down at it; the default
// camera stands exactly over the origin; the sun never moves with it.
TEST(Look, CameraOrbitsItsFocusAndLeavesTheSun) {
    const WaterLook standard;
    float place[2];
    eyePlace(standard, place);
    EXPECT_EQ(place[0], 0.0f);
    EXPECT_EQ(place[1], 0.0f);
    float sunward[6][4];
    waterConstants(standard, sunward);
    const float focus[2] = {kDefaultEyeDistance * std::cos(kDefaultEyeYaw), kDefaultEyeDistance * std::sin(kDefaultEyeYaw)};
    struct Case {
        float yaw, distance, height;
    };
    const Case cases[] = {{kDefaultEyeYaw, 10.0f, 7.0f}, {0.0f, 40.0f, 7.0f}, {-2.5f, 3.0f, 20.0f}, {3.0f, 200.0f, 1.0f}};
    for (const Case& c : cases) {
        WaterLook look;
        look.eyeYaw = c.yaw;
        look.eyeDistance = c.distance;
        look.eyeHeight = c.height;
        eyePlace(look, place);
        EXPECT_NEAR(std::hypot(focus[0] - place[0], focus[1] - place[1]), c.distance, 1e-4f * c.distance) << c.yaw;
        // The forward ray meets the water at the focus.
        const EyeBasis b = eyeBasis(look);
        ASSERT_LT(b.forward[1], 0.0f) << c.yaw;
        const float reach = c.height / -b.forward[1];
        EXPECT_NEAR(place[0] + reach * b.forward[0], focus[0], 1e-3f * c.distance) << c.yaw;
        EXPECT_NEAR(place[1] + reach * b.forward[2], focus[1], 1e-3f * c.distance) << c.yaw;
        float c6[6][4];
        waterConstants(look, c6);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c6[1][k], sunward[1][k]) << "the sun moved with the camera";
        EXPECT_EQ(c6[0][0], place[0]);
        EXPECT_EQ(c6[0][2], place[1]);
    }
}

TEST(Look, FollowsTheTableEntries) {
    ParameterTable table;
    assignDefaults(table, {.octaves = 8, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.5f});
    float defaults[6][4];
    waterConstants(lookFromTable(table), defaults);
    float plain[6][4];
    waterConstants(WaterLook{}, plain);
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(defaults[r][k], plain[r][k]) << r << "," << k;

    table.setFloat(PARAM_SUN_STRENGTH, 6.0f);
    table.setFloat(PARAM_ELEVATION, 3.0f);
    table.setFloat(PARAM_STRENGTH, 1.8f);
    float tuned[6][4];
    waterConstants(lookFromTable(table), tuned);
    EXPECT_EQ(tuned[2][3], 6.0f);                          // sun strength
    EXPECT_EQ(tuned[0][1], 3.0f);                          // eye height
    EXPECT_FLOAT_EQ(tuned[3][2], 2.0f * defaults[3][2]);   // slope gains follow the strength
    EXPECT_FLOAT_EQ(tuned[3][3], 2.0f * defaults[3][3]);
}

}  // namespace
}  // namespace swell
