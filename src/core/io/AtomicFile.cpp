#include "core/io/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace core::io {

namespace {

std::string systemReason(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileResult writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // O_EXCL with a name of our own rather than mkstemp: the file then gets the
    // usual permissions through the umask instead of mkstemp's 0600.
    static std::atomic<unsigned> sequence{0};
    // A short name of its own, so that a target name near the length limit
    // can still be saved.
    const std::filesystem::path temporary =
        (path.has_parent_path() ? path.parent_path() : ".") /
        (".spt-save-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++));
    const std::string pattern = temporary.string();
    const int fd = ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return FileResult::failure(systemReason("Cannot create a file beside", path, errno));
    }

    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(pattern.c_str());
        return FileResult::failure(systemReason("Cannot write", path, error));
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        return FileResult::failure(systemReason("Cannot replace", path, error));
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return FileResult::success();
}

FileResult readFileStart(const std::filesystem::path& path, std::size_t count, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FileResult::failure(systemReason("Cannot open", path, errno));
    }
    uint8_t chunk[8192];
    while (bytes.size() < count) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return FileResult::failure(systemReason("Cannot read", path, error));
        }
        if (n == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return FileResult::success();
}

FileResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                         std::vector<uint8_t>& bytes) {
    // One byte past the limit is enough to know the file is too large.
    FileResult read = readFileStart(path, maxBytes + 1, bytes);
    if (read.ok && bytes.size() > maxBytes) {
        bytes.clear();
        return FileResult::failure(path.string() + " is too large to be this kind of file");
    }
    return read;
}

} // namespace core::io
