// The tools' one options parser, on CLI11, with one rule for what it says:
// every refusal is one line that names the option (or the argument) it is
// about; the programs print it after their name and exit with code 2.
//
// An option that takes a value takes it as `--name VALUE` or `--name=VALUE`,
// and the value is the next argument whatever it looks like (`--set --help`
// sets an entry called "--help"; --help there is no request for help). Each
// value goes to its option's `take` in the order given, and the first refusal
// ends the parse; a later value of the same option replaces an earlier one
// unless `take` keeps both (--set does).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swell::cli {

class CommandLine {
public:
    // Stores `value` for the option `name`, or returns why it is refused
    // (one line, naming the option); "" when it is taken.
    using Take = std::function<std::string(const std::string& name, const std::string& value)>;

    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // --name VALUE.
    void value(const std::string& name, Take take);
    // --name alone, taking no value.
    void flag(const std::string& name, std::function<void()> set);
    // A bare word (a command such as 'probe'), at most once.
    void word(const std::string& word, std::function<void()> set);

    // Whether --help or -h stands where an option may stand (not as another
    // option's value).
    bool asksForHelp(const std::vector<std::string>& args) const;

    // Parses `args` (without the program name): "" when every argument was
    // taken, or the first refusal.
    std::string parse(const std::vector<std::string>& args);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace swell::cli
