#pragma once
// Command-line options of the form --name value, --flag, and positional words.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sptctl {

// Raised for any mistake in the command line; main turns it into exit code 2.
struct UsageError {
    std::string message;
};

// Raised for --help or -h where an option may stand; main prints the
// command's usage.
struct HelpRequest {};

class Arguments {
public:
    // `valued` names the options that take a value, `flags` those that do not;
    // --help and -h raise a HelpRequest, anything else starting with "-" is a
    // usage error.
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
              const std::set<std::string>& flags);

    bool flag(const std::string& name) const { return m_flags.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const;
    std::string required(const std::string& name) const;
    int requiredInt(const std::string& name, int low, int high) const;
    const std::vector<std::string>& positional() const { return m_positional; }
    // The one positional word a command takes, `what` naming it in the error.
    std::string onlyPositional(const std::string& what) const;

private:
    std::map<std::string, std::string> m_values;
    std::set<std::string> m_flags;
    std::vector<std::string> m_positional;
};

// The first word of a command that has subcommands ("grf new"): one of
// `names`, else a usage error that lists them.
std::string subcommand(const std::vector<std::string>& words, const std::set<std::string>& names);

// Parses a whole decimal number in [low, high]; nullopt for anything else.
std::optional<int> parseInt(const std::string& text, int low, int high);

// "1-5,7" -> 1 2 3 4 5 7, each a scanner address 1..127, in the order given.
std::vector<int> parseAddressList(const std::string& text);

} // namespace sptctl
