// The line as a client sees it through the pseudo-terminal: what gets silence,
// how the receiver finds frames again after noise, the fault injections, the
// trace, and the adapter vanishing and coming back.
#include "SimTestSupport.h"

#include "core/link/Crc16.h"
#include "sim/Trace.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace simtest {
namespace {

class LineTest : public SimLineTest {};

// Each case is a request the simulator must drop without any reply. One client serves every case,
// so a stray reply to one case would upset the exchanges after it.
TEST_F(LineTest, RequestsNobodyShouldAnswerGetSilence) {
    // Flipping the lowest bit of the last byte spoils only the checksum and leaves address and
    // function as they were, so the CRC alone decides the silence.
    Bytes badCrc = withCrc(commands.readStatus(1));
    badCrc.back() ^= 0x01;
    const struct {
        const char* what;
        Bytes request;
    } cases[] = {
        {"bad CRC", badCrc},
        {"absent address", withCrc(commands.readStatus(9))},
        {"unknown function", frameOf({1, 0x44, 0x00, 0x00})},
        {"unknown read sub-code", frameOf({1, 0x41, 0x02, 0x00})},
        {"file index beyond D", frameOf({1, 0x41, 0x01, 0x04})},
        {"broadcast read", withCrc(commands.readStatus(0))},
        {"assignment for another serial",
         withCrc(commands.assignAddress(std::array<uint8_t, 3>{0x99, 0x99, 0x99}, 7))},
        {"assignment not broadcast", frameOf({1, 0x42, 0x09, 0x12, 0x34, 0x56, 0x07})},
        {"name on a model 1 scanner", withCrc(commands.readName(1))},
        {"passcode on a model 1 scanner",
         withCrc(commands.readBluetoothPasscode(1, core::protocol::PasscodeSlot::Active))},
    };
    // Opened once, after the cases are built, and reused for every case and for the closing check.
    LineClient client(link());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // With an expected length of 1, any byte at all coming back within 250 ms would make the
        // result non-empty and fail the case.
        EXPECT_TRUE(client.exchange(test.request, 1, 250ms).empty());
    }
    // The line is still in step afterwards.
    EXPECT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u);
}

// The junk and a valid request go out in one write. A reply from address 4 shows the receiver
// dropped the junk and found the start of the real frame.
TEST_F(LineTest, NoiseBeforeAFrameIsSkipped) {
    LineClient client(link());
    Bytes noisy{0x00, 0xFF, 0x41, 0x47, 0x01, 0x41};
    const Bytes request = withCrc(commands.readStatus(4));
    noisy.insert(noisy.end(), request.begin(), request.end());
    // Without resynchronising, the junk would swallow the request's first bytes and nothing would
    // come back.
    const Bytes reply = client.exchange(noisy, 44);
    ASSERT_EQ(reply.size(), 44u);
    // The first reply byte is the address of the scanner that answered.
    EXPECT_EQ(reply[0], 4);
}

// The exact 50 ms limit is the frame assembler's to test with its own clock;
// here only what no scheduling can blur.
TEST_F(LineTest, AFrameInPiecesIsOneFrameUnlessTheLinePausesBetween) {
    LineClient client(link());
    const Bytes request = withCrc(commands.readStatus(1));
    // Cut after three bytes, so the head alone is never a complete frame.
    const Bytes head(request.begin(), request.begin() + 3);
    const Bytes tail(request.begin() + 3, request.end());

    ASSERT_TRUE(client.send(head));
    // The tail follows at once, so the two writes are joined into one request and answered in
    // full.
    EXPECT_EQ(client.exchange(tail, 44).size(), 44u);

    ASSERT_TRUE(client.send(head));
    // 400 ms is far beyond the gap the assembler allows, so the held head is dropped as stale.
    std::this_thread::sleep_for(400ms);
    // The tail alone is not a frame and gets silence.
    EXPECT_TRUE(client.exchange(tail, 1, 300ms).empty());
    // A whole request afterwards is answered, so the stale pieces left nothing behind in the
    // receiver.
    EXPECT_EQ(client.exchange(request, 44).size(), 44u);
}

TEST_F(LineTest, EveryNthReplyIsSpoiledAsConfigured) {
    LineClient client(link());
    const Bytes request = withCrc(commands.readStatus(1));

    // The counter starts over with each setFaults call. With dropEvery 2, replies one, two and
    // three come out as full, withheld, full.
    server.setFaults({.dropEvery = 2});
    EXPECT_EQ(client.exchange(request, 44).size(), 44u);
    EXPECT_TRUE(client.exchange(request, 44, 300ms).empty());
    EXPECT_EQ(client.exchange(request, 44).size(), 44u);

    server.setFaults({.shortEvery = 2});
    EXPECT_EQ(client.exchange(request, 44).size(), 44u);
    // A short reply is half the frame, 22 of 44 bytes. The longer timeout lets the receive give up
    // waiting for the rest.
    EXPECT_EQ(client.exchange(request, 44, 500ms).size(), 22u);

    server.setFaults({.corruptEvery = 1});
    // Corruption keeps the length and the address byte but breaks the checksum.
    const Bytes corrupted = client.exchange(request, 44);
    ASSERT_EQ(corrupted.size(), 44u);
    EXPECT_EQ(corrupted[0], 1);
    EXPECT_FALSE(core::link::crcChecks(corrupted));

    server.setFaults({.garbageEvery = 1});
    // 47 is 44 plus 3: the garbage is three bytes put in front, and the reply after them still
    // passes its CRC.
    const Bytes noisy = client.exchange(request, 47);
    ASSERT_EQ(noisy.size(), 47u);
    EXPECT_TRUE(core::link::crcChecks(std::span(noisy).subspan(3)));

    // The reply comes 700 ms late. A 400 ms receive sees nothing, a second receive on the same
    // client collects it, and the whole wait is at least the delay.
    server.setFaults({.lateEvery = 1, .lateBy = 700ms});
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.send(request));
    EXPECT_TRUE(client.receive(44, 400ms).empty());
    const Bytes late = client.receive(44, 3000ms);
    EXPECT_EQ(late.size(), 44u);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 700ms);

    // Empty settings turn every fault off, so the next reply is clean again.
    server.setFaults({});
    const Bytes clean = client.exchange(request, 44);
    EXPECT_TRUE(core::link::crcChecks(clean));
}

TEST_F(LineTest, TraceHasOneTimedLinePerFrameReceived) {
    const std::string tracePath = (folder.path() / "trace.txt").string();
    // Set before the client opens, so both frames below land in the file.
    ASSERT_TRUE(server.setTrace(tracePath));
    LineClient client(link());
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u);
    // A frame for nobody is traced too: the trace is what was sent.
    const Bytes unanswered = withCrc(commands.readIdentity(9));
    // The 256-byte expectation and the 300 ms limit only bound the wait; nobody answers address 9.
    EXPECT_TRUE(client.exchange(unanswered, 256, 300ms).empty());
    const auto after = std::chrono::steady_clock::now();

    std::ifstream in(tracePath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One line per frame received, answered or not, so exactly two lines.
    ASSERT_EQ(lines.size(), 2u);
    // A line is a timestamp, a space, then the frame's bytes in hex. Only the part from the first
    // space is compared, because the time differs on every run.
    EXPECT_EQ(lines[0].substr(lines[0].find(' ')), " 01 41 00 00 51 CC");
    // The whole second line must equal what sim::Trace::line makes from that line's own timestamp
    // and the frame, which ties the file to that formatter.
    EXPECT_EQ(lines[1], sim::Trace::line(std::chrono::steady_clock::time_point(
                                             std::chrono::microseconds(std::stoll(lines[1]))),
                                         unanswered));
    // Turns a steady_clock time into the same microsecond count the trace prints, so the two
    // bounds can be compared with it.
    const auto micros = [](std::chrono::steady_clock::time_point at) {
        return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
    };
    const long long first = std::stoll(lines[0]);
    const long long second = std::stoll(lines[1]);
    // Both stamps lie between the times taken around the exchanges, and they strictly increase.
    EXPECT_LE(micros(before), first);
    EXPECT_LT(first, second);
    EXPECT_LE(second, micros(after));
}

TEST_F(LineTest, UnplugHangsUpTheClientAndReplugServesAgain) {
    LineClient client(link());
    ASSERT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u);

    // After unplug the server has stopped and the link path is gone, so lstat on it fails.
    server.unplug();
    EXPECT_FALSE(server.running());
    struct stat entry {};
    EXPECT_NE(lstat(link().c_str(), &entry), 0) << "the link is gone";
    // The hang-up must reach the still-open client within 2 s as POLLHUP.
    pollfd ready{client.fd(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 2000), 1);
    EXPECT_NE(ready.revents & POLLHUP, 0);
    uint8_t byte = 0;
    // The vanished device reads as end of file, and a write fails with EIO.
    EXPECT_EQ(read(client.fd(), &byte, 1), 0) << "a vanished device reads as end of file";
    // Cleared first, so the check below sees only the errno left by this write.
    errno = 0;
    EXPECT_EQ(write(client.fd(), &byte, 1), -1);
    EXPECT_EQ(errno, EIO);

    ASSERT_TRUE(server.replug()) << server.lastError();
    // A fresh client is opened on the restored link instead of the hung-up descriptor.
    LineClient again(link());
    ASSERT_TRUE(again.isOpen());
    // Address 4 answering shows the restored line serves more than one scanner.
    EXPECT_EQ(again.exchange(withCrc(commands.readStatus(4)), 44).size(), 44u);
}

TEST_F(LineTest, ManyClientSessionsInARowAreServed) {
    // Twenty opens and closes in a row, each needing a full status reply, so closing a client must
    // leave the line ready for the next one.
    for (int session = 0; session < 20; ++session) {
        LineClient client(link());
        ASSERT_TRUE(client.isOpen()) << "session " << session;
        ASSERT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u) << "session " << session;
    }
}

// A client that takes the device exclusively, as the program's port does,
// leaves it free for the next client once it has closed. Normal users are held
// to exclusive mode (root is not), so when the test runs as root the clients
// run in a child process that has given root up.
TEST_F(LineTest, ExclusiveModeEndsWithTheClientThatSetIt) {
    const uid_t nobody = 65534;
    const bool root = geteuid() == 0;
    // As root, the device is handed to the uid the child drops to, so the child can still open it.
    if (root) {
        ASSERT_EQ(chown(server.devicePath().c_str(), nobody, nobody), 0);
    }
    // The device itself: the test's folder is closed to other users.
    const std::string path = server.devicePath();
    // The privilege drop happens in a child, so the test process keeps its own ids.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because once the uid is no longer root the process may not
        // change its group.
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            // The exit codes 10 to 13 each name the step that failed, and only 0 counts as
            // success.
            _exit(10);
        }
        // O_NOCTTY keeps the device from becoming the child's controlling terminal, and O_NONBLOCK
        // keeps open from waiting on the line.
        const int first = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (first < 0 || ioctl(first, TIOCEXCL) != 0) {
            _exit(11);
        }
        // While the first client has it, nobody else may open it.
        if (open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) >= 0) {
            _exit(12);
        }
        close(first);
        // 300 tries 10 ms apart give the close about 3 s to take effect before exit 13.
        for (int attempt = 0; attempt < 300; ++attempt) {
            const int second = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (second >= 0) {
                close(second);
                _exit(0);
            }
            usleep(10000);
        }
        _exit(13);
    }
    int status = 0;
    // The parent waits for the child; a child ended by a signal or with a non-zero code fails the
    // test.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace simtest
