// swell-preview under hostile conditions: standard output that cannot be
// written, limits on memory, file size and threads, paths the system cannot
// take, signals in the middle of a write, a full disk, a reused folder, and
// options whose effect is not what they seem. Each bad case gives one clear
// line and a non-zero exit, and leaves nothing half-written and no
// temporary; each warning is one line.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <thread>

#include "common/atomic_file.h"
#include "preview/output_folder.h"
#include "preview/png_io.h"
#include "tool_runner.h"

#if defined(__SANITIZE_ADDRESS__)
#define SWELL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWELL_UNDER_ASAN 1
#endif
#endif

namespace swell::preview {
namespace {

using test::listFolder;
using test::readFile;
using test::RunHow;
using test::runTool;
using test::TempDir;

std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// A temporary's name (".name.XXXXXX"); the run's manifest is none.
bool isTemporary(const std::string& name) { return name[0] == '.' && name != kManifestFile; }

// Every file left is whole: a PNG decodes, and no temporary is there.
void expectWholeFiles(const std::string& folder) {
    for (const std::string& name : listFolder(folder)) {
        EXPECT_FALSE(isTemporary(name)) << "temporary left: " << name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".png" && !std::filesystem::is_directory(folder + "/" + name)) {
            DecodedPng png;
            std::string error;
            EXPECT_TRUE(readPng(folder + "/" + name, png, error)) << error;
        }
    }
}

struct HostileCase {
    const char* title;
    // The arguments, with <out> standing for a fresh output folder.
    std::vector<std::string> args;
    RunHow how;
    int status;
    std::string says;  // the one line on standard error contains this
    bool outputFolderMade;  // whether <out> exists afterwards
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.title; }

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, OneLineNonZeroExitNothingHalfWritten) {
    const HostileCase& c = GetParam();
#ifdef SWELL_UNDER_ASAN
    if (c.how.shellFirst.find("ulimit -v") != std::string::npos)
        GTEST_SKIP() << "a limit on virtual memory leaves AddressSanitizer no room to start";
#endif
    TempDir dir;
    const std::string out = dir / "out";
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "<out>") a = out;
    const auto run = runTool(args, c.how);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
    EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_LT(run.err.size(), 400u) << "echoed input is not cut";
    for (char ch : run.err)
        EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n') << "a raw control character in " << run.err;
    EXPECT_EQ(std::filesystem::exists(out), c.outputFolderMade);
    EXPECT_TRUE(listFolder(dir.path()) == (c.outputFolderMade ? std::vector<std::string>{"out"}
                                                              : std::vector<std::string>{}));
    if (c.outputFolderMade) expectWholeFiles(out);
}

const std::string kLongValue(120000, 'w');

const HostileCase kHostileCases[] = {
    // Standard output that cannot be written is a failure, not a success.
    {"help_to_a_full_stdout", {"--help"}, {"/dev/full", "", {}}, 1,
     "swell-preview: cannot write to standard output: No space left on device", false},
    {"version_to_a_full_stdout", {"--version"}, {"/dev/full", "", {}}, 1,
     "swell-preview: cannot write to standard output: No space left on device", false},
    {"images_to_a_full_stdout", {"--frames", "1", "--every", "1", "--out", "<out>"}, {"/dev/full", "", {}}, 1,
     "swell-preview: cannot write to standard output: No space left on device", true},
    // The CSV failure is reported at once, with the reason, and nothing is
    // written after it (no plot, the folder taken back).
    {"probe_to_a_full_stdout", {"probe", "--at", "0,0", "--frames", "100000", "--out", "<out>"}, {"/dev/full", "", {}}, 1,
     "swell-preview: cannot write the CSV to standard output: No space left on device", false},
    // A reader that stops reading: the write that finds the pipe closed is a
    // failure with its reason, not a silent death by SIGPIPE.
    {"probe_into_a_closed_pipe", {"probe", "--at", "0,0", "--frames", "100000", "--out", "<out>"},
     {"", "", {"/bin/bash", "-c", "set -o pipefail; \"$0\" \"$@\" | head -1 >/dev/null"}}, 1,
     "swell-preview: cannot write the CSV to standard output: Broken pipe", false},
    // The probe keeps no series of --frames values: with 2^31 - 1 updates
    // under a 600 MB limit it starts, and stops at the first failed write.
    {"probe_memory_is_bounded", {"probe", "--at", "0,0", "--frames", "2147483647", "--out", "<out>"},
     {"/dev/full", "ulimit -v 600000", {}}, 1, "cannot write the CSV to standard output: No space left on device", false},
    // A file beyond the size limit fails with the system's reason instead of
    // SIGXFSZ ending the process with its temporary left.
    {"file_size_limit", {"--frames", "1", "--every", "1", "--out", "<out>"}, {"", "ulimit -f 8", {}}, 1,
     "frame_0001.png': File too large", false},
    // Non-finite numbers are outside every entry's range, in a named option
    // as through --set: refused before anything is written (the set-up block
    // never carries an infinity no script takes).
    {"minus_infinity_with_setup", {"--falloff", "-inf", "--setup", "--out", "<out>"}, {}, 2,
     "swell-preview: --falloff: \"Noise falloff\" takes -1 to 2 (ratio), not '-inf'", false},
    {"infinity_spelt_out", {"--speed", "Infinity", "--out", "<out>"}, {}, 2,
     "swell-preview: --speed: \"Animation speed\" takes -20 to 20 (base frames per second), not 'Infinity'", false},
    {"not_a_number_through_set", {"--set", "Noise strength=nan", "--setup", "--out", "<out>"}, {}, 2,
     "swell-preview: --set: \"Noise strength\" takes 0 to 4 (world units per noise unit), not 'nan'", false},
    {"infinity_through_set", {"--set", "Sun location vertical=inf", "--out", "<out>"}, {}, 2,
     "swell-preview: --set: \"Sun location vertical\" takes 0 to 1.5708 (radians from the zenith), not 'inf'",
     false},
    {"out_of_range_typed", {"--set", "Noise falloff=-5", "--octaves", "100", "--out", "<out>"}, {}, 2,
     "swell-preview: --set: \"Noise falloff\" takes -1 to 2 (ratio), not '-5'", false},
    // --help as the value of another option is that option's value.
    {"help_as_a_value", {"--set", "--help", "--out", "<out>"}, {}, 2,
     "swell-preview: --set '--help': expected \"Name=value\"", false},
    // Echoed input is cut.
    {"long_value_is_cut", {"--set", "Wave height=" + kLongValue, "--out", "<out>"}, {}, 2,
     "unknown parameter 'Wave height'", false},
    {"long_unknown_option_is_cut", {"--" + kLongValue, "1"}, {}, 2, "(120002 characters)", false},
    // Picture sides outside what the tools draw are refused with the limits.
    {"width_too_small", {"--width", "8", "--out", "<out>"}, {}, 2,
     "--width: the picture side must be 16 to 8192 pixels (got 8)", false},
    {"height_too_large", {"--height", "8193", "--out", "<out>"}, {}, 2,
     "--height: the picture side must be 16 to 8192 pixels (got 8193)", false},
    // --version stands alone; as another option's value it is that value.
    {"version_with_other_options", {"--version", "--frames", "1", "--out", "<out>"}, {}, 2,
     "swell-preview: --version takes no other arguments", false},
    {"version_after_other_options", {"--frames", "1", "--version", "--out", "<out>"}, {}, 2,
     "swell-preview: --version takes no other arguments", false},
    {"version_as_a_value", {"--set", "--version", "--out", "<out>"}, {}, 2,
     "swell-preview: --set '--version': expected \"Name=value\"", false},
    // Echoed control characters are escaped on the way to the terminal.
    {"escape_sequence_is_escaped", {"--set", "\x1b[31mRED\x1b[0m=1", "--out", "<out>"}, {}, 2,
     "unknown parameter '\\x1b[31mRED\\x1b[0m'", false},
};

INSTANTIATE_TEST_SUITE_P(Table, Hostile, ::testing::ValuesIn(kHostileCases),
                         [](const auto& p) { return std::string(p.param.title); });

// Paths the system cannot take are refused before any folder is made.
TEST(HostilePaths, LongerThanTheSystemTakesLeavesNothing) {
    TempDir dir;
    std::string deep = dir.path();
    while (deep.size() < PATH_MAX + 100) deep += "/abcdefghij";
    std::string wide = dir / std::string(NAME_MAX + 1, 'n') + "/x";
    for (const std::string& out : {deep, wide}) {
        const auto run = runTool({"--frames", "1", "--out", out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find("longer than the system takes"), std::string::npos) << run.err;
        EXPECT_LT(run.err.size(), 400u);
        EXPECT_TRUE(listFolder(dir.path()).empty());
    }
}

// Octave counts the generator treats otherwise than they read give one line
// each, and the run goes on as the plug-in would.
// Octave counts outside 1 to 32 (which the generator would clamp or not
// animate) are refused with the entry's range; a probe that can only print 0
// is run with a warning that says so.
TEST(Warnings, OctaveCountsOutsideOneToThirtyTwoSayWhatHappens) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--octaves", "0"}, 2, "swell-preview: --octaves: \"Octaves\" takes 1 to 32 (octaves), not '0'"},
        {{"--octaves", "-5"}, 2, "swell-preview: --octaves: \"Octaves\" takes 1 to 32 (octaves), not '-5'"},
        {{"--octaves", "33"}, 2, "swell-preview: --octaves: \"Octaves\" takes 1 to 32 (octaves), not '33'"},
        {{"--set", "Octaves=40"}, 2, "swell-preview: --set: \"Octaves\" takes 1 to 32 (octaves), not '40'"},
        {{"probe", "--at", "1,2", "--octaves", "3"}, 0,
         "swell-preview: warning: probe with 3 octaves prints 0 for every update"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "2", "--every", "2", "--out", dir / "out"});
        const auto run = runTool(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
    }
    TempDir quiet;
    EXPECT_EQ(runTool({"--octaves", "32", "--frames", "1", "--out", quiet / "out"}).err, "");
}

// A reused folder ends up holding this run's outputs only. What goes is what
// an earlier run wrote there, as its manifest lists it: files that are not
// the preview's own stay, and so does a file with one of the preview's names
// that the preview did not write (a user's frame_0001.png) or that was
// changed after the run that wrote it.
TEST(ReusedFolder, HoldsOnlyThisRunsOutputs) {
    TempDir dir;
    const std::string out = dir / "out";
    std::filesystem::create_directory(out);
    std::ofstream(out + "/notes.txt") << "mine";
    std::ofstream(out + "/frame_12.png") << "not a name the preview writes";
    std::ofstream(out + "/frame_0001.png") << "a user's file with a preview name";
    ASSERT_EQ(runTool({"--frames", "24", "--every", "4", "--out", out}).status, 0);
    std::ofstream(out + "/frame_0020.png", std::ios::app) << "changed since";
    ASSERT_EQ(runTool({"--frames", "8", "--every", "4", "--out", out}).status, 0);
    std::vector<std::string> expected = {kManifestFile,       "contact_sheet.png", "frame_0001.png",
                                         "frame_0004.png",    "frame_0008.png",    "frame_0020.png",
                                         "frame_12.png",      "mips0.png",         "mips0_view.png",
                                         "mips1.png",         "mips1_view.png",    "notes.txt",
                                         "shaded.png",        "texture0.png",      "texture0_view.png",
                                         "texture1.png",      "texture1_view.png"};
#ifdef SWELL_PREVIEW_GIF
    expected.insert(expected.begin() + 1, "animation.gif");
#endif
    EXPECT_EQ(listFolder(out), expected);
    // No animation frames this time: no frames, sheet or GIF of the last run stay.
    ASSERT_EQ(runTool({"--frames", "0", "--out", out}).status, 0);
    EXPECT_EQ(listFolder(out),
              (std::vector<std::string>{kManifestFile, "frame_0001.png", "frame_0020.png", "frame_12.png", "mips0.png",
                                        "mips0_view.png", "mips1.png", "mips1_view.png", "notes.txt", "shaded.png",
                                        "texture0.png", "texture0_view.png", "texture1.png", "texture1_view.png"}));
    ASSERT_EQ(runTool({"probe", "--at", "0,0", "--frames", "3", "--out", out}).status, 0);
    EXPECT_EQ(listFolder(out), (std::vector<std::string>{kManifestFile, "frame_0001.png", "frame_0020.png",
                                                         "frame_12.png", "notes.txt", "probe.png"}));
    EXPECT_EQ(readFile(out + "/notes.txt"), "mine");
    EXPECT_EQ(readFile(out + "/frame_0001.png"), "a user's file with a preview name");
    // A folder the preview never finished a run in: nothing of a preview name is taken.
    TempDir fresh;
    std::ofstream(fresh / "shaded_old.png") << "x";
    std::ofstream(fresh / "frame_0002.png") << "mine too";
    ASSERT_EQ(runTool({"--frames", "1", "--every", "1", "--out", fresh.path()}).status, 0);
    EXPECT_EQ(readFile(fresh / "frame_0002.png"), "mine too");
}

// The contact sheet is readable and bounded whatever the run's length.
TEST(ContactSheet, AFewLabelledFramesOfABoundedSize) {
    TempDir dir;
    ASSERT_EQ(runTool({"--frames", "1024", "--every", "4", "--out", dir.path()}).status, 0);
    DecodedPng sheet;
    std::string error;
    ASSERT_TRUE(readPng(dir / "contact_sheet.png", sheet, error)) << error;
    // At most 12 frames of 320 x 180 in rows of 4, each with its label strip.
    EXPECT_LE(sheet.width, 4 * 320 + 5 * 4);
    EXPECT_LE(sheet.height, 3 * (180 + 20) + 4 * 4);
    EXPECT_LT(std::filesystem::file_size(dir / "contact_sheet.png"), 2'000'000u);
}

// A signal during a write removes the pending temporary, then ends the
// process as that signal does.
TEST(Signals, APendingTemporaryIsRemovedAndTheSignalStillEndsTheProcess) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        const pid_t child = fork();
        if (child == 0) {
            files::AtomicFile file;
            std::string error;
            if (!file.open(dir / "shaded.png", error)) _exit(3);
            std::fputs("half", file.stream());
            std::fflush(file.stream());
            raise(signal);
            _exit(4);  // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ": status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(listFolder(dir.path()).empty()) << "signal " << signal;
    }
}

// The whole program, interrupted at many moments of a run: whatever it had
// finished is whole, and no temporary is ever left.
TEST(Signals, InterruptedRunsLeaveNoTemporary) {
    for (int attempt = 0; attempt < 12; ++attempt) {
        TempDir dir;
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            static char program[] = SWELL_PREVIEW_PROGRAM;
            std::string out = dir.path();
            char frames[] = "--frames", count[] = "400", every[] = "--every", one[] = "2", outFlag[] = "--out";
            char* argv[] = {program, frames, count, every, one, outFlag, out.data(), nullptr};
            execv(program, argv);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 35 * attempt));
        kill(child, attempt % 3 == 0 ? SIGINT : attempt % 3 == 1 ? SIGTERM : SIGHUP);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (const std::string& name : listFolder(dir.path())) EXPECT_FALSE(isTemporary(name)) << "temporary left: " << name;
        expectWholeFiles(dir.path());
    }
}

// A full disk (a small tmpfs where this test may mount one): the write that
// does not fit fails with the reason, the finished files stay whole.
TEST(FullDisk, TheFailingWriteSaysWhyAndLeavesNoTemporary) {
    TempDir dir;
    const std::string mountPoint = dir / "small";
    std::filesystem::create_directory(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); the full-disk case is not run";
    const auto run = runTool({"--frames", "20", "--every", "1", "--out", mountPoint});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    expectWholeFiles(mountPoint);
    umount(mountPoint.c_str());
}

// A system that refuses threads: the shaded view is drawn on fewer threads,
// or on the calling one, and the run succeeds.
TEST(Threads, RefusedThreadsStillGiveThePicture) {
    // The limit on processes does not bind root: as root, the run goes to an
    // unprivileged user (where setpriv is there to do it).
#ifdef SWELL_UNDER_ASAN
    GTEST_SKIP() << "the leak checker needs a thread of its own at exit, which the limit refuses";
#endif
    RunHow how{"", "ulimit -u 1", {}};
    TempDir dir;
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "running as root without setpriv: the limit on threads cannot bind here";
        how.wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        chmod(dir.path().c_str(), 0777);
    }
    const auto run = runTool({"--frames", "1", "--out", dir / "out"}, how);
    EXPECT_EQ(run.signal, 0);
    ASSERT_EQ(run.status, 0) << run.err;
    DecodedPng shaded;
    std::string error;
    EXPECT_TRUE(readPng(dir / "out/shaded.png", shaded, error)) << error;
    EXPECT_EQ(shaded.width, 640);
}

}  // namespace
}  // namespace swell::preview
