// The tools' options parser on its own: how values are taken (joined or
// apart, looking like options, empty), flags, commands, and which refusal
// comes first. The tools' own tables (options_test.cpp, hostile_test.cpp,
// the viewer's checks) hold their options to their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cli/command_line.h"

namespace swell::cli {
namespace {

// A command line with a value option that records what it took and refuses
// "bad", a second value option, a flag and a command word.
struct Recorder {
    Recorder() {
        line.value("--name", [this](const std::string& option, const std::string& value) -> std::string {
            if (value == "bad") return option + ": 'bad' is refused";
            taken.push_back(option + "=" + value);
            return {};
        });
        line.value("--other", [this](const std::string& option, const std::string& value) -> std::string {
            taken.push_back(option + "=" + value);
            return {};
        });
        line.flag("--switch", [this] { taken.push_back("--switch"); });
        line.word("run", [this] { taken.push_back("run"); });
    }
    CommandLine line;
    std::vector<std::string> taken;
};

struct Case {
    const char* title;
    std::vector<std::string> args;
    std::string refusal;              // "" when the parse takes everything
    std::vector<std::string> taken;   // in the order taken
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

class Parse : public ::testing::TestWithParam<Case> {};

TEST_P(Parse, TakesOrRefuses) {
    const Case& c = GetParam();
    Recorder r;
    EXPECT_EQ(r.line.parse(c.args), c.refusal);
    EXPECT_EQ(r.taken, c.taken);
}

const Case kCases[] = {
    {"apart_and_joined", {"--name", "a", "--name=b"}, "", {"--name=a", "--name=b"}},
    {"value_with_equals_sign", {"--name=x=y"}, "", {"--name=x=y"}},
    {"value_that_looks_like_an_option", {"--name", "--help", "--other", "--switch"}, "",
     {"--name=--help", "--other=--switch"}},
    {"negative_number", {"--name", "-3"}, "", {"--name=-3"}},
    {"empty_values_in_their_place", {"--other", "1", "--name", "", "--other="}, "",
     {"--other=1", "--name=", "--other="}},
    {"flag_and_command", {"--switch", "run", "--name", "a"}, "", {"--switch", "run", "--name=a"}},
    {"missing_value", {"--other", "1", "--name"}, "--name needs a value", {"--other=1"}},
    {"unknown_option", {"--colour", "red"}, "unknown option '--colour' (--help lists the options)", {}},
    {"unknown_option_with_value", {"--colour=red"}, "unknown option '--colour' (--help lists the options)", {}},
    {"double_dash", {"--"}, "unknown option '--' (--help lists the options)", {}},
    {"stray_word", {"walk"}, "unexpected argument 'walk'", {}},
    {"single_dash", {"-x"}, "unexpected argument '-x'", {}},
    {"command_twice", {"run", "run"}, "unexpected argument 'run'", {"run"}},
    {"first_refusal_ends_the_parse", {"--name", "a", "--name", "bad", "--name", "c"}, "--name: 'bad' is refused",
     {"--name=a"}},
    {"control_characters_are_escaped", {"--\x1b[2J"}, "unknown option '--\\x1b[2J' (--help lists the options)", {}},
    {"flag_given_a_value", {"--switch=yes"}, "--switch takes no value", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, Parse, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.title); });

// A caller that offers a program's options but a few takes those out: given
// in any form, they are refused with the caller's reason.
TEST(Withhold, RefusesTheOptionsTakenOut) {
    Recorder r;
    r.line.withhold("--name", "no --name here");
    r.line.withhold("--switch", "no --switch here");
    r.line.withhold("run", "no run here");
    EXPECT_EQ(r.line.parse({"--other", "1", "--name", "a"}), "no --name here");
    EXPECT_EQ(r.line.parse({"--name=a"}), "no --name here");
    EXPECT_EQ(r.line.parse({"--switch"}), "no --switch here");
    EXPECT_EQ(r.line.parse({"run"}), "no run here");
    EXPECT_EQ(r.taken, (std::vector<std::string>{"--other=1"}));
    EXPECT_FALSE(r.line.knows("--name"));
}

// Bare arguments go to the table's rest, in order, when it has one; a
// command word is still a command.
TEST(Rest, TakesTheBareArgumentsInOrder) {
    Recorder r;
    r.line.rest([&r](const std::string& argument) -> std::string {
        if (argument == "bad.png") return "'bad.png' is refused";
        r.taken.push_back("file " + argument);
        return {};
    });
    EXPECT_EQ(r.line.parse({"a.png", "--name", "x", "run", "b.png"}), "");
    EXPECT_EQ(r.taken, (std::vector<std::string>{"file a.png", "--name=x", "run", "file b.png"}));
    EXPECT_EQ(r.line.parse({"bad.png", "c.png"}), "'bad.png' is refused");
}

// A value that holds a control character is named with its option, so that
// a caller that splits one string at such characters never makes two
// arguments of one value.
TEST(ControlCharacters, AreRefusedWithTheOptionTheyBelongTo) {
    struct Row {
        std::vector<std::string> args;
        std::string refusal;
    };
    const Row rows[] = {
        {{"--octaves", std::string("4\0--octaves\0" "12", 14)},
         "--octaves: '4\\x00--octaves\\x0012' holds a control character, which no value takes"},
        {{"--out=a\nb"}, "'--out=a\\x0ab' holds a control character, which no value takes"},
        {{"--frames", "10", "x\x7f"}, "'x\\x7f' holds a control character, which no value takes"},
        {{"--frames", "10", "--set", "Sun strength=3"}, ""},
    };
    for (const Row& row : rows) EXPECT_EQ(controlCharacterRefusal(row.args), row.refusal);
}

TEST(Version, StandsWhereAnOptionMayStandAndNotAsAValue) {
    const CommandLine unknown;  // knows no option: every --name takes a value
    EXPECT_TRUE(unknown.asksFor({"--version"}, "--version"));
    EXPECT_TRUE(unknown.asksFor({"--help", "--version"}, "--version"));
    EXPECT_FALSE(unknown.asksFor({"--set", "--version"}, "--version"));
    EXPECT_TRUE(unknown.asksFor({"--set=x", "--version"}, "--version"));
    Recorder r;
    EXPECT_TRUE(r.line.asksFor({"--switch", "--version"}, "--version"));
}

// --help is laid out from the rows: headings, the name and placeholder, the
// text from one column and wrapped before the width, a long name on a line
// of its own; every row in the order given.
TEST(Help, IsLaidOutFromTheRows) {
    CommandLine line;
    line.section("Run:");
    line.value("--frames", [](const std::string&, const std::string&) { return std::string(); },
               {"N", "updates to run (default 240)"});
    line.flag("--setup", [] {}, {"", "also print the set-up for a game: the Noiseinit call and the mesh material's "
                                     "constants of this tuning"});
    line.section("Other:");
    line.value("--a-very-long-option", [](const std::string&, const std::string&) { return std::string(); },
               {"VALUE", "short"});
    line.note("--help", {"", "this text"});
    EXPECT_EQ(line.helpText(),
              "Run:\n"
              "  --frames N        updates to run (default 240)\n"
              "  --setup           also print the set-up for a game: the Noiseinit call and\n"
              "                    the mesh material's constants of this tuning\n"
              "\n"
              "Other:\n"
              "  --a-very-long-option VALUE\n"
              "                    short\n"
              "  --help            this text\n");
    for (const std::string& row : {std::string("--frames"), std::string("--setup")}) EXPECT_TRUE(line.knows(row));
    EXPECT_FALSE(line.knows("--help"));  // a note is no option of the table
}

TEST(Help, StandsWhereAnOptionMayStandAndNotAsAValue) {
    Recorder r;
    EXPECT_TRUE(r.line.asksForHelp({"--help"}));
    EXPECT_TRUE(r.line.asksForHelp({"--name", "a", "-h"}));
    EXPECT_TRUE(r.line.asksForHelp({"--switch", "--help"}));
    EXPECT_FALSE(r.line.asksForHelp({"--name", "--help"}));
    EXPECT_FALSE(r.line.asksForHelp({"--name=x", "run"}));
}

}  // namespace
}  // namespace swell::cli
