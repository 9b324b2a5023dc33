/*
 * Finds and reads the per-user settings file without Qt, and refuses a secret kept in a file that
 * others may read. userSettingsPath picks the file, and userSetting reads all of it, up to 1 MiB,
 * and looks the key up in the [Settings] group. userSecret adds the permission check through
 * requirePrivate.
 */
#include "UserSettings.h"

#include "core/io/AtomicFile.h"
#include "core/io/IniText.h"
#include "core/io/PrivateFile.h"

#include <cstdlib>
#include <vector>

namespace sptctl {

namespace {

// A settings file is a few kilobytes; anything far larger is not one.
constexpr std::size_t SETTINGS_FILE_LIMIT = 1 << 20;

} // namespace

std::filesystem::path userSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // Only an absolute XDG_CONFIG_HOME is used, as the base directory specification asks. A
    // relative or empty value falls back to $HOME/.config.
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset as well, the path is a relative ".config", resolved against the working
        // directory.
        folder = std::filesystem::path(home != nullptr ? home : "") / ".config";
    }
    return folder / "Talvo" / "SptComm.conf";
}

std::optional<std::string> userSetting(std::string_view key) {
    std::vector<uint8_t> bytes;
    // Any failed read gives nullopt, the same answer as a missing key.
    if (!core::io::readWholeFile(userSettingsPath(), SETTINGS_FILE_LIMIT, bytes).ok) {
        return std::nullopt;
    }
    const std::string ini(bytes.begin(), bytes.end());
    return core::io::iniText(ini, "Settings", key);
}

void requirePrivate(const std::filesystem::path& file) {
    const std::optional<unsigned> permissions = core::io::filePermissions(file);
    // When the permissions cannot be read, nothing is refused.
    if (permissions && core::io::othersMayRead(*permissions)) {
        throw ExposedSecretError{{core::io::exposedFileText(file, *permissions)}};
    }
}

std::optional<std::string> userSecret(std::string_view key) {
    std::optional<std::string> secret = userSetting(key);
    // A missing or empty value skips the check, so only a file that holds a real secret is
    // checked.
    if (secret && !secret->empty()) {
        requirePrivate(userSettingsPath());
    }
    return secret;
}

} // namespace sptctl
