// Find Connected Scanners as a state machine, driven by a line of scripted
// scanners: what it asks each address, in which order and how often, the
// lines it writes, what it keeps per address, and when it ends or closes.
#include "core/network/ScanSession.h"
#include "core/link/CommMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <vector>

using namespace core::network;
using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_FAILED;
using core::link::COMM_SHORT_REPLY;

namespace {

// What one address does when asked.
struct Scripted {
    // Outcomes of its status requests in turn; the last one repeats.
    std::vector<int32_t> status{COMM_DONE};
    // Copied to bytes 67 to 69 of the identity page, two decimal digits per byte, so 0x65 0x43
    // 0x21 reads as serial 654321.
    std::array<uint8_t, 3> serial{0x12, 0x34, 0x56};
    // Goes to byte 70 of the identity page; boardCode goes to byte 71.
    uint8_t productByte = 0;
    uint8_t boardCode = 0;
    // Outcomes of its name requests in turn; the last one repeats.
    std::vector<int32_t> nameStatus{COMM_DONE};
    // Written into the name reply from byte 3 on; every other byte of the reply stays zero.
    std::string name;
};

// Plays the link and the scanners at once: each request the session returns is answered on the
// spot by calling back into the session. It records what was sent and counts how often each
// request kind went to each address.
class ScriptedLine {
public:
    std::map<int, Scripted> scanners;
    // Keyed by request kind and address. The value read before the increment is the number of
    // earlier asks, so the first ask picks the scripted outcome at index 0.
    std::map<std::pair<ScanRequest, int>, int> asked;
    std::vector<ScanSend> sent;

    // Serves every request the session asks for until it asks for nothing
    // more, closes, or `stopAfter` requests have gone out; returns the request
    // left unserved.
    ScanSend run(ScanSession& session, ScanSend next, std::size_t stopAfter = 10000) {
        // stopAfter is compared with every request this line has ever sent, including earlier
        // runs, which is why a second run passes line.sent.size() plus its own count.
        while (next.request != ScanRequest::None && !session.closeRequested() && sent.size() < stopAfter) {
            next = serve(session, next);
        }
        return next;
    }

    // Returns the session's next request, or an empty ScanSend once it wants nothing more.
    ScanSend serve(ScanSession& session, ScanSend request) {
        sent.push_back(request);
        const int count = asked[{request.request, request.address}]++;
        switch (request.request) {
        case ScanRequest::Status:
            // A tick before the reply is in changes nothing but the progress.
            EXPECT_EQ(session.tick(std::nullopt), ScanSend{});
            // An address with no scripted scanner times out on every status request.
            return session.tick(statusOf(request.address, count));
        case ScanRequest::Identity:
            // Identity requests always succeed here; scanners.at throws std::out_of_range for an
            // unscripted address, so the session must only ask addresses that answered.
            return session.identityReceived(identityOf(request.address));
        case ScanRequest::Name: {
            const Scripted& scanner = scanners.at(request.address);
            const int32_t status = pick(scanner.nameStatus, count);
            // The reply is 133 bytes with the address at byte 0, matching the length and address
            // that scanName checks before it accepts a name.
            std::vector<uint8_t> reply(133, 0);
            reply[0] = request.address;
            std::copy(scanner.name.begin(), scanner.name.end(), reply.begin() + 3);
            // A failed name request passes an empty span, since there is no reply to read.
            return session.nameReceived(status, status == COMM_DONE ? std::span<const uint8_t>(reply)
                                                                    : std::span<const uint8_t>());
        }
        case ScanRequest::None:
            break;
        }
        return {};
    }

    int count(ScanRequest request, int address) const {
        const auto it = asked.find({request, address});
        return it == asked.end() ? 0 : it->second;
    }

private:
    // Clamps the attempt number to the last index, so the last outcome repeats. For {SHORT, SHORT,
    // DONE}, the third ask and every later one give COMM_DONE. The list needs at least one
    // outcome.
    static int32_t pick(const std::vector<int32_t>& outcomes, int count) {
        return outcomes[std::min<std::size_t>(static_cast<std::size_t>(count), outcomes.size() - 1)];
    }
    int32_t statusOf(int address, int count) const {
        const auto it = scanners.find(address);
        return it == scanners.end() ? COMM_SHORT_REPLY : pick(it->second.status, count);
    }
    // Every byte is zero except the address at byte 0, the serial at 67 to 69, and bytes 70 and
    // 71.
    std::array<uint8_t, 256> identityOf(int address) const {
        std::array<uint8_t, 256> page{};
        const Scripted& scanner = scanners.at(address);
        page[0] = static_cast<uint8_t>(address);
        std::copy(scanner.serial.begin(), scanner.serial.end(), page.begin() + 67);
        page[70] = scanner.productByte;
        page[71] = scanner.boardCode;
        return page;
    }
};

// ScanNames is indexed by address; only the given address gets a name, and all others keep the
// default.
ScanNames namesWith(int address, const std::string& name) {
    ScanNames names;
    names[static_cast<std::size_t>(address)] = name;
    return names;
}

class ScanSessionTest : public ::testing::Test {
protected:
    // Addresses 5, 9 and 20 answer and 30 gives a CRC error. Address 31 fails outright, 40 times
    // out twice and then answers, and every other address times out. Scanner 9's name is all 0xFF,
    // which reads as unnamed.
    void SetUp() override {
        line.scanners[5] = found({0x65, 0x43, 0x21}, 1);
        line.scanners[9] = found({0x70, 0x01, 0x23}, 0x10, 0x2A, std::string(128, '\xFF'));
        line.scanners[20] = found({0x71, 0x00, 0x20}, 0x10, 0x2A, "Kiln");
        // The name from address 20 arrives only on the third ask, so a finished scan asks it three
        // times.
        line.scanners[20].nameStatus = {COMM_SHORT_REPLY, COMM_CRC_ERROR, COMM_DONE};
        line.scanners[30].status = {COMM_CRC_ERROR};
        line.scanners[31].status = {COMM_FAILED};
        // Answers on the third attempt.
        line.scanners[40].status = {COMM_SHORT_REPLY, COMM_SHORT_REPLY, COMM_DONE};
    }

    static Scripted found(std::array<uint8_t, 3> serial, uint8_t productByte, uint8_t boardCode = 0,
                          std::string name = {}) {
        Scripted scanner;
        scanner.serial = serial;
        scanner.productByte = productByte;
        scanner.boardCode = boardCode;
        scanner.name = std::move(name);
        return scanner;
    }

    ScriptedLine line;
};

// One line for the start, one per address 1 to 127 and one for the end makes 129. Address 40 needs
// three attempts, so a Quick scan lists it as a timeout. The known name "Boiler" goes into address
// 5's label. Address 5's identity carries no name, so it gets no name request, and foundCount
// counts 5, 9 and 20.
TEST_F(ScanSessionTest, QuickScanAsksEveryAddressOnceAndListsWhatAnswers) {
    ScanSession session(namesWith(5, "Boiler"), false, false);
    line.run(session, session.start(ScanMode::Quick));

    const auto& lines = session.lines();
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines.front(), "--- Quick Scan Started ---");
    EXPECT_EQ(lines[1], "Address 1    - Timeout, Not Responding ");
    EXPECT_EQ(lines[5], "Address 5   (Boiler)     SN = 654321       SB   Talvo3");
    EXPECT_EQ(lines[9], "Address 9       SN = 700123       Talvo3+ 73912600-A1-MB (2A10) - (Unnamed)");
    EXPECT_EQ(lines[20], "Address 20      SN = 710020       Talvo3+ 73912600-A1-MB (2A10) - Kiln");
    EXPECT_EQ(lines[30], "Address 30   - CRC Error ");
    EXPECT_EQ(lines[31], "Address 31   - Comm Error ");
    EXPECT_EQ(lines[40], "Address 40   - Timeout, Not Responding ");
    EXPECT_EQ(lines[127], "Address 127  - Timeout, Not Responding ");
    EXPECT_EQ(lines.back(), "--- Scan Completed ---");

    for (int address = 1; address <= 127; ++address) {
        EXPECT_EQ(line.count(ScanRequest::Status, address), 1) << address;
    }
    EXPECT_EQ(line.count(ScanRequest::Identity, 5), 1);
    EXPECT_EQ(line.count(ScanRequest::Name, 5), 0);
    EXPECT_EQ(line.count(ScanRequest::Name, 9), 1);
    EXPECT_EQ(line.count(ScanRequest::Name, 20), 3);

    EXPECT_EQ(session.foundCount(), 3);
    EXPECT_EQ(session.foundCountText(), "3");
    EXPECT_EQ(session.serials()[5], 654321u);
    EXPECT_EQ(session.serials()[9], 700123u);
    EXPECT_EQ(session.serials()[20], 710020u);
    EXPECT_EQ(session.serials()[40], 0u);
    EXPECT_EQ(session.foundNames()[20], "Kiln");
    EXPECT_EQ(session.foundNames()[9], "");
    EXPECT_EQ(session.foundNames()[5], "");

    EXPECT_FALSE(session.scanning());
    EXPECT_FALSE(session.closeRequested());
    // Progress is the address times 10 over 127 in integer steps, so 127 gives 10; the address
    // text keeps the last one tested.
    EXPECT_EQ(session.progress(), 10);
    EXPECT_EQ(session.testingAddressText(), "127");
    // Once the scan is over, a late outcome brings no further request.
    EXPECT_EQ(session.tick(COMM_DONE), ScanSend{});
}

// In a Thorough scan a timeout is retried up to five attempts, while CRC and comm errors end the
// address at once. Address 40 answers on its third attempt, which brings the count found to 4.
TEST_F(ScanSessionTest, ThoroughScanAsksATimeOutFiveTimesAndNothingElseTwice) {
    ScanSession session({}, false, false);
    line.run(session, session.start(ScanMode::Thorough));

    const auto& lines = session.lines();
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines.front(), "--- Thorough Scan Started ---");
    EXPECT_EQ(lines[40], "Address 40      SN = 123456       MB   Talvo1");
    EXPECT_EQ(line.count(ScanRequest::Status, 1), 5);
    EXPECT_EQ(line.count(ScanRequest::Status, 127), 5);
    EXPECT_EQ(line.count(ScanRequest::Status, 40), 3);
    EXPECT_EQ(line.count(ScanRequest::Status, 30), 1);
    EXPECT_EQ(line.count(ScanRequest::Status, 31), 1);
    EXPECT_EQ(line.count(ScanRequest::Status, 5), 1);
    EXPECT_EQ(session.foundCount(), 4);
    EXPECT_EQ(session.retryCount(), 0);
    EXPECT_TRUE(session.lastError());
}

// Stopping after four requests leaves four timed-out attempts at address 1 served, so retryCount
// is 4, and the fifth attempt comes back unserved.
TEST_F(ScanSessionTest, RetriesRestartForEachAddress) {
    ScanSession session({}, false, false);
    ScanSend next = line.run(session, session.start(ScanMode::Thorough), 4);
    EXPECT_EQ(next, (ScanSend{ScanRequest::Status, 1}));
    EXPECT_EQ(session.retryCount(), 4);
    EXPECT_EQ(session.currentAddress(), 1);
    // The fifth attempt ends the address, and the next one starts afresh.
    next = line.serve(session, next);
    EXPECT_EQ(next, (ScanSend{ScanRequest::Status, 2}));
    EXPECT_EQ(session.currentAddress(), 2);
    EXPECT_EQ(session.retryCount(), 0);
    EXPECT_EQ(session.lines().back(), "Address 1    - Timeout, Not Responding ");
}

// Progress is only recomputed on a tick. After twelve served addresses, address 13 is current but
// progress still shows 12 * 10 / 127 = 0, and the next tick gives 130 / 127 = 1.
TEST_F(ScanSessionTest, ProgressIsTheStepsAddressShare) {
    ScriptedLine empty;
    ScanSession session({}, false, false);
    ScanSend next = session.start(ScanMode::Quick);
    EXPECT_EQ(session.progress(), 0);
    EXPECT_EQ(session.testingAddressText(), "1");
    EXPECT_EQ(session.foundCountText(), "0");
    // Run up to address 13: 13 * 10 / 127 is 1.
    empty.run(session, next, 12);
    EXPECT_EQ(session.currentAddress(), 13);
    EXPECT_EQ(session.progress(), 0);
    EXPECT_EQ(session.tick(std::nullopt), ScanSend{});
    EXPECT_EQ(session.progress(), 1);
    EXPECT_EQ(session.testingAddressText(), "13");
}

// A stop between steps ends the scan immediately and clears the address text. A repeated stop
// writes no second "Scan Stopped" line.
TEST_F(ScanSessionTest, StopBetweenStepsEndsAtOnce) {
    ScanSession session({}, false, false);
    line.run(session, session.start(ScanMode::Quick), 3);
    session.stop();
    EXPECT_FALSE(session.scanning());
    EXPECT_EQ(session.lines().back(), "--- Scan Stopped ---");
    EXPECT_EQ(session.testingAddressText(), "");
    // A late outcome changes nothing.
    EXPECT_EQ(session.tick(COMM_DONE), ScanSend{});
    EXPECT_EQ(session.lines().back(), "--- Scan Stopped ---");
    session.stop();
    EXPECT_EQ(std::count(session.lines().begin(), session.lines().end(), "--- Scan Stopped ---"), 1);
}

// Ten requests are nine status requests plus address 5's identity, which leaves address 9's
// identity unserved. The stop waits until address 9's line is written and only then ends the scan.
TEST_F(ScanSessionTest, StopDuringAFoundScannersStepWaitsForItsLine) {
    ScanSession session({}, false, false);
    ScanSend next = line.run(session, session.start(ScanMode::Quick), 10);
    ASSERT_EQ(next, (ScanSend{ScanRequest::Identity, 9}));
    ASSERT_TRUE(session.stepRunning());
    session.stop();
    EXPECT_TRUE(session.scanning());

    next = line.serve(session, next);
    ASSERT_EQ(next, (ScanSend{ScanRequest::Name, 9}));
    next = line.serve(session, next);
    EXPECT_EQ(next, ScanSend{});
    EXPECT_FALSE(session.scanning());
    const auto& lines = session.lines();
    EXPECT_EQ(lines[lines.size() - 2],
              "Address 9       SN = 700123       Talvo3+ 73912600-A1-MB (2A10) - (Unnamed)");
    EXPECT_EQ(lines.back(), "--- Scan Stopped ---");
    EXPECT_EQ(session.serials()[9], 700123u);
    EXPECT_EQ(session.testingAddressText(), "");
}

// After three failed name requests the session gives up and writes the line with no name suffix,
// but still keeps the serial.
TEST_F(ScanSessionTest, NameThatNeverComesLeavesTheLineWithoutOne) {
    line.scanners[20].nameStatus = {COMM_SHORT_REPLY};
    ScanSession session({}, false, false);
    line.run(session, session.start(ScanMode::Quick));
    EXPECT_EQ(session.lines()[20], "Address 20      SN = 710020       Talvo3+ 73912600-A1-MB (2A10)");
    EXPECT_EQ(line.count(ScanRequest::Name, 20), 3);
    EXPECT_EQ(session.foundNames()[20], "");
    EXPECT_EQ(session.serials()[20], 710020u);
}

// With the first flag set, the session closes as soon as the first scanner is found, right after
// its identity and before any name request. If nothing is found, it closes after address 4.
TEST_F(ScanSessionTest, UnattendedSearchClosesAfterTheFirstScannerOrAddressFour) {
    {
        line.scanners[2] = found({0x12, 0x34, 0x56}, 0);
        ScanSession session({}, true, false);
        line.run(session, session.start(ScanMode::Quick));
        EXPECT_TRUE(session.closeRequested());
        EXPECT_EQ(session.foundCount(), 1);
        EXPECT_EQ(session.serials()[2], 123456u);
        EXPECT_EQ(line.sent.back(), (ScanSend{ScanRequest::Identity, 2}));
    }
    ScriptedLine empty;
    ScanSession session({}, true, false);
    empty.run(session, session.start(ScanMode::Quick));
    EXPECT_TRUE(session.closeRequested());
    EXPECT_EQ(session.foundCount(), 0);
    EXPECT_EQ(empty.sent.size(), 4u);
    EXPECT_EQ(empty.sent.back(), (ScanSend{ScanRequest::Status, 4}));
}

// With both flags set, the session closes after address 9 whatever it found. Address 10 becomes
// current but is never asked, and address 9's name is still requested before the close.
TEST_F(ScanSessionTest, ShortSearchClosesAfterAddressNineWhateverItFound) {
    ScanSession session({}, true, true);
    line.run(session, session.start(ScanMode::Quick));
    EXPECT_TRUE(session.closeRequested());
    EXPECT_EQ(session.currentAddress(), 10);
    EXPECT_EQ(session.foundCount(), 2);
    EXPECT_EQ(line.count(ScanRequest::Status, 10), 0);
    EXPECT_EQ(line.count(ScanRequest::Name, 9), 1);
}

// The second scan makes 20 status requests for addresses 1 to 20, plus an identity and a name
// request at 9, now that 5 is gone. Addresses it reaches are cleared and refilled, and foundCount
// counts only this scan.
TEST_F(ScanSessionTest, ALaterScanClearsWhatItReachesAndKeepsTheRest) {
    ScanSession session({}, false, false);
    line.run(session, session.start(ScanMode::Thorough));
    ASSERT_EQ(session.foundNames()[20], "Kiln");
    ASSERT_EQ(session.serials()[40], 123456u);

    line.scanners.erase(5);
    line.scanners[20].status = {COMM_SHORT_REPLY};
    // Addresses 1 to 20: one request each, two more for the identity and the
    // name at address 9.
    const ScanSend next = line.run(session, session.start(ScanMode::Quick), line.sent.size() + 22);
    ASSERT_EQ(next, (ScanSend{ScanRequest::Status, 21}));
    session.stop();
    EXPECT_EQ(session.serials()[5], 0u);
    EXPECT_EQ(session.serials()[20], 0u);
    EXPECT_EQ(session.foundNames()[20], "");
    EXPECT_EQ(session.serials()[9], 700123u);
    EXPECT_EQ(session.foundCount(), 1);
    // Not reached this time: what the first scan found stays.
    EXPECT_EQ(session.serials()[40], 123456u);
}

// A start during a scan returns an empty request, keeps the mode, and writes no second start line.
TEST_F(ScanSessionTest, StartIsIgnoredWhileScanning) {
    ScanSession session({}, false, false);
    session.start(ScanMode::Quick);
    EXPECT_EQ(session.start(ScanMode::Thorough), ScanSend{});
    EXPECT_EQ(session.mode(), ScanMode::Quick);
    EXPECT_EQ(session.lines().size(), 1u);
}

} // namespace
