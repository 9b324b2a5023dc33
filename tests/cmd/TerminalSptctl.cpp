/*
 * Runs sptctl with its input, output and error all on the slave side of a pseudo-terminal, while
 * the test holds the master side. Everything sptctl prints, error text included, collects in
 * printed_. waitFor reads from the master until a given text has appeared, type writes an answer
 * to it, and finish reads until the terminal goes quiet before reaping sptctl. The destructor
 * kills sptctl if finish was never called.
 */
#include "TerminalSptctl.h"

#include "CmdTestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cmdtest {

TerminalSptctl::TerminalSptctl(const std::vector<std::string>& arguments, const std::string& tmpdir) {
    // O_NOCTTY keeps the test process from taking this terminal as its controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // grantpt and unlockpt must succeed before the slave can be opened by name.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal for sptctl");
    }
    const std::string terminal = ptsname(master_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the slave as descriptor 0, and 1 and 2 are copied from it, so all three
    // share the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    // The given TMPDIR is placed first and any inherited TMPDIR is dropped, so the child sees only
    // this one. The strings live in `environment` until after the spawn.
    std::vector<std::string> environment{"TMPDIR=" + tmpdir};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("TMPDIR=", 0) != 0) {
            environment.emplace_back(*entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(SPTCTL.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // posix_spawn, not posix_spawnp: SPTCTL is used as a path without a PATH search.
    const int spawned = posix_spawn(&pid_, SPTCTL.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + SPTCTL);
    }
}

TerminalSptctl::~TerminalSptctl() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
}

// `patience` limits each wait for new output, not the whole call, so a program that keeps printing
// can hold it longer. A read of 0 or an error means the terminal has ended.
bool TerminalSptctl::waitFor(const std::string& text, std::chrono::milliseconds patience) {
    while (printed_.find(text) == std::string::npos) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(patience.count())) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t length = read(master_, chunk, sizeof chunk);
        if (length <= 0) {
            return false;
        }
        printed_.append(chunk, static_cast<std::size_t>(length));
    }
    return true;
}

void TerminalSptctl::type(const std::string& line) {
    const std::string typed = line + "\n";
    // A short write counts as failure, since the answer must reach sptctl whole.
    if (write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        throw std::runtime_error("cannot type to sptctl");
    }
}

void TerminalSptctl::signal(int number) {
    kill(pid_, number);
}

// A NUL character is used as text that is never expected, so waitFor keeps reading until the
// terminal ends or stays quiet for 30 seconds.
int TerminalSptctl::finish() {
    // Drain what is left, so that sptctl never blocks on a full terminal.
    waitFor(std::string(1, '\0'), std::chrono::seconds(30));
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    // Gives -1 when waitpid failed or sptctl did not exit normally.
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace cmdtest
