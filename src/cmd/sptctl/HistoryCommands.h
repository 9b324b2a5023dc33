#pragma once
// The detailed status and the history reports from the command line:
// `detailed-status` prints the detailed status window's 28 lines, `history`
// the texts of the File Editor's report windows, and `history -o FILE` saves
// the service-information file as Save Scanner History does.
#include <string>
#include <vector>

namespace sptctl {

int runDetailedStatus(const std::vector<std::string>& words);
int runHistory(const std::vector<std::string>& words);

} // namespace sptctl
