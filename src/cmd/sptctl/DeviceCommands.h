#pragma once
// The scanner's own name and its Bluetooth passcodes from the command line:
// `name` and `passcode`, with the checks and texts of the desktop program's
// two configuration commands.
#include <string>
#include <vector>

namespace sptctl {

int runName(const std::vector<std::string>& words);
int runPasscode(const std::vector<std::string>& words);

} // namespace sptctl
