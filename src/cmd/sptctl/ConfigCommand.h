#pragma once
// `config`: what the configuration dialogs of the File Editor would show for a
// scanner, read from its settings image, its status and (model 3+) its name.
#include <string>
#include <vector>

namespace sptctl {

int runConfig(const std::vector<std::string>& words);

} // namespace sptctl
