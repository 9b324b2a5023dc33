#pragma once
// The texts that say how sptctl is called, all made from the command table.
#include "CommandTable.h"

#include <string>
#include <vector>

namespace sptctl {

// `sptctl --help`: every command, grouped, with the exit codes.
std::string programUsage();

// `sptctl COMMAND --help`: that command's forms alone.
std::string commandUsage(const Command& command);

// `sptctl __forms`: every form of every command, one per line and unwrapped,
// for the shell completion to read.
std::string formLines();

// `sptctl help [COMMAND]`.
int runHelp(const std::vector<std::string>& words);

} // namespace sptctl
