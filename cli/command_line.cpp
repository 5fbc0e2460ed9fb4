/*
 * Splits a command's arguments into options and operands against a table of CommandOption entries,
 * then answers lookups on what was given. Parse fills Given with name and value pairs in order,
 * fills OperandList with the rest, and on failure stops with a message in Problem. Has and Value
 * read Given only after Parse. UsageError prints a problem with the usage line and returns the
 * usage exit code.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <ostream>

#include "cli/companion_text.h"
#include "cli/exit_codes.h"

namespace fen {

namespace {


// Linear search by exact name, returning null when none matches.
const CommandOption* FindOption(std::span<const CommandOption> options, std::string_view name) {
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&](const CommandOption& option) { return option.Name == name; });
    return found == options.end() ? nullptr : &*found;
}

}  // namespace

// Parse clears all three lists first, so it can be called again on the same object.
bool CommandLine::Parse(const std::vector<std::string>& args,
                        std::span<const CommandOption> options) {
    Given.clear();
    OperandList.clear();
    Problem.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // No option name starts with a digit: "--03-10" is a date without its year.
        const bool dateLike = arg.size() > 2 && arg[1] == '-' && arg[2] >= '0' && arg[2] <= '9';
        // After "--", a lone "-" or a word not starting with a dash, the argument is an operand.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || dateLike) {
            OperandList.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--format=xml" splits into the name "--format" and the value "xml".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const CommandOption* option = FindOption(options, name);
        if (!option) {
            Problem = TrFill(FEN_TR("Companion", "unknown option \"%1\""), {name});
            return false;
        }
        if (!option->TakesValue) {
            if (equals != std::string::npos) {
                Problem = TrFill(FEN_TR("Companion", "option %1 takes no value"), {name});
                return false;
            }
            Given.emplace_back(name, std::string());
            continue;
        }
        if (equals != std::string::npos) {
            Given.emplace_back(name, arg.substr(equals + 1));
            continue;
        }
        // Such an option takes its value only after an equals sign, so when used bare it is
        // recorded with an empty value and the next argument is not consumed.
        if (option->ValueAfterEqualsOnly) {
            Given.emplace_back(name, std::string());
            continue;
        }
        if (i + 1 == args.size()) {
            Problem = TrFill(FEN_TR("Companion", "option %1 needs a value"), {name});
            return false;
        }
        // The value is the next argument, which is skipped by the pre-increment of i.
        Given.emplace_back(name, args[++i]);
    }
    return true;
}

bool CommandLine::Has(std::string_view name) const {
    return std::any_of(Given.begin(), Given.end(),
                       [&](const auto& given) { return given.first == name; });
}

// Searches from the end, so the last occurrence wins: "--format a --format b" yields "b".
std::string CommandLine::Value(std::string_view name, std::string_view fallback) const {
    for (auto given = Given.rbegin(); given != Given.rend(); ++given) {
        if (given->first == name) return given->second;
    }
    return std::string(fallback);
}

int UsageError(std::ostream& err, std::string_view problem, std::string_view usage) {
    err << ErrorPrefix << problem << '\n'
        << Tr(FEN_TR("Companion", "usage:")) << " fennimore-cli " << usage << '\n';
    return ExitUsage;
}

}  // namespace fen
