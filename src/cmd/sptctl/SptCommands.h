#pragma once
// "spt show" and "spt check": scanner settings files (.spt) as the settings
// document shows them and as the backup restore reads them.
#include "core/settings/SettingsFile.h"

#include <string>
#include <vector>

namespace sptctl {

int runSpt(const std::vector<std::string>& words);

// Prints what the program tells the operator about a failed backup read or
// write, with the system's words for an open failure, on standard error.
void printFileNotice(const core::settings::SettingsFileResult& result);

} // namespace sptctl
