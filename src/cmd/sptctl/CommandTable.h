#pragma once
// Every sptctl command in one table: what runs it and how it is called. The
// usage texts, the shell completion (through `sptctl __forms`) and the check
// of the manual page all read this table, so a command or an option is added
// here once and appears everywhere.
#include <string>
#include <string_view>
#include <vector>

namespace sptctl {

// The groups the usage lists the commands under, in this order.
enum class CommandGroup { Line, Files, Service, Help };

// One way of calling a command: the words after "sptctl", every option
// spelled out ([...] optional, A|B a choice, an option's value in capitals,
// FILE.ext a file of that kind), and what it does as a phrase.
struct CommandForm {
    std::string_view synopsis;
    std::string_view description;
};

struct Command {
    std::string_view name;
    CommandGroup group;
    // A command with subcommands ("grf new", "grf show") has one form each.
    std::vector<CommandForm> forms;
    // The words after the command's name; the exit code.
    int (*run)(const std::vector<std::string>& words);
};

const std::vector<Command>& commandTable();

// nullptr for a name that is no command.
const Command* findCommand(std::string_view name);

} // namespace sptctl
