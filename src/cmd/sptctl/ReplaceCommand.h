#pragma once
// "replace": the network window's Replace Scanner without its windows. The
// questions are asked on the terminal, or answered Yes in advance by --yes.
#include <string>
#include <vector>

namespace sptctl {

int runReplace(const std::vector<std::string>& words);

} // namespace sptctl
