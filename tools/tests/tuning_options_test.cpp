// The generator options both programs take (the initialisation arguments and
// --set), and the value text the viewer prints for them, which must read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "common/tuning_options.h"

namespace swell::tuning {
namespace {

// Runs option names and values through the parser and checks what comes out: a field of Tuning, an
// entry in its list of settings, or the exact text of a refusal. Three tables drive this, each
// with a row struct, an empty fixture and one parameterised test that runs once per row. The plain
// tests after them follow a setting further, from parsed text into a ParameterTable, where later
// settings overwrite earlier ones. The last ones go the other way, turning table values into text
// and requiring that --set reads back the same bits or refuses with the entry's range.
struct GoodCase {
    const char* title;
    const char* name;
    const char* value;
    // Gets the Tuning after a successful parse and looks at the one field the row is about, which
    // lets rows for integers and floats share a table.
    std::function<void(const Tuning&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title in failure
// messages; without it a row would show up as a dump of its bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.title; }

class GoodOption : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodOption, Parse) {
    // Asserted apart from the parse, so that a name missing from the list of known options fails
    // here and not as a refused value.
    ASSERT_TRUE(isInitOption(GetParam().name));
    Tuning arguments;
    std::string error;
    // Has to be fatal: the row's check would otherwise compare a Tuning that the refused parse did
    // not fill.
    ASSERT_TRUE(parseInitOption(GetParam().name, GetParam().value, arguments, error)) << error;
    GetParam().check(arguments);
}

// Floats are compared exactly, so the parser must round as the compiler does: "-3e-2" has to give
// the very float written -0.03f. Octaves 1 and 32 and falloff -1 sit on the limits of their
// ranges, which therefore belong to the range. Size has no such range, so -5 passes, and so does
// the smallest 32-bit integer. 1e-40 lies below the smallest normal float (about 1.18e-38) but is
// still a denormal; a parser that took strtof's range error for a refusal would fail this row.
const GoodCase kGoodCases[] = {
    // Stored unchanged: the generator decides what such values do.
    {"negative_size", "--size", "-5", [](const Tuning& a) { EXPECT_EQ(a.water.size, -5); }},
    {"fewest_octaves", "--octaves", "1", [](const Tuning& a) { EXPECT_EQ(a.water.octaves, 1); }},
    {"most_octaves", "--octaves", "32", [](const Tuning& a) { EXPECT_EQ(a.water.octaves, 32); }},
    {"lowest_falloff", "--falloff", "-1", [](const Tuning& a) { EXPECT_EQ(a.water.falloff, -1.0f); }},
    {"falloff_with_exponent", "--falloff", "-3e-2", [](const Tuning& a) { EXPECT_EQ(a.water.falloff, -0.03f); }},
    {"speed", "--speed", "1.5", [](const Tuning& a) { EXPECT_EQ(a.water.speed, 1.5f); }},
    {"multiplier_whole", "--multiplier", "2", [](const Tuning& a) { EXPECT_EQ(a.water.multiplier, 2.0f); }},
    {"int_at_the_bottom_of_the_range", "--size", "-2147483648",
     [](const Tuning& a) { EXPECT_EQ(a.water.size, std::numeric_limits<std::int32_t>::min()); }},
    {"float_underflow_is_still_a_number", "--falloff", "1e-40",
     [](const Tuning& a) { EXPECT_EQ(a.water.falloff, std::strtof("1e-40", nullptr)); }},
};

// The title becomes the last part of the test's name, as in Table/GoodOption.Parse/negative_size.
// GoogleTest therefore needs titles that are unique within the table and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GoodOption, ::testing::ValuesIn(kGoodCases),
                         [](const auto& p) { return std::string(p.param.title); });

struct SettingCase {
    const char* title;
    const char* text;  // the value of --set
    // The entry that the name in the text must resolve to.
    int index;
    ParameterKind kind;
    // The defaults let a row stop after its own value: the "int" row gives 0.0f and 12 and leaves
    // the bool false.
    float f = 0.0f;  // the value of the entry's kind; the others stay 0
    std::int32_t i = 0;
    bool b = false;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.title; }

class GoodSetting : public ::testing::TestWithParam<SettingCase> {};

// Compares all three value fields, whatever the kind, so that a value put in the wrong field, or
// in two of them, is noticed. "Octaves=12" must give i = 12 with f still 0 and b still false.
TEST_P(GoodSetting, Parse) {
    const SettingCase& c = GetParam();
    Tuning arguments;
    std::string error;
    ASSERT_TRUE(parseInitOption("--set", c.text, arguments, error)) << error;
    // Fatal because the next line takes element 0, which an empty list does not have.
    ASSERT_EQ(arguments.settings.size(), 1u);
    const Setting& s = arguments.settings[0];
    EXPECT_EQ(s.index, c.index);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.f, c.f);
    EXPECT_EQ(s.i, c.i);
    EXPECT_EQ(s.b, c.b);
    // The initialisation arguments are left alone, also by their own entries.
    const Tuning d;
    // --set only records a setting in the list; it does not write through to the field of the same
    // meaning. The rows for "Octaves" and "Noise falloff" are the ones that would expose a
    // write-through, since those entries also have an option of their own.
    EXPECT_EQ(arguments.water.octaves, d.water.octaves);
    EXPECT_EQ(arguments.water.falloff, d.water.falloff);
}

// Names contain spaces and in one case a slash, and they reach the parser as one text with the
// value after the equals sign. Octaves 32 and animation speed -20 are limits that must be
// accepted. In the bool_false row the expected value equals the default of all three fields, so
// there the index and the kind carry the proof.
const SettingCase kSettingCases[] = {
    {"int", "Octaves=12", PARAM_OCTAVES, KIND_INT, 0.0f, 12},
    {"int_at_the_top_of_its_range", "Octaves=32", PARAM_OCTAVES, KIND_INT, 0.0f, 32},
    {"float_at_the_bottom_of_its_range", "Animation speed=-20", PARAM_ANIM_SPEED, KIND_FLOAT, -20.0f},
    {"bool_true", "Pause animation=true", PARAM_PAUSED, KIND_BOOL, 0.0f, 0, true},
    {"bool_false", "Render Duckie=false", PARAM_RENDER_DUCK, KIND_BOOL},
    {"float", "Noise scale=0.5", PARAM_SCALE, KIND_FLOAT, 0.5f},
    {"float_of_an_argument", "Noise falloff=0.25", PARAM_FALLOFF, KIND_FLOAT, 0.25f},
    {"longest_name_with_slash", "Reflection/Refraction strength=0.25", PARAM_REFL_REFR_STRENGTH, KIND_FLOAT, 0.25f},
    {"last_entry", "Diffuse sky reflection=true", PARAM_DIFFUSE_SKY, KIND_BOOL, 0.0f, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Table, GoodSetting, ::testing::ValuesIn(kSettingCases),
                         [](const auto& p) { return std::string(p.param.title); });

struct BadCase {
    const char* title;
    const char* name;
    // A std::string, not a pointer, because some rows build their text at start-up: a pointer into
    // std::string(120000, 'x') would dangle once the table is initialised.
    std::string value;
    // The whole message, compared character for character, so rewording a message in the parser
    // means changing its rows here.
    std::string message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.title; }

class BadOption : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOption, RefusedWithMessage) {
    Tuning arguments;
    std::string error;
    EXPECT_FALSE(parseInitOption(GetParam().name, GetParam().value, arguments, error));
    EXPECT_EQ(error, GetParam().message);
    // A refused --set must not leave a half-parsed setting behind.
    EXPECT_TRUE(arguments.settings.empty());
}

// The wording shows which test refused the text. Octaves=2147483648 is one past the largest 32-bit
// integer and fails as a number, while Octaves=100 is a fine integer and fails on the range 1 to
// 32. 4294967296 is 2 to the 32nd, which would become 0 if it were cut to 32 bits. 1e39 is beyond
// the largest float (about 3.4e38) and gets the range message, as infinity does. "Sun
// strength=1=2" is split at the first equals sign, leaving '1=2' as the value. A tab is echoed as
// the visible characters \x09.
const BadCase kBadCases[] = {
    {"unknown_parameter", "--set", "Wave height=2", "--set: unknown parameter 'Wave height' (--help lists the names)"},
    {"empty_parameter_name", "--set", "=2", "--set: unknown parameter '' (--help lists the names)"},
    {"parameter_in_wrong_case", "--set", "Water colour red=0.5",
     "--set: unknown parameter 'Water colour red' (did you mean 'water colour Red'?)"},
    {"parameter_letters_swapped", "--set", "Sun strenght=3",
     "--set: unknown parameter 'Sun strenght' (did you mean 'Sun strength'?)"},
    {"parameter_letter_missing", "--set", "Noise falof=0.5",
     "--set: unknown parameter 'Noise falof' (did you mean 'Noise falloff'?)"},
    {"parameter_misspelt_and_in_wrong_case", "--set", "pause animaton=true",
     "--set: unknown parameter 'pause animaton' (did you mean 'Pause animation'?)"},
    {"parameter_far_from_every_name", "--set", "Sea level=1",
     "--set: unknown parameter 'Sea level' (--help lists the names)"},
    {"setting_without_value", "--set", "Octaves", "--set 'Octaves': expected \"Name=value\""},
    {"bool_given_a_number", "--set", "Pause animation=1",
     "--set: 'Pause animation' is a bool and takes true or false, not '1'"},
    {"bool_in_capitals", "--set", "Render Duckie=TRUE",
     "--set: 'Render Duckie' is a bool and takes true or false, not 'TRUE'"},
    {"int_given_a_fraction", "--set", "Octaves=1.5",
     "--set: 'Octaves' is an integer and takes a whole number: '1.5' is not a whole number"},
    {"int_given_a_bool", "--set", "Octaves=true",
     "--set: 'Octaves' is an integer and takes a whole number: 'true' is not a whole number"},
    {"int_setting_out_of_range", "--set", "Octaves=2147483648",
     "--set: 'Octaves' is an integer and takes a whole number: '2147483648' is outside the 32-bit integer range"},
    {"float_given_a_bool", "--set", "Noise strength=true",
     "--set: 'Noise strength' is a float and takes a number: 'true' is not a number"},
    {"float_given_nothing", "--set", "Noise strength=",
     "--set: 'Noise strength' is a float and takes a number: '' is not a number"},
    {"float_value_with_equals_sign", "--set", "Sun strength=1=2",
     "--set: 'Sun strength' is a float and takes a number: '1=2' is not a number"},
    // One rule for numbers: decimal, for floats as for integers.
    {"int_setting_in_hexadecimal", "--set", "Octaves=0x10",
     "--set: 'Octaves' is an integer and takes a whole number: '0x10' is not a whole number"},
    {"float_setting_in_hexadecimal", "--set", "Sun strength=0x10",
     "--set: 'Sun strength' is a float and takes a number: '0x10' is not a number"},
    {"float_in_hexadecimal_with_exponent", "--speed", "0X1P3", "--speed: '0X1P3' is not a number"},
    // One rule for numbers outside an entry's range, infinities and NaNs
    // included, in a named option as through --set.
    {"int_setting_below_its_range", "--set", "Octaves=-3", "--set: \"Octaves\" takes 1 to 32 (octaves), not '-3'"},
    {"int_setting_above_its_range", "--set", "Octaves=100", "--set: \"Octaves\" takes 1 to 32 (octaves), not '100'"},
    {"float_setting_below_its_range", "--set", "Noise falloff=-5",
     "--set: \"Noise falloff\" takes -1 to 2 (ratio), not '-5'"},
    {"float_setting_not_a_number", "--set", "Sun strength=nan",
     "--set: \"Sun strength\" takes 0 to 50 (ratio), not 'nan'"},
    {"float_setting_infinite", "--set", "Sun strength=inf", "--set: \"Sun strength\" takes 0 to 50 (ratio), not 'inf'"},
    {"float_setting_minus_infinity", "--set", "Sun location vertical=-inf",
     "--set: \"Sun location vertical\" takes 0 to 1.5708 (radians from the zenith), not '-inf'"},
    {"float_setting_infinity_spelt_out", "--set", "Noise scale=Infinity",
     "--set: \"Noise scale\" takes 0.02 to 2 (texels per world unit), not 'Infinity'"},
    {"float_setting_overflowing", "--set", "Sun shininess=1e39",
     "--set: \"Sun shininess\" takes 1 to 512 (exponent), not '1e39'"},
    {"octaves_below_their_range", "--octaves", "0", "--octaves: \"Octaves\" takes 1 to 32 (octaves), not '0'"},
    {"octaves_above_their_range", "--octaves", "40", "--octaves: \"Octaves\" takes 1 to 32 (octaves), not '40'"},
    {"falloff_below_its_range", "--falloff", "-5", "--falloff: \"Noise falloff\" takes -1 to 2 (ratio), not '-5'"},
    {"falloff_infinite", "--falloff", "inf", "--falloff: \"Noise falloff\" takes -1 to 2 (ratio), not 'inf'"},
    {"falloff_minus_infinity", "--falloff", "-inf", "--falloff: \"Noise falloff\" takes -1 to 2 (ratio), not '-inf'"},
    {"speed_infinity_spelt_out", "--speed", "-Infinity",
     "--speed: \"Animation speed\" takes -20 to 20 (base frames per second), not '-Infinity'"},
    {"multiplier_not_a_number", "--multiplier", "NAN",
     "--multiplier: \"Animation multi\" takes 0 to 4 (ratio), not 'NAN'"},
    // Echoed input is cut to a readable length, with its real length given.
    {"long_value_is_cut", "--size", std::string(120000, 'x'),
     "--size: '" + std::string(60, 'x') + "...' (120000 characters) is not a whole number"},
    {"long_setting_name_is_cut", "--set", std::string(5000, 'W') + "=1",
     "--set: unknown parameter '" + std::string(60, 'W') + "...' (5000 characters) (--help lists the names)"},
    {"size_not_a_number", "--size", "big", "--size: 'big' is not a whole number"},
    {"size_empty", "--size", "", "--size: '' is not a whole number"},
    {"size_with_trailing_text", "--size", "12px", "--size: '12px' is not a whole number"},
    {"size_with_leading_space", "--size", " 12", "--size: ' 12' is not a whole number"},
    {"size_with_leading_tab", "--size", "\t12", "--size: '\\x0912' is not a whole number"},
    {"octaves_out_of_range", "--octaves", "4294967296", "--octaves: '4294967296' is outside the 32-bit integer range"},
    {"octaves_beyond_long_long", "--octaves", "-99999999999999999999",
     "--octaves: '-99999999999999999999' is outside the 32-bit integer range"},
    {"falloff_not_a_number", "--falloff", "half", "--falloff: 'half' is not a number"},
    {"falloff_with_leading_space", "--falloff", " 0.5", "--falloff: ' 0.5' is not a number"},
    {"speed_not_finite", "--speed", "nan",
     "--speed: \"Animation speed\" takes -20 to 20 (base frames per second), not 'nan'"},
    {"multiplier_too_large", "--multiplier", "1e39", "--multiplier: \"Animation multi\" takes 0 to 4 (ratio), not '1e39'"},
    // Options that are no entry keep the finite rule.
    {"wind_speed_infinite", "--wind-speed", "inf", "--wind-speed: 'inf' is not a finite number"},
    {"wind_direction_not_a_number", "--wind-direction", "nan", "--wind-direction: 'nan' is not a finite number"},
    {"not_a_generator_option", "--frames", "3", "unknown option '--frames'"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadOption, ::testing::ValuesIn(kBadCases),
                         [](const auto& p) { return std::string(p.param.title); });

// One Tuning goes through three calls, as for a command line with three --set options. Both
// accepted settings stay in the list although they name the same entry; the parser does not merge
// them. The later one wins only when applySettings goes through the list in order, leaving 4 and
// not 3.
TEST(InitOptions, SettingsAccumulateInOrder) {
    Tuning arguments;
    std::string error;
    ASSERT_TRUE(parseInitOption("--set", "Sun strength=3", arguments, error)) << error;
    ASSERT_TRUE(parseInitOption("--set", "Sun strength=4", arguments, error)) << error;
    EXPECT_FALSE(parseInitOption("--set", "Sun strength=x", arguments, error));
    ASSERT_EQ(arguments.settings.size(), 2u);  // a refused --set adds nothing
    ParameterTable table;
    // The defaults go in first so that the settings land on top of them.
    assignDefaults(table, {.octaves = 8, .falloff = 0.9f, .speed = 2.0f, .multiplier = 1.25f});
    applySettings(table, arguments.settings);
    EXPECT_EQ(table.getFloat(PARAM_SUN_STRENGTH), 4.0f);  // the later one wins
}

// The texts the viewer prints for its Noiseinit call (the expected output of
// its keys_wrap_and_print test holds these).
TEST(ValueText, FloatsWithTheFewestDigitsThatReadBack) {
    EXPECT_EQ(floatText(0.7f), "0.7");
    EXPECT_EQ(floatText(2.0f), "2");
    EXPECT_EQ(floatText(1.25f), "1.25");
    EXPECT_EQ(floatText(0.945f), "0.945");  // 0.9 scaled up by 1.05
    EXPECT_EQ(floatText(0.1f + 0.2f), "0.3");  // 0.3f is the same float
    // 16777217 is 2 to the 24th plus 1. Floats of that size are 2 apart, so the literal itself
    // already rounds to 16777216, and the text shows the value that is stored.
    EXPECT_EQ(floatText(16777217.0f), "16777216");
}

// What valueText writes, --set reads back to the same bits: every entry of
// the default table, and floats that need many digits or none. A value the
// table's own editing took outside the entry's range is refused with the
// range instead of being taken as another value.
TEST(ValueText, ReadsBackThroughSet) {
    ParameterTable table;
    assignDefaults(table, {.octaves = 8, .falloff = 0.9f, .speed = 2.0f, .multiplier = 1.25f});
    // With these two changes the loop over the entries also covers the top of an integer range and
    // a bool that is true.
    table.setInt(PARAM_OCTAVES, 32);
    table.setBool(PARAM_PAUSED, true);

    // Writes the entry as "Name=value", parses that, applies the setting to a separate table and
    // compares the entry found there, so the value can only have come through the text. The fatal
    // assertion inside returns from the lambda alone, and the callers go on with their next value.
    auto roundTrip = [](const Parameter& entry) {
        Setting setting;
        std::string error;
        const std::string text = std::string(entry.name) + "=" + valueText(entry);
        ASSERT_TRUE(parseSetting(text, setting, error)) << error;
        ParameterTable back;
        applySettings(back, {setting});
        const Parameter& read = back.entries[setting.index];
        // Shows that the parsed index leads back to the same entry; a right value under a wrong
        // index would otherwise go unnoticed.
        EXPECT_STREQ(read.name, entry.name);
        switch (entry.kind) {
        case KIND_BOOL: EXPECT_EQ(read.value.b != 0, entry.value.b != 0) << text; break;
        case KIND_INT: EXPECT_EQ(read.value.i, entry.value.i) << text; break;
        // Compares bits because == holds -0.0 and 0.0 equal, and a lost minus sign has to count as
        // a failure.
        case KIND_FLOAT: EXPECT_EQ(std::memcmp(&read.value.f, &entry.value.f, sizeof(float)), 0) << text; break;
        }
    };
    for (const Parameter& entry : table.entries) roundTrip(entry);

    // All of these lie within the entry's range of 0 to 50, -0.0 included because it compares
    // equal to 0. One third needs many digits, the two limits are the smallest normal and the
    // smallest denormal float, and 49.999996 is the float just below 50, which fewer digits would
    // turn into 50.
    for (const float value : {1.0f / 3.0f, 0.9001f, -0.0f, std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(), 49.999996f, 50.0f}) {
        table.setFloat(PARAM_SUN_STRENGTH, value);
        roundTrip(table.entries[PARAM_SUN_STRENGTH]);
    }
    // The viewer's scale key takes the largest float to infinity; what it then
    // prints is refused with the entry's range.
    table.setFloat(PARAM_STRENGTH, std::numeric_limits<float>::max());
    // scaleUp takes no index and works on the selected entry, so the selection has to come first.
    table.select(PARAM_STRENGTH);
    table.scaleUp();
    // Makes sure that the refusal below is about infinity and not about some large finite value,
    // which would be out of range too.
    ASSERT_TRUE(std::isinf(table.getFloat(PARAM_STRENGTH)));
    Setting setting;
    std::string error;
    // The text is "inf", which the parser accepts as a number and then finds outside the range;
    // hence the range message and not "is not a number".
    EXPECT_FALSE(parseSetting("Noise strength=" + valueText(table.entries[PARAM_STRENGTH]), setting, error));
    EXPECT_EQ(error, "--set: \"Noise strength\" takes 0 to 4 (world units per noise unit), not 'inf'");
}

}  // namespace
}  // namespace swell::tuning
