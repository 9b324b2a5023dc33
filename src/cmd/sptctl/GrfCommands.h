#pragma once
// "grf new" and "grf show": network files (.grf) without the network window;
// "grf add", "grf remove" and "grf import" are GrfEditCommands'.
#include <string>
#include <vector>

namespace sptctl {

int runGrf(const std::vector<std::string>& words);

} // namespace sptctl
