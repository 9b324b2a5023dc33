#pragma once
// The File Editor's live setpoint changes from the command line: `edit` and
// `set-active-file`, through the same engine run as the window.
#include <string>
#include <vector>

namespace sptctl {

int runEdit(const std::vector<std::string>& words);
int runSetActiveFile(const std::vector<std::string>& words);

} // namespace sptctl
