#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fen {

// Every error line of the companion starts with this.
inline constexpr std::string_view ErrorPrefix = "fennimore-cli: ";

// One option a command accepts, with its leading dashes ("--format").
struct CommandOption {
    std::string_view Name;
    bool TakesValue = false;
    // Takes a value only after "=" ("--notify=each"); alone it stands for itself.
    bool ValueAfterEqualsOnly = false;
};

// A command's arguments split into options and operands. An option's value may follow as the
// next argument ("--format json") or after "=" ("--format=json"); "--" ends the options and
// "-" alone is an operand (standard input or output), as is "--" followed by a digit (a date
// without its year, "--03-10").
class CommandLine {
public:
    // False, with Error() set, for an unknown option, a missing value or a value given to an
    // option that takes none.
    bool Parse(const std::vector<std::string>& args, std::span<const CommandOption> options);

    bool Has(std::string_view name) const;
    // The last value given to the option, or fallback when it was not given.
    std::string Value(std::string_view name, std::string_view fallback = {}) const;
    const std::vector<std::string>& Operands() const { return OperandList; }
    const std::string& Error() const { return Problem; }

private:
    std::vector<std::pair<std::string, std::string>> Given;
    std::vector<std::string> OperandList;
    std::string Problem;
};

// Says what is wrong with the arguments and how the command is used; returns exit code 2.
int UsageError(std::ostream& err, std::string_view problem, std::string_view usage);

}  // namespace fen
