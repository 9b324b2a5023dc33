#include "core/io/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace core::io {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : ".";
}

std::string systemReason(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// A file beside `path` under a short name of its own (so that a target name
// near the length limit can still be saved), holding `bytes` flushed to the
// disk. O_EXCL with our own name rather than mkstemp: the file then gets the
// usual permissions through the umask instead of mkstemp's 0600.
FileResult writeTemporaryBeside(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                std::filesystem::path& temporary) {
    static std::atomic<unsigned> sequence{0};
    temporary =
        folderOf(path) / (".spt-save-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return FileResult::failure(systemReason("Cannot create a file beside", path, errno));
    }
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return FileResult::failure(systemReason("Cannot write", path, error));
    }
    return FileResult::success();
}

// Makes a new or renamed entry of the folder durable.
void syncFolder(const std::filesystem::path& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

enum class Claim { Taken, Exists, Failed };

// A hard link fails when the name exists, so two writers (windows of this
// program, or another copy of it) can never both take one name, and the name
// appears only with the whole, flushed content behind it.
Claim claimByLink(const std::filesystem::path& temporary, const std::filesystem::path& target, int& error) {
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        return Claim::Taken;
    }
    error = errno;
    return error == EEXIST ? Claim::Exists : Claim::Failed;
}

// For file systems without hard links (a FAT stick): exclusive creation still
// never takes a name that exists; a write that fails removes its own file.
Claim claimByCreation(const std::filesystem::path& target, std::span<const uint8_t> bytes, int& error) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Claim::Exists : Claim::Failed;
    }
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(target.c_str());
        return Claim::Failed;
    }
    return Claim::Taken;
}

bool linksUnsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

} // namespace

FileResult writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::path temporary;
    if (FileResult written = writeTemporaryBeside(path, bytes, temporary); !written.ok) {
        return written;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return FileResult::failure(systemReason("Cannot replace", path, error));
    }
    syncFolder(folderOf(path));
    return FileResult::success();
}

NewFileResult writeNewFile(const std::filesystem::path& folder,
                           const std::function<std::string(int)>& nameFor, int maxNames,
                           std::span<const uint8_t> bytes) {
    const std::filesystem::path first = folder / nameFor(1);
    std::filesystem::path temporary;
    if (FileResult written = writeTemporaryBeside(first, bytes, temporary); !written.ok) {
        return {std::move(written), {}};
    }
    bool linking = true;
    for (int number = 1; number <= maxNames; ++number) {
        const std::filesystem::path target = folder / nameFor(number);
        int error = 0;
        Claim claim = linking ? claimByLink(temporary, target, error) : claimByCreation(target, bytes, error);
        if (claim == Claim::Failed && linking && linksUnsupported(error)) {
            linking = false;
            claim = claimByCreation(target, bytes, error);
        }
        if (claim == Claim::Exists) {
            continue;
        }
        ::unlink(temporary.c_str());
        if (claim == Claim::Failed) {
            return {FileResult::failure(systemReason("Cannot create", target, error)), {}};
        }
        syncFolder(folder);
        return {FileResult::success(), target};
    }
    ::unlink(temporary.c_str());
    return {FileResult::failure("Cannot create " + first.string() + ": it and the next " +
                                std::to_string(maxNames - 1) + " numbered names are all taken"),
            {}};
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

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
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

} // namespace core::io
