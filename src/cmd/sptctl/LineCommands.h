#pragma once
// The commands that talk to scanners on a line.
#include <string>
#include <vector>

namespace sptctl {

int runStatus(const std::vector<std::string>& words);
int runIdentity(const std::vector<std::string>& words);
int runPoll(const std::vector<std::string>& words);
int runPorts(const std::vector<std::string>& words);

} // namespace sptctl
