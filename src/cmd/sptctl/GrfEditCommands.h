#pragma once
// "grf add", "grf remove" and "grf import": a network file built by script
// with the network window's own Add and Delete.
#include <string>
#include <vector>

namespace sptctl {

int runGrfAdd(const std::vector<std::string>& words);
int runGrfRemove(const std::vector<std::string>& words);
int runGrfImport(const std::vector<std::string>& words);

} // namespace sptctl
