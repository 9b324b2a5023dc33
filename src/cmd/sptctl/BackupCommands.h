#pragma once
// "backup" and "restore": the File Editor's Backup > Save Scanner File and
// Backup > Restore Scanner File, with the same checks and the same texts.
#include <string>
#include <vector>

namespace sptctl {

int runBackup(const std::vector<std::string>& words);
int runRestore(const std::vector<std::string>& words);

} // namespace sptctl
