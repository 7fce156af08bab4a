// swell-preview --setup: the block on standard output and in setup.txt is the
// set-up of the tuned options, the same text swell-viewer's `c` prints for
// that tuning (tools/viewer/expected/keys_print_setup.txt, the viewer's
// output in its test, which starts with the block).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/setup_block.h"
#include "params/parameter_description.h"
#include "preview/setup_output.h"
#include "tool_runner.h"

namespace swell::preview {
namespace {

using test::readFile;
using test::runTool;
using test::TempDir;

const std::vector<std::string> kTuned = {"--octaves", "12", "--falloff", "0.6", "--set", "Sun strength=6"};

TEST(SetupOutput, PrintsAndWritesTheBlockOfTheTuning) {
    TempDir out;
    std::vector<std::string> args = {"--out", out.path(), "--frames", "8", "--setup"};
    args.insert(args.end(), kTuned.begin(), kTuned.end());
    const auto run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string file = readFile(out / kSetupFile);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.substr(0, file.find('\n')), "Noiseinit(128, 0, 12, 0.6, 2, 1.25);");
    // Standard output: the block, then the line that counts the files.
    EXPECT_EQ(run.out.substr(0, file.size()), file);
    EXPECT_EQ(run.out.substr(file.size()), "wrote 14 files to " + out.path() + "\n");

    // The block of the tuned table and look, which the viewer prints too.
    ParameterTable table;
    assignDefaults(table, WaterArgs{.octaves = 12, .falloff = 0.6f, .speed = kToolDefaults.speed, .multiplier = kToolDefaults.multiplier});
    table.setFloat(PARAM_SUN_STRENGTH, 6.0f);
    EXPECT_EQ(file, setup::setupBlock(argumentsFromTable(table, 128), lookFromTable(table)));
    const std::string viewer = readFile(SWELL_EXAMPLES_DIR "/../tools/viewer/expected/keys_print_setup.txt");
    EXPECT_EQ(viewer.substr(0, file.size()), file);
    // The zip's README shows the game developer this very block.
    const std::string readme = readFile(SWELL_EXAMPLES_DIR "/../packaging/README-win32.md");
    EXPECT_NE(readme.find("```c\n" + file + "```\n"), std::string::npos) << "README-win32.md shows another block";
}

// The wind of the options is the material's.
TEST(SetupOutput, CarriesTheWindOfTheOptions) {
    TempDir out;
    const auto run = runTool({"--out", out.path(), "--frames", "1", "--setup", "--wind-direction", "0",
                              "--wind-speed", "1.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = test::readFile(out / kSetupFile);
    EXPECT_NE(file.find("\nfloat4 wind = {1, 0, 1.5, 0};  // c6: "), std::string::npos) << file;
}

TEST(SetupOutput, ARunWithoutItTakesAnEarlierSetupAway) {
    TempDir out;
    ASSERT_EQ(runTool({"--out", out.path(), "--frames", "4", "--setup"}).status, 0);
    ASSERT_FALSE(readFile(out / kSetupFile).empty());
    const auto run = runTool({"--out", out.path(), "--frames", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Noiseinit"), std::string::npos);
    const auto names = test::listFolder(out.path());
    EXPECT_EQ(std::find(names.begin(), names.end(), kSetupFile), names.end());
}

TEST(SetupOutput, ProbeRefusesIt) {
    TempDir out;
    const auto run = runTool({"probe", "--at", "1,2", "--out", out.path(), "--setup"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--setup is not for 'probe'"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace swell::preview
