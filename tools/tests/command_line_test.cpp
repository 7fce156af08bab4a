// The tools' options parser on its own: how values are taken (joined or
// apart, looking like options, empty), flags, commands, and which refusal
// comes first. The tools' own tables (options_test.cpp, hostile_test.cpp,
// the viewer's checks) hold their options to their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_line.h"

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
};

INSTANTIATE_TEST_SUITE_P(Table, Parse, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.title); });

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
