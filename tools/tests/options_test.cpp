// The command line: every accepted form and every refused one with its message.
// The values of the generator options and --set are tested with the shared
// parser (tuning_options_test.cpp); here they show only that the preview hands
// them over and passes the messages on as they are.
#include <gtest/gtest.h>

#include <functional>

#include "preview/options.h"

namespace swell::preview {
namespace {

// Checks parseArguments with two tables, one of argument lists it accepts and one of lists it
// refuses. A row becomes a test of its own: accepted rows carry a function that inspects the
// resulting Options, refused rows the exact error text. Two more tests go past the tables: one
// carries parsed settings into a ParameterTable through assignDefaults and then applySettings, the
// other searches the usage text for option and entry names. The tests share no mutable state; the
// tables are constant and only read.
struct GoodCase {
    const char* title;
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

// GoogleTest finds this overload through the argument's namespace and prints the title in its
// reports; without it the parameter would appear as raw bytes. It has to stay in the namespace of
// GoodCase.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.title; }

class GoodArguments : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodArguments, Parse) {
    const ParseResult r = parseArguments(GetParam().args);
    // The assertion ends the test here when the line was refused, so a row's check never looks at
    // the options of a failed parse.
    ASSERT_TRUE(r.ok) << r.error;
    GetParam().check(r.options);
}

const GoodCase kGoodCases[] = {
    {"defaults", {},
     [](const Options& o) {
         // Size, octaves and frames are compared with a default-constructed Options, so changing
         // those defaults needs no edit here. The frame rate below is written out as 60 and does
         // need one.
         const Options d;
         EXPECT_EQ(o.mode, Mode::Images);
         EXPECT_EQ(o.water.size, d.water.size);
         EXPECT_EQ(o.water.octaves, d.water.octaves);
         EXPECT_EQ(o.frames, d.frames);
         EXPECT_EQ(o.fps, 60.0f);
         EXPECT_TRUE(o.settings.empty());
     }},
    {"generator_arguments", {"--size", "64", "--octaves", "12", "--falloff", "0.5", "--speed", "1.5", "--multiplier", "2"},
     [](const Options& o) {
         EXPECT_EQ(o.water.size, 64);
         EXPECT_EQ(o.water.octaves, 12);
         // Exact comparison works because the parser is expected to give the float nearest to the
         // decimal text; 0.5, 1.5 and 2 are also exactly representable in binary.
         EXPECT_EQ(o.water.falloff, 0.5f);
         EXPECT_EQ(o.water.speed, 1.5f);
         EXPECT_EQ(o.water.multiplier, 2.0f);
     }},
    {"inline_values", {"--size=32", "--fps=30", "--out=there"},
     [](const Options& o) {
         EXPECT_EQ(o.water.size, 32);
         EXPECT_EQ(o.fps, 30.0f);
         EXPECT_EQ(o.out, "there");
     }},
    {"set_value_with_equals_sign_and_longest_name", {"--set=Reflection/Refraction strength=0.25"},
     [](const Options& o) {
         // The argument holds two equals signs: the first ends the option name, the second ends
         // the parameter name, which itself contains a slash and a space. The size is asserted
         // first because the next lines index the first element.
         ASSERT_EQ(o.settings.size(), 1u);
         EXPECT_EQ(o.settings[0].index, PARAM_REFL_REFR_STRENGTH);
         EXPECT_EQ(o.settings[0].f, 0.25f);
     }},
    {"probe", {"probe", "--at", "1.5,-2", "--frames", "10"},
     [](const Options& o) {
         EXPECT_EQ(o.mode, Mode::Probe);
         // One argument fills both coordinates. The minus sign follows the comma, so it belongs to
         // the second number.
         EXPECT_EQ(o.atX, 1.5f);
         EXPECT_EQ(o.atZ, -2.0f);
         EXPECT_EQ(o.frames, 10);
     }},
    {"probe_after_options", {"--frames", "3", "probe", "--at=0,0"},
     [](const Options& o) { EXPECT_EQ(o.mode, Mode::Probe); }},
    {"zero_frames", {"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
    {"probe_keeps_no_frames", {"probe", "--at", "0,0", "--frames", "100000", "--every", "1"},
     [](const Options& o) { EXPECT_EQ(o.frames, 100000); }},
    {"most_animation_frames", {"--frames", "256", "--every", "1"}, [](const Options& o) { EXPECT_EQ(o.every, 1); }},
    {"last_value_wins", {"--size", "8", "--size", "16"}, [](const Options& o) { EXPECT_EQ(o.water.size, 16); }},
    {"help_wins", {"--frames", "-1", "--help"}, [](const Options& o) { EXPECT_EQ(o.mode, Mode::Help); }},
    {"set_and_named_option_agree", {"--set", "Noise falloff=0.6", "--falloff", "0.6", "--octaves", "12", "--set", "Octaves=12"},
     [](const Options& o) {
         // Two ways of giving one entry are accepted when the values agree, here 0.6 twice and 12
         // twice. Only the two --set arguments are kept in settings, so the count is 2 and not 4;
         // differing values are refused in kBadCases.
         EXPECT_EQ(o.water.falloff, 0.6f);
         EXPECT_EQ(o.settings.size(), 2u);
     }},
    {"seed_time_and_camera", {"--seed", "4294967295", "--time", "123.5", "--yaw", "-0.5", "--distance", "12"},
     [](const Options& o) {
         // 4294967295 is 2^32 - 1, the top of the accepted range; one more is refused by
         // seed_too_large.
         EXPECT_EQ(o.seed, 4294967295u);
         // Comparing an optional with a value is false when the optional is empty, so this line
         // also proves that the time was stored.
         EXPECT_EQ(o.time, 123.5);
         EXPECT_EQ(o.frames, 0);  // the one moment: no updates, no animation frames
         EXPECT_EQ(o.yaw, -0.5f);
         EXPECT_EQ(o.distance, 12.0f);
     }},
    {"no_seed_no_time_default_camera", {},
     [](const Options& o) {
         // Absence has a state of its own because 0 is itself a valid seed and could not stand for
         // "not given".
         EXPECT_FALSE(o.seed.has_value());
         EXPECT_FALSE(o.time.has_value());
         EXPECT_EQ(o.yaw, kDefaultEyeYaw);
         EXPECT_EQ(o.distance, kDefaultEyeDistance);
     }},
    {"setup", {"--setup", "--frames", "2"},
     [](const Options& o) {
         // The flag takes no value: the --frames after it is still read as an option and gets its
         // 2.
         EXPECT_TRUE(o.setup);
         EXPECT_EQ(o.frames, 2);
     }},
};

// Titles become the last part of the test names, so they have to be unique within the table and
// made of letters, digits and underscores only. GoogleTest rejects other names when it registers
// the tests.
INSTANTIATE_TEST_SUITE_P(Table, GoodArguments, ::testing::ValuesIn(kGoodCases),
                         [](const auto& p) { return std::string(p.param.title); });

struct BadCase {
    const char* title;
    std::vector<std::string> args;
    // The whole error text, compared character by character: rewording a message in the parser
    // means changing its row here.
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.title; }

class BadArguments : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, RefusedWithMessage) {
    const ParseResult r = parseArguments(GetParam().args);
    // A non-fatal check, so that the comparison below still runs and shows what the parser
    // reported.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, GetParam().message);
}

// Several rows sit opposite an accepted one: 1000 frames with --every 1 would keep 1000 and is
// refused, while kGoodCases accepts 256. The conflict rows give --set and the named option in both
// orders; the message names --set first either way.
const BadCase kBadCases[] = {
    {"unknown_parameter", {"--set", "Wave height=2"}, "--set: unknown parameter 'Wave height' (--help lists the names)"},
    {"size_not_a_number", {"--size", "big"}, "--size: 'big' is not a whole number"},
    {"negative_frames", {"--frames", "-3"}, "--frames: the number of updates cannot be negative (got -3)"},
    {"zero_fps", {"--fps", "0"}, "--fps: the frame rate must be above zero (got 0)"},
    {"negative_fps", {"--fps", "-60"}, "--fps: the frame rate must be above zero (got -60)"},
    {"zero_every", {"--every", "0"}, "--every: must be at least 1 (got 0)"},
    {"too_many_animation_frames", {"--frames", "1000", "--every", "1"},
     "--frames 1000 with --every 1 keeps 1000 animation frames, more than 256: raise --every"},
    {"empty_out", {"--out", ""}, "--out: the folder name is empty"},
    {"missing_value", {"--size"}, "--size needs a value"},
    {"unknown_option", {"--colour", "red"}, "unknown option '--colour' (--help lists the options)"},
    {"stray_argument", {"water"}, "unexpected argument 'water'"},
    {"probe_twice", {"probe", "probe", "--at", "0,0"}, "unexpected argument 'probe'"},
    {"probe_without_point", {"probe"}, "probe needs --at X,Z"},
    {"point_without_probe", {"--at", "1,2"}, "--at is only for 'probe'"},
    {"point_with_one_number", {"probe", "--at", "1"}, "--at: expected X,Z (two numbers), not '1'"},
    {"point_not_numbers", {"probe", "--at", "a,b"}, "--at: expected X,Z (two numbers), not 'a,b'"},
    // Numbers are decimal everywhere, as --set's integers are.
    {"point_in_hexadecimal", {"probe", "--at", "0x10,0"}, "--at: expected X,Z (two numbers), not '0x10,0'"},
    {"float_in_hexadecimal", {"--falloff", "0x1p-1"}, "--falloff: '0x1p-1' is not a number"},
    {"integer_in_hexadecimal", {"--size", "0x10"}, "--size: '0x10' is not a whole number"},
    // Echoed control characters cannot reach the terminal raw.
    {"control_characters_are_escaped", {"--set", "\x1b[31mRED\x1b[0m=1"},
     "--set: unknown parameter '\\x1b[31mRED\\x1b[0m' (--help lists the names)"},
    {"control_characters_in_an_option_are_escaped", {"--\abell"},
     "unknown option '--\\x07bell' (--help lists the options)"},
    {"set_then_named_option", {"--set", "Noise falloff=0.5", "--falloff", "0.6"},
     "--set \"Noise falloff=0.5\" and --falloff 0.6 give \"Noise falloff\" two values: give one of them"},
    {"named_option_then_set", {"--speed", "3", "--set", "Animation speed=2"},
     "--set \"Animation speed=2\" and --speed 3 give \"Animation speed\" two values: give one of them"},
    {"octaves_twice", {"--set", "Octaves=4", "--octaves", "12"},
     "--set \"Octaves=4\" and --octaves 12 give \"Octaves\" two values: give one of them"},
    {"multiplier_twice", {"--multiplier", "1.5", "--set", "Animation multi=1.25"},
     "--set \"Animation multi=1.25\" and --multiplier 1.5 give \"Animation multi\" two values: give one of them"},
    {"seed_negative", {"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 4294967295"},
    {"seed_too_large", {"--seed", "4294967296"},
     "--seed: '4294967296' is not a whole number from 0 to 4294967295"},
    {"seed_not_whole", {"--seed", "5.5"}, "--seed: '5.5' is not a whole number from 0 to 4294967295"},
    {"time_not_finite", {"--time", "inf"}, "--time: 'inf' is not a finite number"},
    {"time_not_a_number", {"--time", "soon"}, "--time: 'soon' is not a finite number"},
    {"time_with_frames", {"--frames", "10", "--time", "3"},
     "--time replaces the clock schedule: give --frames or --time, not both"},
    {"time_with_fps", {"--time", "3", "--fps", "30"},
     "--time replaces the clock schedule: give --fps or --time, not both"},
    {"time_with_probe", {"probe", "--at", "0,0", "--time", "3"},
     "--time is not for 'probe', which follows the clock schedule"},
    {"distance_zero", {"--distance", "0"},
     "--distance: the eye's distance from what it looks at must be above zero world units (got 0)"},
    {"yaw_not_finite", {"--yaw", "nan"}, "--yaw: 'nan' is not a finite number"},
    {"setup_with_probe", {"probe", "--at", "0,0", "--setup"},
     "--setup is not for 'probe', whose standard output is the CSV"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadArguments, ::testing::ValuesIn(kBadCases),
                         [](const auto& p) { return std::string(p.param.title); });

// "Octaves" overrides the default octave argument (8); a --set against a
// --octaves given on the same line is refused (BadArguments).
TEST(Settings, ApplyAfterTheDefaultsAndOverrideTheArguments) {
    // Sun strength is given twice on purpose: settings are applied in the order of the command
    // line, so 3 is written first and 4 replaces it.
    const ParseResult r = parseArguments({"--set", "Octaves=12", "--set", "Sun strength=3",
                                          "--set", "Smooth heightmap=false", "--set", "Sun strength=4"});
    ASSERT_TRUE(r.ok) << r.error;
    ParameterTable table;
    // The order of these two calls matters. The defaults put the octave argument 8 into the table
    // and the settings then overwrite it with 12; the other way round, the defaults would wipe out
    // the --set values.
    assignDefaults(table, r.options.water);
    applySettings(table, r.options.settings);
    // Octaves is an integer entry, so its value is read from the integer member and not through
    // getFloat.
    EXPECT_EQ(table.entries[PARAM_OCTAVES].value.i, 12);
    EXPECT_EQ(table.getFloat(PARAM_SUN_STRENGTH), 4.0f);  // the later --set wins
    EXPECT_FALSE(table.getBool(PARAM_SMOOTH));
    EXPECT_EQ(table.getFloat(PARAM_SCALE), 0.38f);  // untouched entries keep their defaults
}

TEST(Usage, ListsEveryOptionAndTableEntry) {
    const std::string text = usageText();
    for (const char* option : {"--size", "--octaves", "--falloff", "--speed", "--multiplier", "--set", "--frames",
                               "--fps", "--every", "--out", "--at", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    // The names come from the table itself, so an entry added there is looked for in the usage
    // text without a change here. The option names above are a hand-written list.
    const ParameterTable table;
    for (const Parameter& entry : table.entries) EXPECT_NE(text.find(entry.name), std::string::npos) << entry.name;
}

}  // namespace
}  // namespace swell::preview
