#include "common/command_line.h"

#include <CLI/CLI.hpp>

#include <map>
#include <set>

#include "common/tuning_options.h"

namespace swell::cli {
namespace {

using tuning::quoted;

bool isOption(const std::string& arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }

std::string optionName(const std::string& arg) { return arg.substr(0, arg.find('=')); }

// Thrown from an option's callback to end CLI11's parse at a refusal, which
// the parser has kept.
struct Refused : CLI::ParseError {
    Refused() : CLI::ParseError("Refused", "refused", CLI::ExitCodes::ValidationError) {}
};

}  // namespace

struct CommandLine::Parts {
    std::map<std::string, Take> values;
    std::map<std::string, std::function<void()>> flags;
    std::map<std::string, std::function<void()>> words;
};

CommandLine::CommandLine() : parts_(std::make_unique<Parts>()) {}
CommandLine::~CommandLine() = default;

void CommandLine::value(const std::string& name, Take take) { parts_->values[name] = std::move(take); }

void CommandLine::flag(const std::string& name, std::function<void()> set) { parts_->flags[name] = std::move(set); }

void CommandLine::word(const std::string& word, std::function<void()> set) { parts_->words[word] = std::move(set); }

bool CommandLine::asksForHelp(const std::vector<std::string>& args) const {
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (arg == "--help" || arg == "-h") return true;
        // The value of a value option, or of an unknown one, follows it.
        if (isOption(arg) && arg.find('=') == std::string::npos && parts_->flags.count(arg) == 0) ++n;
    }
    return false;
}

std::string CommandLine::parse(const std::vector<std::string>& args) {
    std::string refusal;
    std::set<std::string> wordsSeen;

    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    for (const auto& [name, take] : parts_->values) {
        app.add_option_function<std::string>(
               name,
               [&refusal, name = name, take = take](const std::string& value) {
                   refusal = take(name, value);
                   if (!refusal.empty()) throw Refused();
               })
            ->trigger_on_parse()
            ->allow_extra_args(false);
    }
    for (const auto& [name, set] : parts_->flags) app.add_flag_callback(name, set)->trigger_on_parse();

    // Parses a run of arguments through CLI11, which keeps the ones it does
    // not know in their order: unknown options and stray words.
    auto parseRun = [&](std::vector<std::string>& run) -> bool {
        if (run.empty()) return true;
        try {
            std::vector<std::string> reversed(run.rbegin(), run.rend());  // CLI11 takes them last first
            run.clear();
            app.parse(reversed);
        } catch (const Refused&) {
            return false;
        } catch (const CLI::ParseError& e) {
            refusal = e.what();
            return false;
        }
        for (const std::string& extra : app.remaining()) {
            if (isOption(extra)) {
                refusal = "unknown option " + quoted(optionName(extra)) + " (--help lists the options)";
                return false;
            }
            refusal = "unexpected argument " + quoted(extra);
            return false;
        }
        return true;
    };

    // Every value goes to CLI11 joined to its option (--name=VALUE), so that
    // a value that looks like an option is still the value. CLI11 would take
    // the next argument for an empty value, so that one is handed over here,
    // in its place, as are a missing value, a command word and the bare
    // "--", which CLI11 would read as the end of the options.
    std::vector<std::string> run;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (arg == "--") {
            if (!parseRun(run)) return refusal;
            return "unknown option " + quoted(arg) + " (--help lists the options)";
        }
        if (const auto word = parts_->words.find(arg); word != parts_->words.end()) {
            // A command, taken in its place, once.
            if (!parseRun(run)) return refusal;
            if (!wordsSeen.insert(arg).second) return "unexpected argument " + quoted(arg);
            word->second();
            continue;
        }
        const std::string name = optionName(arg);
        const auto value = parts_->values.find(name);
        if (!isOption(arg) || value == parts_->values.end()) {
            run.push_back(arg);
            continue;
        }
        std::string text;
        if (arg.size() > name.size()) {
            text = arg.substr(name.size() + 1);
        } else if (n + 1 < args.size()) {
            text = args[++n];
        } else {
            if (!parseRun(run)) return refusal;
            return name + " needs a value";
        }
        if (!text.empty()) {
            run.push_back(name + "=" + text);
            continue;
        }
        if (!parseRun(run)) return refusal;
        if (std::string why = value->second(name, text); !why.empty()) return why;
    }
    if (!parseRun(run)) return refusal;
    return {};
}

}  // namespace swell::cli
