#pragma once
// The program's per-user settings read without Qt: on Linux QSettings keeps
// them in an INI file, $XDG_CONFIG_HOME/Talvo/SptComm.conf (~/.config when the
// variable is unset), with the values in the group [Settings]. sptctl reads
// what the desktop program wrote, so a technician sets a value once.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sptctl {

std::filesystem::path userSettingsPath();

// The text under `key` in the [Settings] group of the user's settings file;
// nullopt when the file or the key is missing or the value is not a single
// text (a list, a variant).
std::optional<std::string> userSetting(std::string_view key);

// The same from the INI text itself.
std::optional<std::string> iniText(std::string_view ini, std::string_view group, std::string_view key);

// A value as QSettings writes a string: plain, or with parts in double quotes
// and backslash escapes (\n, \", \\, \xHH, octal), a leading "@@" for a text
// that starts with "@", and "@ByteArray(...)" for bytes. nullopt for a list
// (an unquoted comma) or any other "@" form.
std::optional<std::string> unescapeIniValue(std::string_view raw);

} // namespace sptctl
