#pragma once
// "diff": a settings file against the scanner's settings now, with the File
// Editor's Compare with Scanner File.
#include <string>
#include <vector>

namespace sptctl {

int runDiff(const std::vector<std::string>& words);

} // namespace sptctl
