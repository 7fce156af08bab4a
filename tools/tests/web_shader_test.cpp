// The web page's pixel shader (web/water.frag.glsl) is the example shader's
// (examples/water.hlsl): block [Pn] for block, statement for statement, once
// HLSL's float2/3/4 read as GLSL's vec2/3/4, and the same texel constants.
// Only the sampling differs (the page filters R16UI texels itself), and that
// lies outside the blocks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The code of each [Pn] block of the pixel shader: from the line that tags it
// to the next tag or the return, comments dropped, white space collapsed,
// HLSL's vector type names in GLSL's spelling.
std::map<int, std::string> pixelBlocks(const std::string& source) {
    std::map<int, std::string> blocks;
    const std::regex tag(R"(^\s*// \[P([0-9]+)\])");
    std::istringstream lines(source);
    std::string line;
    int current = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, tag)) {
            current = std::stoi(m[1]);
            EXPECT_EQ(blocks.count(current), 0u) << "[P" << current << "] twice";
            blocks[current];
            continue;
        }
        if (current == 0) continue;
        if (std::regex_search(line, std::regex(R"(^\s*(return\b|pixelColour\s*=|\}))"))) {
            current = 0;
            continue;
        }
        line = std::regex_replace(line, std::regex(R"(^\s*//.*$)"), "");
        line = std::regex_replace(line, std::regex(R"(\bfloat([234])\b)"), "vec$1");
        blocks[current] += line + " ";
    }
    for (auto& [n, code] : blocks) code = std::regex_replace(code, std::regex(R"(\s+)"), " ");
    return blocks;
}

std::map<std::string, std::string> texelConstants(const std::string& source) {
    std::map<std::string, std::string> constants;
    const std::regex declaration(R"(const float (kTexel\w*) = ([^;]+);)");
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
        constants[(*it)[1]] = (*it)[2];
    return constants;
}

TEST(WebShader, PixelBlocksAreTheExampleShaders) {
    const auto hlsl = pixelBlocks(readFile(SWELL_EXAMPLES_DIR "/water.hlsl"));
    const auto glsl = pixelBlocks(readFile(SWELL_WEB_DIR "/water.frag.glsl"));
    ASSERT_EQ(hlsl.size(), 13u) << "examples/water.hlsl should tag [P1] to [P13]";
    ASSERT_EQ(glsl.size(), hlsl.size());
    for (const auto& [n, code] : hlsl) {
        ASSERT_EQ(glsl.count(n), 1u) << "web/water.frag.glsl has no [P" << n << "]";
        EXPECT_FALSE(code.empty() || code == " ") << "[P" << n << "] is empty";
        EXPECT_EQ(glsl.at(n), code) << "[P" << n << "] differs";
    }
}

TEST(WebShader, TexelConstantsAreTheExampleShaders) {
    const auto hlsl = texelConstants(readFile(SWELL_EXAMPLES_DIR "/water.hlsl"));
    const auto glsl = texelConstants(readFile(SWELL_WEB_DIR "/water.frag.glsl"));
    ASSERT_EQ(hlsl.size(), 3u);
    EXPECT_EQ(glsl, hlsl);
}

}  // namespace
