/*
 * Keeps secret files private: makeOwnerOnly either creates a file with mode 0600 or strips the
 * group and other bits from one that exists. filePermissions reads the current bits, and
 * exposedFileText turns bits that othersMayRead flags into a warning ending in a chmod command the
 * user can paste.
 */
#include "core/io/PrivateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::io {

namespace {

constexpr mode_t OWNER_ONLY = S_IRUSR | S_IWUSR;
constexpr mode_t NOT_OWNER = S_IRWXG | S_IRWXO;

FileResult systemFailure(const std::string& what, const std::filesystem::path& path, int error) {
    return FileResult::failure(what + " " + path.string() + ": " + std::strerror(error));
}

// The path as a shell takes it, for the command that mends the file.
std::string shellWord(const std::string& text) {
    // Texts made only of these characters pass bare; anything else goes in single quotes, each
    // quote inside written as '\'' so the shell ends, escapes and reopens the quoting: it's
    // becomes 'it'\''s'.
    if (text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:,@%") ==
        std::string::npos) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

FileResult makeOwnerOnly(const std::filesystem::path& path) {
    // Created with its final mode, so that there is no moment in which
    // others could open it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OWNER_ONLY);
    if (fd >= 0) {
        ::close(fd);
        return FileResult::success();
    }
    if (errno != EEXIST) {
        return systemFailure("Cannot create", path, errno);
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return systemFailure("Cannot examine", path, errno);
    }
    // Owner bits are kept and read/write added: 0644 becomes 0600, 0755 becomes 0700. A file with
    // no group or other bits is not touched at all.
    if ((status.st_mode & NOT_OWNER) != 0 &&
        ::chmod(path.c_str(), (status.st_mode & S_IRWXU) | OWNER_ONLY) != 0) {
        return systemFailure("Cannot make private", path, errno);
    }
    return FileResult::success();
}

std::optional<unsigned> filePermissions(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return static_cast<unsigned>(status.st_mode & 0777U);
}

std::string exposedFileText(const std::filesystem::path& path, unsigned permissions) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", permissions & 0777U);
    return path.string() + " can be read by others (permissions " + mode + "); keep it private: chmod 600 " +
           shellWord(path.string());
}

} // namespace core::io
