/*
 * Moves a saved settings file out of the temporary folder into a per-user data folder, under a
 * name built from the scanner's serial and the time of the save. keepSettingsFile reads the whole
 * file, makes the folder, then tries the names for copy 1, 2 and so on. writeNewFile creates each
 * name only if it is absent, and the source is removed only once a copy has been written and
 * synced. Every failure before that point leaves the source where it was.
 */
#include "core/network/ReplaceKeptSettings.h"

#include "core/io/AtomicFile.h"
#include "core/settings/SettingsImage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace core::network {

namespace {

// Enough for any run of collisions that is not a fault of its own.
constexpr int MOST_COPIES = 1000;

// Creates `target` only when no file of that name exists, so that a file kept
// by another run (or another program) is never replaced.
bool writeNewFile(const std::filesystem::path& target, const std::vector<uint8_t>& bytes, bool& taken) {
    // Cleared first, so a caller sees true only for a name collision and false for every other
    // failure.
    taken = false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // EEXIST means the name is already taken and the caller may try the next copy number; any
        // other error stops the search.
        taken = errno == EEXIST;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write that a signal interrupted is tried again from the same offset.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // An error or a zero-byte write ends the loop; done then stays below the size, which makes
        // flushed false.
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    // The temporary copy goes only once this one is on the disk.
    const bool flushed = done == bytes.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!flushed || !closed) {
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path replacedSettingsFolder() {
    std::filesystem::path data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used; a relative one falls back to HOME, just as an unset
    // one does.
    if (xdg != nullptr && xdg[0] == '/') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        // An empty path makes keepSettingsFile give up at once.
        return {};
    }
    return data / "Talvo" / "SptComm" / "Replaced";
}

std::string keptSettingsName(uint32_t serial, std::chrono::system_clock::time_point savedAt, int copy) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(savedAt);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char serialText[16];
    // The serial is padded to six digits, so 42 becomes 000042; longer serials are printed whole,
    // and ten digits still fit the buffer.
    std::snprintf(serialText, sizeof serialText, "%06u", static_cast<unsigned>(serial));
    std::string name = std::string(serialText) + "-" + stamp;
    // Copy 1 gets no suffix; copy 2 gives 512345-20261213-154210-2.spt.
    if (copy > 1) {
        name += "-" + std::to_string(copy);
    }
    return name + ".spt";
}

std::optional<std::filesystem::path> keepSettingsFile(const std::filesystem::path& saved,
                                                      const std::filesystem::path& folder, uint32_t serial,
                                                      std::chrono::system_clock::time_point savedAt) {
    if (folder.empty()) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (!io::readWholeFile(saved, settings::SettingsImage::SIZE, bytes).ok) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::nullopt;
    }
    // Copied, not renamed: the temporary folder is often another file system.
    for (int copy = 1; copy <= MOST_COPIES; ++copy) {
        const std::filesystem::path target = folder / keptSettingsName(serial, savedAt, copy);
        bool taken = false;
        if (writeNewFile(target, bytes, taken)) {
            // A failed removal is ignored: the kept copy's path is still returned, and the source
            // stays behind.
            std::filesystem::remove(saved, error);
            return target;
        }
        // A failure that is not a collision will not go away under another name, so the search
        // stops.
        if (!taken) {
            return std::nullopt;
        }
    }
    // Reached only after 1000 collisions in a row.
    return std::nullopt;
}

} // namespace core::network
