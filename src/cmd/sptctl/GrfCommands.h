#pragma once
// "grf new" and "grf show": network files (.grf) without the network window.
#include <string>
#include <vector>

namespace sptctl {

int runGrf(const std::vector<std::string>& words);

} // namespace sptctl
