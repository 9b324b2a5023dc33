/*
 * Runs a program as a child whose standard output and error go into two pipes and whose input is
 * /dev/null. readSome polls both pipes, appends what arrives and cuts standard output into
 * complete lines. nextLine hands those lines out one at a time, reading more only once all are
 * given. finish reads until both pipes close or a time limit passes, then reaps the child, and the
 * destructor kills any child not yet reaped.
 */
#include "RunningSptctl.h"

#include "CmdTestSupport.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Passed to the child so it inherits the test's environment.
extern char** environ;

namespace cmdtest {

namespace {

// Far beyond a monitor's orderly end (it finishes its tick and its log).
constexpr auto END_LIMIT = std::chrono::seconds(20);

} // namespace

// Runs the sptctl binary that the test support names.
RunningSptctl::RunningSptctl(const std::vector<std::string>& arguments) : RunningSptctl(SPTCTL, arguments) {}

RunningSptctl::RunningSptctl(const std::string& program, const std::vector<std::string>& arguments) {
    int out[2];
    int err[2];
    // O_CLOEXEC keeps the original pipe ends out of the child; the dup2 copies onto 1 and 2 lose
    // that flag and so stay open.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for " + program);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // posix_spawnp does not change the strings; they outlive the call because they belong to
    // `program` and `arguments`.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The p variant searches the PATH when `program` has no slash.
    const int spawned = posix_spawnp(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Once the parent closes its write ends, the child's exit alone makes the reads return 0,
    // which is how the pipes are seen as ended.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
    if (spawned != 0) {
        // Without a child, the destructor must not signal anything.
        m_pid = -1;
        throw std::runtime_error("cannot start " + program);
    }
}

RunningSptctl::~RunningSptctl() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    for (const int fd : {m_out, m_err}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// Makes one poll of up to `patience` and at most one read per pipe. A closed pipe has fd -1, which
// poll ignores. End of file or a read error other than EINTR closes that pipe. Standard output is
// then cut at each '\n': "a\nb" gives the line "a" and leaves "b" pending. Standard error is never
// cut.
void RunningSptctl::readSome(std::chrono::milliseconds patience) {
    std::array<pollfd, 2> ends{{{m_out, POLLIN, 0}, {m_err, POLLIN, 0}}};
    if (poll(ends.data(), ends.size(), static_cast<int>(patience.count())) <= 0) {
        return;
    }
    std::array<int*, 2> fds{&m_out, &m_err};
    std::array<std::string*, 2> into{&m_pending, &m_errors};
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i].fd < 0 || ends[i].revents == 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t length = read(ends[i].fd, chunk, sizeof chunk);
        if (length > 0) {
            into[i]->append(chunk, static_cast<std::size_t>(length));
        } else if (length == 0 || errno != EINTR) {
            close(*fds[i]);
            *fds[i] = -1;
        }
    }
    for (std::size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
        m_lines.push_back(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
    }
}

// Lines already read are returned at once. Otherwise the loop reads until a line arrives, the
// deadline passes, or standard output has ended.
std::optional<std::string> RunningSptctl::nextLine(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (m_given == m_lines.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_out < 0) {
            return std::nullopt;
        }
        readSome(left);
    }
    return m_lines[m_given++];
}

void RunningSptctl::signal(int number) {
    kill(m_pid, number);
}

// Reads in 500 ms slices until both pipes have ended. Past END_LIMIT the child is killed and -1
// returned; a child ended by a signal also gives -1.
int RunningSptctl::finish() {
    const auto deadline = std::chrono::steady_clock::now() + END_LIMIT;
    while ((m_out >= 0 || m_err >= 0) && std::chrono::steady_clock::now() < deadline) {
        readSome(std::chrono::milliseconds(500));
    }
    int status = 0;
    if (std::chrono::steady_clock::now() >= deadline) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return -1;
    }
    // Retried only when a signal interrupts the wait.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace cmdtest
