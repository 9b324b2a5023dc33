// The sptsim program as a script or the demo runs it: it announces the line
// with "ready PATH", serves, takes steering commands on standard input, keeps
// serving when standard input ends, and on SIGTERM removes its link and exits.
#include "SimTestSupport.h"

#include "core/protocol/StatusRecord.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace simtest {
namespace {

// Path of the built sptsim, taken from the build directory macro.
const std::string SPTSIM = SPT_BINARY_DIR "/src/cmd/sptsim";

// sptsim as a child with its standard input and output on pipes.
class Sptsim {
public:
    // Two pipes: the child reads standard input from input[0] and writes standard output to
    // output[1], and the parent keeps the other ends. If a pipe fails, pid_ stays -1 and started()
    // is false.
    explicit Sptsim(const std::vector<std::string>& arguments) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            // Its complaints about the command line are expected here.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            // Closing all four originals in the child leaves it only the duplicated descriptors,
            // so closing the parent's write end is end of input to the child.
            for (const int fd : {input[0], input[1], output[0], output[1]}) {
                close(fd);
            }
            std::vector<char*> argv{const_cast<char*>(SPTSIM.c_str())};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(SPTSIM.c_str(), argv.data());
            // execv returns only on failure; 127 then is the exit code that finish reports.
            _exit(127);
        }
        // The parent closes the ends the child uses, so a read of stdout_ sees end of file once
        // the child is gone.
        close(input[0]);
        close(output[1]);
        stdin_ = input[1];
        stdout_ = output[0];
    }

    ~Sptsim() {
        // A child that finish has not reaped is killed and waited for, so no test leaves sptsim
        // running.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        closeInput();
        if (stdout_ >= 0) {
            close(stdout_);
        }
    }

    // The next line of its output, or empty after `patience`.
    std::string line(std::chrono::milliseconds patience = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            // Lines are cut from buffered_, so a read that brings several lines serves several
            // calls. Timeout, end of file or a read error give an empty string, which none of the
            // lines expected here equals.
            if (const std::size_t end = buffered_.find('\n'); end != std::string::npos) {
                std::string text = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return text;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{stdout_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            std::array<char, 256> chunk{};
            const ssize_t length = read(stdout_, chunk.data(), chunk.size());
            if (length <= 0) {
                return {};
            }
            buffered_.append(chunk.data(), static_cast<std::size_t>(length));
        }
    }

    bool tell(const std::string& command) {
        const std::string text = command + "\n";
        // True only when the whole command and its newline were written.
        return write(stdin_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    void closeInput() {
        if (stdin_ >= 0) {
            close(stdin_);
            stdin_ = -1;
        }
    }

    // Its exit code after `signal` (or after it ends by itself when 0); -1 if it
    // did not exit normally within the time.
    int finish(int signal = 0, std::chrono::milliseconds patience = 10s) {
        if (signal != 0) {
            kill(pid_, signal);
        }
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int status = 0;
        // Polls every 10 ms with WNOHANG until the child is reaped; on timeout exited_ stays
        // false, so the destructor still kills it.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return -1;
            }
            usleep(10000);
        }
        exited_ = true;
        // An end by a signal counts as -1, so finish(SIGTERM) giving 0 means sptsim caught SIGTERM
        // and exited normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string buffered_;
    bool exited_ = false;
};

bool exists(const std::string& path) {
    struct stat entry {};
    // lstat, not stat, so a link whose target is gone still counts as present.
    return lstat(path.c_str(), &entry) == 0;
}

TEST(SptsimProcessTest, ServesIsSteeredAndCleansUpOnSigterm) {
    TempFolder folder;
    const std::string link = (folder.path() / "line").string();
    const std::string trace = (folder.path() / "trace").string();
    Sptsim sptsim({"--link", link, "--scanner", "1:123456:5.7", "--scanner", "4:712345", "--flame", "off",
                   "--trace", trace});
    ASSERT_TRUE(sptsim.started());
    ASSERT_EQ(sptsim.line(), "ready " + link);
    ASSERT_TRUE(exists(link));

    core::protocol::CommandSet commands;
    // Each check opens a fresh client, so every status read is a separate session on the link.
    const auto flameOn = [&] {
        LineClient client(link);
        const auto status =
            core::protocol::StatusRecord::fromBytes(client.exchange(withCrc(commands.readStatus(1)), 44));
        EXPECT_TRUE(status.has_value());
        return status && status->flameOn();
    };
    // --flame off started the scanner with its flame off.
    EXPECT_FALSE(flameOn());
    ASSERT_TRUE(sptsim.tell("flame 1 on"));
    EXPECT_EQ(sptsim.line(), "ok");
    EXPECT_TRUE(flameOn());
    ASSERT_TRUE(sptsim.tell("flame 7 on"));
    // A refused command is answered with an error line, and sptsim serves on.
    EXPECT_EQ(sptsim.line(), "error: no scanner at address 7");

    // Started in the background a program has no input; it serves on.
    sptsim.closeInput();
    EXPECT_TRUE(flameOn());

    std::ifstream traced(trace);
    std::string first;
    ASSERT_TRUE(std::getline(traced, first));
    // Only what follows the first space is compared: the first traced frame, from the first status
    // read of address 1.
    EXPECT_EQ(first.substr(first.find(' ')), " 01 41 00 00 51 CC");

    EXPECT_EQ(sptsim.finish(SIGTERM), 0);
    // On SIGTERM it exits with 0 and removes its link.
    EXPECT_FALSE(exists(link));
}

TEST(SptsimProcessTest, UnplugAndReplugFromStandardInput) {
    TempFolder folder;
    const std::string link = (folder.path() / "line").string();
    Sptsim sptsim({"--link", link, "--scanner", "1:123456"});
    ASSERT_EQ(sptsim.line(), "ready " + link);
    ASSERT_TRUE(sptsim.tell("unplug"));
    EXPECT_EQ(sptsim.line(), "ok");
    // Unplug removes the link; replug makes it again and repeats the ready line.
    EXPECT_FALSE(exists(link));
    ASSERT_TRUE(sptsim.tell("replug"));
    EXPECT_EQ(sptsim.line(), "ready " + link);
    LineClient client(link);
    EXPECT_EQ(client.exchange(withCrc(core::protocol::CommandSet().readStatus(1)), 44).size(), 44u);
    ASSERT_TRUE(sptsim.tell("quit"));
    EXPECT_EQ(sptsim.line(), "ok");
    // quit ends the process with code 0, and the link is removed there too.
    EXPECT_EQ(sptsim.finish(), 0);
    EXPECT_FALSE(exists(link));
}

TEST(SptsimProcessTest, CommandLineMistakesEndWithUsage) {
    TempFolder folder;
    const std::string link = (folder.path() / "line").string();
    // Each is refused with exit code 2 and no link made: no link, a serial too long, two scanners
    // at one address, an unknown flame, a drop count that is no number, an unknown option, and
    // --link without its path.
    const std::vector<std::vector<std::string>> mistakes{
        {"--scanner", "1:123456"},
        {"--link", link, "--scanner", "1:12345678"},
        {"--link", link, "--scanner", "1:123456", "--scanner", "1:654321"},
        {"--link", link, "--flame", "dim"},
        {"--link", link, "--drop-every", "x"},
        {"--link", link, "--bogus"},
        {"--link"},
    };
    for (const auto& arguments : mistakes) {
        // A failing case is named by its last argument.
        SCOPED_TRACE(arguments.back());
        Sptsim sptsim(arguments);
        EXPECT_EQ(sptsim.finish(), 2);
        EXPECT_FALSE(exists(link));
    }
    Sptsim help({"--help"});
    // rfind with position 0 equals 0 only when the first line begins with the usage text.
    EXPECT_EQ(help.line().rfind("Usage: sptsim", 0), 0u);
    EXPECT_EQ(help.finish(), 0);
}

TEST(SptsimProcessTest, RefusesToReplaceAFileThatIsNoLink) {
    TempFolder folder;
    const std::string path = (folder.path() / "precious").string();
    std::ofstream(path) << "keep me";
    Sptsim sptsim({"--link", path, "--scanner", "1:123456"});
    // Exit code 1, unlike the command-line mistakes' 2, and the existing file's content is left as
    // it was.
    EXPECT_EQ(sptsim.finish(), 1);
    std::ifstream kept(path);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "keep me");
}

TEST(SptsimProcessTest, PlaysAScenarioByTheClockAndRefusesABadOne) {
    TempFolder folder;
    const std::string link = (folder.path() / "line").string();
    const std::string scenario = (folder.path() / "trip.txt").string();
    // The two steps at 0.2 s run in text order; the third names address 7, where no scanner is.
    std::ofstream(scenario) << "# a trip\n0.2 reason 1 7\n0.2 flame 1 off\n0.3 flame 7 on\n";
    Sptsim sptsim({"--link", link, "--scanner", "1:123456:5.7", "--scenario", scenario});
    ASSERT_EQ(sptsim.line(), "ready " + link);
    // Each step's report starts with the moment it ran, which the machine's
    // load decides.
    const auto report = [](const std::string& line) { return line.substr(line.find(" s, ") + 4); };
    EXPECT_EQ(report(sptsim.line()), "line 2: reason 1 7: ok");
    EXPECT_EQ(report(sptsim.line()), "line 3: flame 1 off: ok");
    EXPECT_EQ(report(sptsim.line()), "line 4: flame 7 on: error: no scanner at address 7");
    LineClient client(link);
    const auto status = core::protocol::StatusRecord::fromBytes(
        client.exchange(withCrc(core::protocol::CommandSet().readStatus(1)), 44));
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(status->flameOn());
    // The status shows the effects of both successful steps.
    EXPECT_EQ(status->reasonCode(), 7);
    EXPECT_EQ(sptsim.finish(SIGTERM), 0);

    // The stream truncates the old scenario; the new one's times go back, so sptsim exits with 2
    // and never makes the link.
    std::ofstream(scenario) << "1 flame 1 off\n0.5 flame 1 on\n";
    Sptsim refused({"--link", link, "--scanner", "1:123456", "--scenario", scenario});
    EXPECT_EQ(refused.finish(), 2);
    EXPECT_FALSE(exists(link));
}

} // namespace
} // namespace simtest
