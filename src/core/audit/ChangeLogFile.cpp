#include "core/audit/ChangeLogFile.h"

#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeRecordText.h"
#include "core/io/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace core::audit {

namespace {

// Larger than any record file a plant keeps for years; a bigger file is not
// one, and reading it whole would exhaust memory.
constexpr std::size_t MAX_LOG_BYTES = std::size_t{1} << 30;
// The bytes at a sealed line's end: ,"hash":"<64 hex digits>"} and the line end.
constexpr std::size_t TAIL_LENGTH = 9 + 64 + 2 + 1;

std::string nonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::filesystem::path homeFolder() {
    if (const std::string home = nonEmpty("HOME"); !home.empty()) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::filesystem::path(entry->pw_dir)
                                                        : std::filesystem::path("/");
}

std::string systemError(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor, and so releases its lock, on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool lockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The last record's hash, read off the file's last bytes under the lock. A file
// whose end is not a sealed line (cut off by a crash, or edited) gives the chain
// start, and `needsLineEnd` when its last line has no end: the new record then
// stands on a line of its own and the verifier names the damage before it.
std::string lastHash(int fd, off_t size, bool& needsLineEnd) {
    needsLineEnd = false;
    if (size == 0) {
        return std::string(CHAIN_START);
    }
    const auto length = static_cast<std::size_t>(std::min<off_t>(size, TAIL_LENGTH));
    std::string tail(length, '\0');
    if (::pread(fd, tail.data(), length, size - static_cast<off_t>(length)) != static_cast<ssize_t>(length)) {
        return std::string(CHAIN_START);
    }
    if (tail.back() != '\n') {
        needsLineEnd = true;
        return std::string(CHAIN_START);
    }
    tail.pop_back();
    const std::string_view hash = trailingHash(tail);
    return hash.empty() ? std::string(CHAIN_START) : std::string(hash);
}

} // namespace

std::filesystem::path changeLogPath() {
    if (const std::string chosen = nonEmpty(CHANGE_LOG_VARIABLE); !chosen.empty()) {
        return chosen;
    }
    // The base directory specification ignores a relative XDG_DATA_HOME.
    std::filesystem::path data = nonEmpty("XDG_DATA_HOME");
    if (data.empty() || data.is_relative()) {
        data = homeFolder() / ".local" / "share";
    }
    return data / "Talvo" / "SptComm" / "changes.jsonl";
}

io::FileResult appendChangeRecord(const std::filesystem::path& path, ChangeRecord& record) {
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return io::FileResult::failure("Cannot create the folder " + path.parent_path().string() + ": " +
                                           error.message());
        }
    }
    const Descriptor file(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (file.get() < 0) {
        return io::FileResult::failure(systemError("Cannot open the change record", path, errno));
    }
    if (!lockExclusive(file.get())) {
        return io::FileResult::failure(systemError("Cannot lock the change record", path, errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return io::FileResult::failure(systemError("Cannot read the change record", path, errno));
    }
    bool needsLineEnd = false;
    const std::string prev = lastHash(file.get(), status.st_size, needsLineEnd);
    sealRecord(record, prev);
    const std::string line = (needsLineEnd ? "\n" : "") + recordLine(record) + "\n";
    if (!io::writeAll(file.get(), line.data(), line.size()) || ::fsync(file.get()) != 0) {
        return io::FileResult::failure(systemError("Cannot write the change record", path, errno));
    }
    return io::FileResult::success();
}

io::FileResult readChangeLog(const std::filesystem::path& path, std::string& text) {
    text.clear();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return error ? io::FileResult::failure("Cannot read " + path.string() + ": " + error.message())
                     : io::FileResult::success();
    }
    std::vector<uint8_t> bytes;
    io::FileResult read = io::readWholeFile(path, MAX_LOG_BYTES, bytes);
    text.assign(bytes.begin(), bytes.end());
    return read;
}

std::vector<ChangeRecord> parseChangeLog(const std::string& text) {
    std::vector<ChangeRecord> records;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (auto record = parseRecordLine(std::string_view(text).substr(start, end - start))) {
            records.push_back(std::move(*record));
        }
        start = end + 1;
    }
    return records;
}

} // namespace core::audit
