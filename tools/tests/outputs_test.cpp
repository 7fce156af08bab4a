// The program's outputs: the same arguments give the same bytes, the texture
// images hold the device's texels, the probe prints the height query, and a
// failure leaves no file behind.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "support/memory_device.h"
#include "swell/core.h"
#include "preview/output_folder.h"
#include "preview/png_io.h"
#include "preview/run.h"
#include "support/generator_fixture.h"
#include "support/manual_clock.h"
#include "tool_runner.h"

#ifdef SWELL_PREVIEW_GIF
#include <gif_lib.h>
#endif

namespace swell::preview {
namespace {

using test::listFolder;
using test::readFile;
using test::runTool;
using test::TempDir;

// The generator of the arguments below, run in this process with the memory
// device and a hand-driven clock that reads k * 1000 / fps ms (whole fps).
struct Reference {
    // The clock reads 0 before the generator is built, because members are initialised in the
    // order of their declaration and not in the order of this list.
    Reference(const swell::test::GeneratorSetup& setup) : clock(0), generator(setup, device.device()) {}
    void run(int updates, int fps) {
        // Counting starts at 1, so the first update already sees one frame interval. The division
        // drops the fraction: at 60 per second the clock reads 16, 33, 50 ms and, at the seventh
        // update, 116. Multiplying before dividing keeps that rounding from adding up over the
        // run.
        for (int k = 1; k <= updates; ++k) {
            clock.set(static_cast<std::uint32_t>(k * 1000 / fps));
            generator.update();
        }
    }
    // The declaration order is needed: the generator is constructed with this device, so the
    // device has to exist first, and it is destroyed last, after the generator.
    MemoryDevice device;
    swell::test::ManualClock clock;
    swell::test::FreshGenerator generator;
};

// Runs the tool twice with equal arguments into separate folders, then compares the file lists and
// the contents byte for byte.
TEST(Outputs, SameArgumentsGiveTheSameBytes) {
    TempDir a, b;
    // Twelve updates with every fourth kept give the frames 4, 8 and 12, which are the three frame
    // files in the expected list.
    const std::vector<std::string> common = {"--frames", "12", "--every", "4", "--octaves", "8",
                                             "--set", "Sun strength=6"};
    std::vector<std::string> argsA = common, argsB = common;
    argsA.insert(argsA.end(), {"--out", a.path()});
    argsB.insert(argsB.end(), {"--out", b.path()});
    const auto runA = runTool(argsA), runB = runTool(argsB);
    ASSERT_EQ(runA.status, 0) << runA.err;
    ASSERT_EQ(runB.status, 0) << runB.err;
    EXPECT_EQ(runA.err, "");  // no progress bar when standard error is not a terminal

    // The manifest of what the run wrote, too: the same outputs, the same list.
    std::vector<std::string> expected = {kManifestFile,       "contact_sheet.png", "frame_0004.png",
                                         "frame_0008.png",    "frame_0012.png",    "mips0.png",
                                         "mips0_view.png",    "mips1.png",         "mips1_view.png",
                                         "shaded.png",        "texture0.png",      "texture0_view.png",
                                         "texture1.png",      "texture1_view.png"};
#ifdef SWELL_PREVIEW_GIF
    // The comparison below depends on order, so the GIF goes where its name sorts: after the
    // manifest and before contact_sheet.png.
    expected.insert(expected.begin() + 1, "animation.gif");
#endif
    EXPECT_EQ(listFolder(a.path()), expected);
    // Fatal when the lists differ, since the loop reads the names of the first folder from the
    // second one too.
    ASSERT_EQ(listFolder(a.path()), listFolder(b.path()));
    for (const std::string& name : listFolder(a.path())) {
        const std::string bytesA = readFile(a / name), bytesB = readFile(b / name);
        // Two empty files would compare equal, so emptiness is checked separately.
        EXPECT_FALSE(bytesA.empty()) << name;
        // Comparing inside EXPECT_TRUE keeps the raw image bytes out of the failure message, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(bytesA == bytesB) << name << " differs between two runs";
    }
}

// Runs the tool, repeats the same updates in this process on a Reference, and compares the decoded
// images with the memory device's texels, first the top level and then the whole mip chain.
TEST(Outputs, TextureImagesHoldTheDeviceTexels) {
    TempDir out;
    const auto run = runTool({"--frames", "7", "--every", "7", "--octaves", "9", "--falloff", "0.6", "--speed", "3",
                              "--multiplier", "1.5", "--out", out.path()});
    ASSERT_EQ(run.status, 0) << run.err;

    // No --size is passed to the tool, so the 128 here has to match its default. The other values
    // repeat the arguments above.
    Reference reference({.size = 128, .octaves = 9, .falloff = 0.6f, .speed = 3.0f, .multiplier = 1.5f});
    // The 60 likewise stands for the tool's default frame rate, because the run gives no --fps.
    reference.run(7, 60);

    for (int t = 0; t < 2; ++t) {
        const int id = reference.device.idOf(reference.generator->textures[t]);
        // A negative id would mean that the device does not know the texture; the texel lookups
        // below need a valid one.
        ASSERT_GE(id, 0);
        DecodedPng level0, chain;
        std::string error;
        ASSERT_TRUE(readPng(out / kTextureFiles[t], level0, error)) << error;
        ASSERT_TRUE(readPng(out / kMipFiles[t], chain, error)) << error;
        // The dimensions and the format are asserted before the samples are indexed: with one
        // 16-bit channel, sample r * 128 + k is exactly the texel in row r and column k.
        ASSERT_EQ(level0.width, 128);
        ASSERT_EQ(level0.height, 128);
        ASSERT_EQ(level0.channels, 1);
        ASSERT_EQ(level0.bitDepth, 16);
        // Differences are counted and reported once per image; a check on each texel could print
        // 16384 failures.
        int differing = 0;
        for (int r = 0; r < 128; ++r)
            for (int k = 0; k < 128; ++k)
                differing += level0.samples[static_cast<std::size_t>(r * 128 + k)] != reference.device.texel(id, 0, r, k);
        EXPECT_EQ(differing, 0) << "texture " << t;

        // The chain: level m starts right of level m - 1, at the top edge.
        ASSERT_EQ(chain.width, 255);
        // The width of 255 is the sum of the level sides 128 + 64 + 32 + 16 + 8 + 4 + 2 + 1, and
        // the height is that of the largest level.
        ASSERT_EQ(chain.height, 128);
        // The column where the current level begins: 0 for level 0, then 128, 192, 224 and so on,
        // growing by the side of the level just compared.
        int left = 0;
        differing = 0;
        for (int m = 0; m < reference.device.levelCount(id); ++m) {
            const int side = 128 >> m;
            for (int r = 0; r < side; ++r)
                for (int k = 0; k < side; ++k)
                    differing += chain.samples[static_cast<std::size_t>(r * chain.width + left + k)] !=
                                 reference.device.texel(id, static_cast<UINT>(m), r, k);
            left += side;
        }
        EXPECT_EQ(differing, 0) << "mip chain of texture " << t;
    }
}

// --seed and --time: the texture images hold the texels of libswell's
// seeded generator sought to that time, and the run writes that one
// moment's images (no animation frames).
TEST(Outputs, SeededAndSoughtTexturesAreLibswells) {
    TempDir out;
    const auto run = runTool({"--seed", "5", "--time", "123.5", "--out", out.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(listFolder(out.path()),
              (std::vector<std::string>{kManifestFile, "mips0.png", "mips0_view.png", "mips1.png", "mips1_view.png",
                                        "shaded.png", "texture0.png", "texture0_view.png", "texture1.png",
                                        "texture1_view.png"}));
    const Options d;
    const WaterArgs& w = d.water;
    // Built from the tool's own default arguments, with the 5 given to --seed as the last one, so
    // the seed and the time are all that the command line adds.
    swell_generator* seeded = swell_create_seeded(w.size, w.octaves, w.falloff, w.speed, w.multiplier, 0, 5);
    // The unseeded generator is the control. Without it the test would also pass if the seed had
    // no effect on either side.
    swell_generator* plain = swell_create(w.size, w.octaves, w.falloff, w.speed, w.multiplier, 0);
    ASSERT_NE(seeded, nullptr);
    ASSERT_NE(plain, nullptr);
    // Both generators are sought to the same time, which leaves the seed as the only difference
    // between them.
    ASSERT_EQ(swell_seek(seeded, 123.5), SWELL_OK);
    ASSERT_EQ(swell_seek(plain, 123.5), SWELL_OK);
    for (int t = 0; t < 2; ++t) {
        DecodedPng level0;
        std::string error;
        ASSERT_TRUE(readPng(out / kTextureFiles[t], level0, error)) << error;
        ASSERT_EQ(level0.samples.size(), 128u * 128u);
        std::vector<std::uint16_t> want(128 * 128), unseeded(128 * 128);
        // The 256 equals 128 texels of 2 bytes, one row of the buffer, so the rows lie without
        // gaps and index i means the same texel in the buffer and in the PNG.
        ASSERT_EQ(swell_read_level(seeded, t, 0, want.data(), 256), SWELL_OK);
        ASSERT_EQ(swell_read_level(plain, t, 0, unseeded.data(), 256), SWELL_OK);
        int differing = 0, fromPlain = 0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            differing += level0.samples[i] != want[i];
            fromPlain += level0.samples[i] != unseeded[i];
        }
        EXPECT_EQ(differing, 0) << "texture " << t;
        // Some texels may agree by chance, so the test asks for more than 1000 of the 16384 to
        // differ and not for all of them.
        EXPECT_GT(fromPlain, 1000) << "texture " << t << ": the seed should give other water";
    }
    // The handles from the create calls are released by the caller, after the last read from them.
    swell_destroy(seeded);
    swell_destroy(plain);
}

// The tool prints one CSV row per update. A Reference is stepped alongside the rows and asked for
// the height at the same point, so a mismatch is reported with its frame.
TEST(Outputs, ProbeCsvIsTheHeightQueryBitForBit) {
    TempDir out;
    const int frames = 40;
    const auto run = runTool({"probe", "--at", "3.7,-12.25", "--frames", std::to_string(frames), "--fps", "24",
                              "--octaves", "16", "--set", "Noise strength=1.5", "--out", out.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(listFolder(out.path()), (std::vector<std::string>{kManifestFile, "probe.png"}));

    const Options d;  // the tool's own defaults for the arguments not given
    WaterArgs args = d.water;
    args.octaves = 16;
    Reference reference(args);
    // Mirrors --set "Noise strength=1.5" and comes before the first update, so the whole series is
    // computed with it.
    reference.generator.table.setFloat(PARAM_STRENGTH, 1.5f);

    std::istringstream csv(run.out);
    std::string line;
    // Takes the header off the stream, so that the loop below starts at the first data row.
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "frame,height");
    int rows = 0;
    float first = 0.0f;
    bool varies = false;
    // Here k is both the update number and the frame number expected in the row. The loop runs to
    // the end of the output and not to a fixed count; comparing rows with frames afterwards
    // catches missing and surplus rows alike.
    for (int k = 1; std::getline(csv, line); ++k) {
        ++rows;
        // At 24 per second the truncated clock reads 41, 83 and 125 ms for the first three
        // updates.
        reference.clock.set(static_cast<std::uint32_t>(k * 1000 / 24));
        reference.generator.update();
        const float expected = reference.generator->heightAt(3.7f, -12.25f);

        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, comma), std::to_string(k));
        char* end = nullptr;
        const float printed = std::strtof(line.c_str() + comma + 1, &end);
        // The number has to reach the end of the line; trailing characters would leave end
        // pointing at them.
        EXPECT_EQ(*end, '\0') << line;
        // Comparing bits is stricter than comparing floats: 0 and -0 count as different. The
        // printed decimals therefore have to carry enough digits to give back the very same float,
        // for which nine significant ones suffice.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(printed), std::bit_cast<std::uint32_t>(expected))
            << "frame " << k << ": printed " << line << ", query " << expected;
        // The first height is kept so that a series stuck at one value is noticed, even if the
        // query were stuck in the same way.
        if (k == 1) first = printed;
        varies = varies || printed != first;
    }
    EXPECT_EQ(rows, frames);
    EXPECT_TRUE(varies) << "the series should move over the run";
}

#ifdef SWELL_PREVIEW_GIF
TEST(Outputs, AnimationGifHoldsTheFramesLoopingAtTheirRate) {
    TempDir out;
    // Nine updates with every third kept give the updates 3, 6 and 9, hence the three images
    // expected below.
    const auto run = runTool({"--frames", "9", "--every", "3", "--fps", "30", "--out", out.path()});
    ASSERT_EQ(run.status, 0) << run.err;

    int error = 0;
    GifFileType* gif = DGifOpenFileName((out / kGifFile).c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    // Slurping decodes the whole file into SavedImages; the image count, extension blocks and
    // rasters read below are filled in by this call.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(gif->SWidth, kFrameWidth);
    EXPECT_EQ(gif->SHeight, kFrameHeight);

    // Looping is announced by an application extension with the 11-byte identifier NETSCAPE2.0. It
    // stands before the first image, so giflib attaches it to image 0. Only its presence is
    // checked, not the repeat count.
    bool loops = false;
    for (int e = 0; e < gif->SavedImages[0].ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = gif->SavedImages[0].ExtensionBlocks[e];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
            loops = true;
    }
    EXPECT_TRUE(loops);

    for (int f = 0; f < 3; ++f) {
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, f, &control), GIF_OK);
        // GIF delays are in hundredths of a second: 3 / 30 s is 0.1 s, or 10.
        EXPECT_EQ(control.DelayTime, 10);  // 3 updates at 30 per second

        // Each GIF frame is its PNG frame in at most 256 colours.
        DecodedPng png;
        std::string why;
        // For f = 0, 1, 2 the update numbers are 3, 6 and 9; the second argument repeats the
        // --frames of the run.
        ASSERT_TRUE(readPng(out / frameFileName(3 * (f + 1), 9), png, why)) << why;
        // The images are looked up in the file's global colour map, so one palette serves all
        // three frames.
        const ColorMapObject* map = gif->SColorMap;
        // The largest difference in a single colour channel over the frame. Reducing to a palette
        // shifts colours, so the check below allows up to 40 steps and does not ask for equality.
        int worst = 0;
        for (int p = 0; p < kFrameWidth * kFrameHeight; ++p) {
            // A raster byte is an index into the palette, not a colour; the PNG holds three
            // samples per pixel, hence 3 * p + ch below.
            const GifColorType c = map->Colors[gif->SavedImages[f].RasterBits[p]];
            const int channels[3] = {c.Red, c.Green, c.Blue};
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(channels[ch] - png.samples[static_cast<std::size_t>(3 * p + ch)]));
        }
        EXPECT_LE(worst, 40) << "frame " << f;
    }
    // Closing also frees the slurped images and the colour map, so nothing may use them after
    // this.
    DGifCloseFile(gif, &error);
}
#endif

// Failures: one clear line, a non-zero exit, and no file left behind.
struct FailureCase {
    const char* title;
    // Prepares the folder and returns the arguments.
    std::vector<std::string> (*prepare)(const TempDir& dir);
    // In the table below, 2 goes with a refused command line and 1 with an output folder that
    // cannot be used.
    int status;
    // The message with <dir> standing for the folder.
    const char* message;
    // What the folder holds afterwards.
    std::vector<std::string> leftInDir;
};

// Replaces until no marker is left, since some messages name the folder twice. The loop ends only
// if dir does not itself contain the marker text.
std::string replaceDir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("<dir>")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before the tool starts.
void makeFile(const std::string& path) { std::ofstream(path) << "x"; }

// The lambdas capture nothing and so convert to the plain function pointer in FailureCase. They
// receive the folder as an argument because its path is known only once the test runs. In the rows
// with status 2 the folder stays empty: the arguments are refused before "out" is created.
const FailureCase kFailures[] = {
    {"unknown_parameter",
     [](const TempDir& d) -> std::vector<std::string> { return {"--set", "Foo=1", "--out", d / "out"}; }, 2,
     "swell-preview: --set: unknown parameter 'Foo' (--help lists the names)\n", {}},
    {"value_of_wrong_kind",
     [](const TempDir& d) -> std::vector<std::string> { return {"--set", "Octaves=many", "--out", d / "out"}; }, 2,
     "swell-preview: --set: 'Octaves' is an integer and takes a whole number: 'many' is not a whole number\n", {}},
    {"not_a_number",
     [](const TempDir& d) -> std::vector<std::string> { return {"--speed", "fast", "--out", d / "out"}; }, 2,
     "swell-preview: --speed: 'fast' is not a number\n", {}},
    {"negative_frames",
     [](const TempDir& d) -> std::vector<std::string> { return {"--frames", "-1", "--out", d / "out"}; }, 2,
     "swell-preview: --frames: the number of updates cannot be negative (got -1)\n", {}},
    {"folder_below_a_file",
     [](const TempDir& d) -> std::vector<std::string> {
         // A regular file in the middle of the path, so no folder can be made below it. The
         // message names both the requested path and the part that is in the way.
         makeFile(d / "file");
         return {"--frames", "1", "--out", d / "file/out"};
     },
     1, "swell-preview: output folder '<dir>/file/out': '<dir>/file' is not a folder\n", {"file"}},
    {"folder_is_a_file",
     [](const TempDir& d) -> std::vector<std::string> {
         makeFile(d / "file");
         return {"probe", "--at", "0,0", "--frames", "1", "--out", d / "file"};
     },
     1, "swell-preview: output folder '<dir>/file': '<dir>/file' is not a folder\n", {"file"}},
    {"image_name_taken_by_a_folder",
     [](const TempDir& d) -> std::vector<std::string> {
         // A folder occupies the name of an image while the output folder itself is usable, so the
         // refusal has to come from looking at the names inside it.
         std::filesystem::create_directory(d / "shaded.png");
         return {"--frames", "2", "--every", "1", "--out", d.path()};
     },
     // Refused before anything is written.
     1,
     "swell-preview: output folder '<dir>': 'shaded.png' is not a file swell-preview wrote there (or it was changed "
     "since); move it or choose another folder\n",
     {"shaded.png"}},
    {"plot_name_taken_by_a_folder",
     [](const TempDir& d) -> std::vector<std::string> {
         std::filesystem::create_directory(d / "probe.png");
         return {"probe", "--at", "1,1", "--frames", "3", "--out", d.path()};
     },
     1,
     "swell-preview: output folder '<dir>': 'probe.png' is not a file swell-preview wrote there (or it was changed "
     "since); move it or choose another folder\n",
     {"probe.png"}},
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.title; }

class Failures : public ::testing::TestWithParam<FailureCase> {};

// Prepares a fresh folder, runs the tool on it, and checks the exit status, the complete error
// output and what the folder holds afterwards.
TEST_P(Failures, OneMessageAndNothingHalfWritten) {
    TempDir dir;
    const FailureCase& c = GetParam();
    const auto run = runTool(c.prepare(dir));
    EXPECT_EQ(run.status, c.status);
    // The whole of standard error is compared, so a second message or a leftover of the progress
    // bar would fail the test as well.
    EXPECT_EQ(run.err, replaceDir(c.message, dir.path()));
    EXPECT_EQ(listFolder(dir.path()), c.leftInDir);  // no temporaries, no output folder made
    // What was written before the failure is whole.
    for (const std::string& name : listFolder(dir.path())) {
        // The length test has to come first: for a name shorter than four characters, size() - 4
        // would wrap around and substr would throw. Folders are skipped because some rows create
        // one called shaded.png or probe.png.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png" ||
            std::filesystem::is_directory(dir / name))
            continue;
        DecodedPng png;
        std::string error;
        EXPECT_TRUE(readPng(dir / name, png, error)) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& p) { return std::string(p.param.title); });

TEST(Outputs, HelpShowsTheDefaultsAndSucceeds) {
    const auto run = runTool({"--help"});
    EXPECT_EQ(run.status, 0);
    // The expected number comes from a default-constructed Options, so the help text is held to
    // the default in force and not to a copy of it.
    EXPECT_NE(run.out.find("(default " + std::to_string(Options{}.frames) + ")"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace swell::preview
