#pragma once
// Values of an INI file as QSettings writes it on Linux, read without Qt, so
// that sptctl can read what the desktop program keeps in the user's
// settings. The text comes from a file anyone may have edited: every byte
// sequence gives a value or none, never more than the text holds.
#include <optional>
#include <string>
#include <string_view>

namespace core::io {

// The text under `key` in `group`; nullopt when the group or the key is
// missing or the value is not a single text (a list, a variant). The last of
// repeated keys wins, as it does for QSettings.
std::optional<std::string> iniText(std::string_view ini, std::string_view group, std::string_view key);

// A value as QSettings writes a string: plain, or with parts in double quotes
// and backslash escapes (\n, \", \\, \xHH, octal), a leading "@@" for a text
// that starts with "@", and "@ByteArray(...)" for bytes. nullopt for a list
// (an unquoted comma) or any other "@" form.
std::optional<std::string> unescapeIniValue(std::string_view raw);

} // namespace core::io
