#pragma once
#include <string>
#include <vector>

namespace sptctl {

// `changes`: the change record of writes to scanners, filtered, as a table or
// as its JSON lines; `--verify` checks its chain.
int runChanges(const std::vector<std::string>& words);

} // namespace sptctl
