/*
 * Turns a tool's argument list into calls on handlers registered beforehand, renders the help text
 * from the same registrations, and converts argument texts to numbers and booleans. Registration
 * fills lookup tables by name plus an ordered list of help rows. parse() then walks the arguments
 * once, calls each handler as it reaches its argument, and stops at the first refusal, returned as
 * a message; an empty string means success. The number readers report through a bool and, except
 * for readNumber and parseBool, a reason, in which quoted() makes the user's text fit to print.
 */
#include "common/cli/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace swell::cli {
namespace {

constexpr const char* kHelp = "--help";
constexpr const char* kShortHelp = "-h";
constexpr const char* kEndOfOptions = "--";

// The bare "--" is too short to count, and neither "-h" nor a negative number such as "-5" does,
// so parse() treats these as plain arguments.
bool isOption(const std::string& arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }

std::string unknownOption(const std::string& name) {
    return "unknown option " + quoted(name) + " (--help lists the options)";
}

// strtoll and strtof skip leading white space; the whole text must be the number.
bool startsWithSpace(const std::string& text) {
    return !text.empty() && std::isspace(static_cast<unsigned char>(text[0]));
}

// Numbers are decimal, integers and floats alike: strtof also reads
// hexadecimal ("0x10", "0x1p-3"), which strtoll in base 10 refuses.
bool isHexadecimal(const std::string& text) { return text.find_first_of("xX") != std::string::npos; }

// Control characters (an escape sequence would colour or move the terminal)
// are written as \xHH; every other byte as it is.
void appendEscaped(std::string& out, const std::string& text, std::size_t length) {
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < length; ++i) {
        // Without the unsigned cast, bytes from 0x80 up could be negative, compare below 0x20 and
        // be escaped, spoiling UTF-8 text. Escape, 0x1b, becomes \x1b: the high half gives 1, the
        // low half 11, which is 'b'.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

// Registering a name again replaces its handler but adds a second help row, since the rows are a
// list and not keyed by name.
void CommandLine::value(const std::string& name, Take take, Help help) {
    values_[name] = std::move(take);
    note(name, std::move(help));
}

void CommandLine::flag(const std::string& name, std::function<void()> set, Help help) {
    flags_[name] = std::move(set);
    note(name, std::move(help));
}

void CommandLine::section(const std::string& title) { rows_.push_back({true, title, {}}); }

void CommandLine::note(const std::string& name, Help help) { rows_.push_back({false, name, std::move(help)}); }

std::string CommandLine::helpText() const {
    std::string text;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        if (row.heading) {
            text += (r > 0 ? "\n" : "") + row.name + "\n";
            continue;
        }
        // A name without help text still gets its own line: the wrapping loop is skipped and the
        // check after it writes what is left.
        std::string line = "  " + row.name + (row.help.placeholder.empty() ? "" : " " + row.help.placeholder);
        // The text from the column, on the name's line when there is room.
        if (line.size() + 2 > kHelpColumn) {
            text += line + "\n";
            line.clear();
        }
        // Each pass emits one line of the wrapped text. kHelpWidth must exceed kHelpColumn, or a
        // pass would take no characters and the loop would not end.
        std::size_t at = 0;
        const std::string& words = row.help.text;
        while (at < words.size()) {
            line.resize(kHelpColumn, ' ');
            std::size_t end = at;
            std::size_t lastBreak = std::string::npos;
            while (end < words.size() && kHelpColumn + (end - at) < kHelpWidth) {
                if (words[end] == ' ') lastBreak = end;
                ++end;
            }
            // Text that doesn't fit is cut at the last space seen; a single word longer than the
            // column is cut at the width instead, so that the loop still advances.
            if (end < words.size() && lastBreak != std::string::npos && lastBreak > at) end = lastBreak;
            line += words.substr(at, end - at);
            text += line + "\n";
            line.clear();
            at = end;
            while (at < words.size() && words[at] == ' ') ++at;
        }
        if (!line.empty()) text += line + "\n";
    }
    return text;
}

void CommandLine::word(const std::string& word, std::function<void()> set) { words_[word] = std::move(set); }

void CommandLine::rest(std::function<std::string(const std::string& argument)> take) { rest_ = std::move(take); }

// The name leaves the handler tables, so knows() answers false for it, but its help row, if it has
// one, stays. parse() answers it with `why` instead of the unknown-option message.
void CommandLine::withhold(const std::string& name, std::string why) {
    values_.erase(name);
    flags_.erase(name);
    words_.erase(name);
    withheld_[name] = std::move(why);
}

bool CommandLine::knows(const std::string& name) const {
    return values_.count(name) != 0 || flags_.count(name) != 0;
}

// Must step over values just as parse() does, so that in "--size --help", with --size taking a
// value, "--help" is that value and no request for help. With "--size=3 --help" nothing is skipped
// and the request is found.
bool CommandLine::asksFor(const std::vector<std::string>& args, const std::string& wanted) const {
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (arg == wanted) return true;
        if (arg == kHelp || arg == kShortHelp || flags_.count(arg) != 0) continue;  // takes no value
        // The value of a value option, or of an unknown one, follows it.
        if (isOption(arg) && arg.find('=') == std::string::npos) ++n;
    }
    return false;
}

bool CommandLine::asksForHelp(const std::vector<std::string>& args) const {
    return asksFor(args, kHelp) || asksFor(args, kShortHelp);
}

// Handlers run as their arguments are reached, so a refusal later in the list leaves the earlier
// ones applied. An option may be repeated, and its handler then runs again; a word may not.
std::string CommandLine::parse(const std::vector<std::string>& args) const {
    std::map<std::string, bool> wordsSeen;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        // "--" is no option by isOption() and would otherwise pass to rest_ as an ordinary
        // argument.
        if (arg == kEndOfOptions) return unknownOption(arg);
        // Looked up before the other tables, by the name alone for an option, so "--name=3" is
        // refused the same way as "--name".
        if (const auto held = withheld_.find(arg.substr(0, isOption(arg) ? arg.find('=') : std::string::npos));
            held != withheld_.end())
            return held->second;
        if (!isOption(arg)) {
            if (const auto word = words_.find(arg); word != words_.end()) {
                // A command, taken in its place, once.
                if (wordsSeen[arg]) return "unexpected argument " + quoted(arg);
                wordsSeen[arg] = true;
                word->second();
                continue;
            }
            if (!rest_) return "unexpected argument " + quoted(arg);
            if (std::string why = rest_(arg); !why.empty()) return why;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (const auto flag = flags_.find(name); flag != flags_.end()) {
            if (equals != std::string::npos) return name + " takes no value";
            flag->second();
            continue;
        }
        const auto value = values_.find(name);
        if (value == values_.end()) return unknownOption(name);
        std::string text;
        // Only the first '=' separates, so "--name=a=b" passes "a=b", and "--name=" passes an
        // empty text for the handler to judge. Without '=', the next argument is taken whatever it
        // looks like, even one starting with "--".
        if (equals != std::string::npos)
            text = arg.substr(equals + 1);
        else if (n + 1 < args.size())
            text = args[++n];
        else
            return name + " needs a value";
        if (std::string why = value->second(name, text); !why.empty()) return why;
    }
    return {};
}

std::string controlCharacterRefusal(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        for (const char c : args[i]) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) continue;
            // Judged by shape alone, as the registered names aren't known here: the argument
            // before is named when it is an option without '='.
            const bool isValue = i > 0 && isOption(args[i - 1]) && args[i - 1].find('=') == std::string::npos;
            return (isValue ? args[i - 1] + ": " : "") + quoted(args[i]) +
                   " holds a control character, which no value takes";
        }
    }
    return {};
}

// The limit and the reported count are in bytes of the original text, before escaping, so the
// result can be longer than kQuotedLength.
std::string quoted(const std::string& text) {
    std::string out(1, '\'');
    if (text.size() <= kQuotedLength) {
        appendEscaped(out, text, text.size());
        return out.append(1, '\'');
    }
    appendEscaped(out, text, kQuotedLength);
    out.append("...' (");
    return out.append(std::to_string(text.size())).append(" characters)");
}

// `out` is written only on success. Empty text needs its own check because strtoll would stop at
// its terminator and look like a complete read of 0; "12abc" is caught by the leftover 'a'.
bool parseInt(const std::string& text, std::int32_t& out, std::string& why) {
    if (text.empty() || startsWithSpace(text)) {
        why = quoted(text) + " is not a whole number";
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') {
        why = quoted(text) + " is not a whole number";
        return false;
    }
    if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        why = quoted(text) + " is outside the 32-bit integer range";
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

// Ten digits reach at most 9999999999, which fits 64 bits, so strtoull can't overflow and the
// range comparison alone suffices.
bool parseUnsigned(const std::string& text, std::uint32_t& out, std::string& why) {
    // Digits only: strtoull would take a sign or leading space.
    const bool digits = !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || value > std::numeric_limits<std::uint32_t>::max()) {
        why = quoted(text) + " is not a whole number from 0 to 4294967295";
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool parseDouble(const std::string& text, double& out, std::string& why) {
    char* end = nullptr;
    const bool readable = !text.empty() && !startsWithSpace(text) && !isHexadecimal(text);
    const double value = readable ? std::strtod(text.c_str(), &end) : 0.0;
    // `end` is still null when the text wasn't readable, so that test must come first. The finite
    // check refuses "inf" and "nan" as well as overflow such as "1e999".
    if (!readable || *end != '\0' || !std::isfinite(value)) {
        why = quoted(text) + " is not a finite number";
        return false;
    }
    out = value;
    return true;
}

// Infinity and NaN count as read here and are left to the caller. `overflowed` tells "1e39", which
// sets ERANGE, from a written "inf", which doesn't. `out` may be changed even when the result is
// false.
bool readNumber(const std::string& text, float& out, bool& overflowed) {
    if (text.empty() || startsWithSpace(text) || isHexadecimal(text)) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    overflowed = std::isinf(out) && errno == ERANGE;
    return *end == '\0';  // an underflow to a tiny or zero value is still that number
}

bool parseFloat(const std::string& text, float& out, std::string& why) {
    float value = 0.0f;
    bool overflowed = false;
    if (!readNumber(text, value, overflowed)) {
        why = quoted(text) + " is not a number";
        return false;
    }
    // Tested before the finite check, since an overflowed value is infinite too and would get the
    // less exact message.
    if (overflowed) {
        why = quoted(text) + " is too large for a 32-bit float";
        return false;
    }
    if (!std::isfinite(value)) {
        why = quoted(text) + " is not a finite number";
        return false;
    }
    out = value;
    return true;
}

// Accepts exactly these two lower-case spellings; anything else leaves `out` alone, and the caller
// words the refusal.
bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    return false;
}

}  // namespace swell::cli
