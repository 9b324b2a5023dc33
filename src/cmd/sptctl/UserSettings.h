#pragma once
// The program's per-user settings read without Qt: on Linux QSettings keeps
// them in an INI file, $XDG_CONFIG_HOME/Talvo/SptComm.conf (~/.config when the
// variable is unset), with the values in the group [Settings]. sptctl reads
// what the desktop program wrote, so a technician sets a value once.
#include "Arguments.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sptctl {

std::filesystem::path userSettingsPath();

// A secret in a file that others may read is refused, as ssh refuses such a
// key: whoever could read it may already have it, and using it would hide
// that. The message names the file and the command that mends it.
struct ExposedSecretError {
    std::string message;
};

// Throws ExposedSecretError when the group or others may read `file`.
void requirePrivate(const std::filesystem::path& file);

// The text under `key` in the [Settings] group of the user's settings file;
// nullopt when the file or the key is missing or the value is not a single
// text (a list, a variant).
std::optional<std::string> userSetting(std::string_view key);

// userSetting for a secret: refused (ExposedSecretError) when the settings
// file holds it and others may read the file.
std::optional<std::string> userSecret(std::string_view key);

} // namespace sptctl
