// The tools' one command-line grammar: every program of the project
// (swell-preview, swell-viewer, swell-host, swell-fingerprint, the page's
// module and the test tools) reads its arguments here, and nowhere else is an
// argument compared with an option's name. One rule for what it says: every
// refusal is one line that names the option (or the argument) it is about;
// the programs print it after their name and exit with code 2.
//
// A program's options are a table: one row (value, flag, word or rest) per
// option, each with the function that takes it and the line --help shows for
// it, so that adding an option is adding its row. An option that takes a value
// takes it as `--name VALUE` or `--name=VALUE`, and the value is the next
// argument whatever it looks like (`--set --help` sets an entry called
// "--help"; --help there is no request for help). Each value goes to its
// option's `take` in the order given, and the first refusal ends the parse; a
// later value of the same option replaces an earlier one unless `take` keeps
// both (--set does).
//
// Our own parser rather than CLI11's: the refusals are ours word for word
// (the bad-input tables hold them), a value may look like an option, and the
// page's WebAssembly module needs no C++ exceptions for a refusal.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace swell::cli {

class CommandLine {
public:
    // Stores `value` for the option `name`, or returns why it is refused
    // (one line, naming the option); "" when it is taken.
    using Take = std::function<std::string(const std::string& name, const std::string& value)>;

    // What --help says of an option: the placeholder of its value ("N",
    // "X,Z"; none for a flag) and one sentence or more of text.
    struct Help {
        std::string placeholder;
        std::string text;
    };

    // --name VALUE.
    void value(const std::string& name, Take take, Help help = {});
    // --name alone, taking no value.
    void flag(const std::string& name, std::function<void()> set, Help help = {});
    // A bare word (a command such as 'probe'), at most once.
    void word(const std::string& word, std::function<void()> set);
    // A heading of --help before the rows that follow ("Run:").
    void section(const std::string& title);
    // A row of --help alone, for what the program answers before the table
    // (--help, --version).
    void note(const std::string& name, Help help);

    // The options as --help lists them, in the order given: each heading,
    // then "  --name PLACEHOLDER" and its text from column kHelpColumn,
    // wrapped to kHelpWidth; every line ends in a newline.
    static constexpr std::size_t kHelpColumn = 20;
    static constexpr std::size_t kHelpWidth = 79;
    std::string helpText() const;
    // Every other bare argument (a file name), in order: "" or the refusal.
    void rest(std::function<std::string(const std::string& argument)> take);
    // Takes the option or word `name` out of the table: given, it is refused
    // with `why` (for a caller that offers the program's options but these).
    void withhold(const std::string& name, std::string why);

    // Whether an option of that name is in the table.
    bool knows(const std::string& name) const;

    // Whether `wanted` (--help, -h, --version) stands where an option may
    // stand: not as the value of the option before it. An option the table
    // does not know is taken to have a value, so that `--set --version`
    // asks for nothing whatever the table holds.
    bool asksFor(const std::vector<std::string>& args, const std::string& wanted) const;
    // --help or -h, as asksFor finds them.
    bool asksForHelp(const std::vector<std::string>& args) const;

    // Parses `args` (without the program name): "" when every argument was
    // taken, or the first refusal.
    std::string parse(const std::vector<std::string>& args) const;

private:
    struct Row {
        bool heading = false;
        std::string name;  // or the heading's title
        Help help;
    };
    std::vector<Row> rows_;
    std::map<std::string, Take> values_;
    std::map<std::string, std::function<void()>> flags_;
    std::map<std::string, std::function<void()>> words_;
    std::function<std::string(const std::string&)> rest_;
    std::map<std::string, std::string> withheld_;
};

// The refusal of the first argument that holds a control character (a NUL,
// a line break, an escape), naming the option whose value it is; "" when
// none does. For a caller whose arguments reach it as one string split at
// such characters, where one value could otherwise become two arguments.
std::string controlCharacterRefusal(const std::vector<std::string>& args);

// 'text', as the messages quote a value; a text longer than kQuotedLength
// characters is cut there and its length given. Control characters are
// written as \xHH, so that echoed input cannot drive the terminal.
inline constexpr std::size_t kQuotedLength = 60;
std::string quoted(const std::string& text);

// The values options take, each the whole text and nothing else (no leading
// space, decimal only); `why` says what is wrong otherwise.
//
// A whole number in the signed 32-bit range ("'12px' is not a whole number").
bool parseInt(const std::string& text, std::int32_t& out, std::string& why);
// A finite number that a 32-bit float holds.
bool parseFloat(const std::string& text, float& out, std::string& why);
// A whole number from 0 to 4294967295 (a seed).
bool parseUnsigned(const std::string& text, std::uint32_t& out, std::string& why);
// A finite number in double precision (an animation time).
bool parseDouble(const std::string& text, double& out, std::string& why);
// A number as strtof reads it, infinities, NaNs and overflows included
// (*overflowed says which infinities were too large a number); false for a
// text that is no number.
bool readNumber(const std::string& text, float& out, bool& overflowed);
// true or false, in lower case.
bool parseBool(const std::string& text, bool& out);

}  // namespace swell::cli
