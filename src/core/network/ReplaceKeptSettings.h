#pragma once
// Where a replacement keeps the old scanner's saved settings once it ends.
// When the run ends the old unit is usually gone from the line, so the file
// it saved may be the only record of what that unit held: it is moved out of
// the temporary folder into the user's data folder, under a name of its own,
// and never written over.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace core::network {

// $XDG_DATA_HOME/Talvo/SptComm/Replaced (~/.local/share when that is unset or
// not an absolute path); empty when neither gives a folder.
std::filesystem::path replacedSettingsFolder();

// "<serial>-<YYYYMMDD-HHMMSS>.spt" in local time, with "-<copy>" before the
// extension from the second copy on: 512345-20261213-154210-2.spt.
std::string keptSettingsName(uint32_t serial, std::chrono::system_clock::time_point savedAt, int copy = 1);

// Moves `saved` into `folder` (made when missing) under the first of those
// names nobody has taken yet. The new path, or nothing when the file could not
// be put there, in which case `saved` stays where it is.
std::optional<std::filesystem::path> keepSettingsFile(const std::filesystem::path& saved,
                                                      const std::filesystem::path& folder, uint32_t serial,
                                                      std::chrono::system_clock::time_point savedAt);

} // namespace core::network
