/*
 * Runs sptctl as a child process with stdin from /dev/null and its stdout and stderr drained
 * through two close-on-exec pipes under one deadline, then turns the wait status into an Outcome.
 * Around it sit helpers that split text into lines, read and write whole files through core::io,
 * and swap one environment variable for a scope. The SimulatedLine fixture puts three scanners on
 * the bus and then starts the server. Pipe closes each end at most once, so sptctl can close the
 * write ends early and leave the rest to the destructors.
 */
#include "CmdTestSupport.h"

#include "core/io/AtomicFile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// The parent's current environment goes to posix_spawn, so sptctl sees any variable an
// EnvironmentValue has set.
extern char** environ;

namespace cmdtest {

namespace {

// Far beyond any command here (the slowest waits a few link time-outs of about
// a second each), so that only a hung sptctl reaches it.
constexpr auto RUN_LIMIT = std::chrono::seconds(60);

// Owns both ends of one pipe. O_CLOEXEC keeps them out of sptctl except where a dup2 file action
// copies a write end onto stdout or stderr, since dup2 clears close-on-exec on the copy.
class Pipe {
public:
    Pipe() {
        if (pipe2(fds_, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead() { closeOne(fds_[0]); }
    void closeWrite() { closeOne(fds_[1]); }

private:
    // Setting the slot to -1 lets the destructor skip an end closed earlier, instead of closing a
    // number the process may have reused.
    static void closeOne(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    int fds_[2] = {-1, -1};
};

} // namespace

// Reads both pipes in one poll loop until each reports end of file or an error, then reaps the
// child. Draining both together keeps sptctl from blocking on a full stderr while only stdout is
// being read.
Outcome sptctl(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory) {
    Pipe out;
    Pipe err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.writeEnd(), STDERR_FILENO);
    // A prompt in sptctl reads end of file at once instead of waiting on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    // argv[0] is the full path. The c_str pointers stay valid because SPTCTL and arguments outlive
    // the spawn call.
    std::vector<char*> argv{const_cast<char*>(SPTCTL.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SPTCTL.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + SPTCTL);
    }
    // The parent must drop its write ends; otherwise read never sees end of file, because a writer
    // would remain after sptctl exits.
    out.closeWrite();
    err.closeWrite();

    Outcome run;
    const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
    std::array<pollfd, 2> ends{{{out.readEnd(), POLLIN, 0}, {err.readEnd(), POLLIN, 0}}};
    std::array<std::string*, 2> into{&run.out, &run.err};
    bool late = false;
    // An end is retired by setting its fd to -1, which poll ignores, so the loop ends when both
    // are -1.
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        // The time left is recomputed every round, so the limit covers the whole run rather than
        // each poll; after 59.5 s poll gets only 500 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        // A poll interrupted by a signal just goes round again; any other failure stops reading
        // with what has been collected.
        if (poll(ends.data(), ends.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
            break;
        }
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> chunk{};
            const ssize_t length = read(ends[i].fd, chunk.data(), chunk.size());
            if (length > 0) {
                into[i]->append(chunk.data(), static_cast<std::size_t>(length));
            } else if (length == 0 || errno != EINTR) {
                ends[i].fd = -1;
            }
        }
    }
    if (late) {
        // Only a run past the deadline is killed; waitpid below still reaps it.
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A killed run and an exit by signal both give -1; a crash by SIGSEGV makes WIFEXITED false.
    run.exitCode = !late && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// getline drops each '\n', and a trailing '\n' adds no empty line, so "a\nb\n" and "a\nb" both
// give two lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    // Passes 1 << 20 bytes as the size limit; a failure becomes an exception carrying core::io's
    // message, so the test stops at the call.
    const core::io::FileResult read = core::io::readWholeFile(path, std::size_t{1} << 20, bytes);
    if (!read.ok) {
        throw std::runtime_error(read.error);
    }
    return bytes;
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const core::io::FileResult written = core::io::writeFileAtomically(path, bytes);
    if (!written.ok) {
        throw std::runtime_error(written.error);
    }
}

void writeText(const std::filesystem::path& path, const std::string& content) {
    // Missing parent folders, such as config/Talvo under a fresh temporary folder, are made first.
    std::filesystem::create_directories(path.parent_path());
    writeBytes(path, std::vector<uint8_t>(content.begin(), content.end()));
}

EnvironmentValue::EnvironmentValue(const char* name, const std::optional<std::string>& value) : m_name(name) {
    // The getenv text is copied into m_old before set can change the variable; an unset variable
    // leaves m_old empty, so the destructor unsets it again.
    if (const char* old = std::getenv(name)) {
        m_old = old;
    }
    set(value);
}

EnvironmentValue::~EnvironmentValue() {
    set(m_old);
}

// nullopt unsets the variable rather than setting it to an empty string.
void EnvironmentValue::set(const std::optional<std::string>& value) {
    if (value) {
        setenv(m_name, value->c_str(), 1);
    } else {
        unsetenv(m_name);
    }
}

// Each string gives address, serial and firmware for one scanner of the header's table. An ASSERT
// here returns from SetUp, so the server never starts with a scanner missing.
void SimulatedLine::SetUp() {
    for (const char* setup : {"1:123456:5.5", "4:712345:6.0", "5:798765:6.0"}) {
        ASSERT_TRUE(bus.add(*sim::parseScannerSetup(setup)));
    }
    // The server starts only once every scanner is on the bus; it serves them on link(), the port
    // sptctl and LineClient open.
    ASSERT_TRUE(server.start(link())) << server.lastError();
}

} // namespace cmdtest
