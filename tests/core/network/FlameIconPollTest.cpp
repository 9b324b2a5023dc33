// The scanner icon's poll cycle without a window or a line: the test plays the
// link worker's part on the icon's message (takes the request, writes the
// reply and the outcome) and checks what the icon makes of it and what it asks
// for next.
#include "core/io/ByteOrder.h"
#include "core/network/FlameIconTexts.h"
#include "core/network/IconPoll.h"
#include "core/protocol/SerialNumber.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <vector>

using namespace core::network;
using namespace std::chrono_literals;
using core::link::COMM_CRC_ERROR;
using core::link::COMM_DONE;
using core::link::COMM_FAILED;
using core::link::COMM_SHORT_REPLY;
using core::link::CommMessage;
using Bytes = std::vector<uint8_t>;

namespace {

struct Reading {
    uint8_t activeFile = 0;
    int16_t flicker = 4200; // 10 dB
    uint8_t threshold = 240;
    uint8_t flags = 0x01;
    uint8_t hardware = 0x05;
    uint32_t faultWord = 0;
    int8_t celsius = 25;
    uint8_t reason = 0;
};

Bytes statusBytes(uint8_t address, const Reading& r) {
    Bytes bytes(core::protocol::STATUS_RECORD_SIZE, 0);
    bytes[0] = address;
    bytes[1] = 0x41;
    bytes[3] = r.activeFile;
    core::io::putU16(bytes, 4, static_cast<uint16_t>(r.flicker));
    bytes[9] = r.threshold;
    bytes[10] = r.flags;
    bytes[11] = r.hardware;
    core::io::putU32(bytes, 12, r.faultWord);
    bytes[16] = static_cast<uint8_t>(r.celsius);
    bytes[29] = r.reason;
    return bytes;
}

Bytes dataBytes(uint8_t address, uint8_t fileIndex, const Reading& r, const Bytes& fileRecord,
                std::size_t size) {
    Bytes bytes(size, 0);
    bytes[0] = address;
    bytes[1] = 0x41;
    bytes[2] = fileIndex;
    const Bytes status = statusBytes(address, r);
    std::copy(status.begin(), status.end(), bytes.begin() + core::protocol::DATA_STATUS);
    std::copy(fileRecord.begin(), fileRecord.end(), bytes.begin() + core::protocol::DATA_FILE_RECORD);
    return bytes;
}

Bytes identityBytes(uint8_t address, uint32_t serial, uint8_t major = 6, uint8_t minor = 0) {
    Bytes bytes(core::protocol::SETTINGS_IMAGE_SIZE, 0);
    bytes[0] = address;
    std::array<uint8_t, 3> packed{};
    core::protocol::packSerial(serial, packed);
    std::copy(packed.begin(), packed.end(), bytes.begin() + core::protocol::IDENTITY_SERIAL);
    bytes[core::protocol::IDENTITY_FIRMWARE_MAJOR] = major;
    bytes[core::protocol::IDENTITY_FIRMWARE_MINOR] = minor;
    return bytes;
}

class IconPollTest : public ::testing::Test {
protected:
    explicit IconPollTest(int32_t style = ICON_BAR, int32_t modelIndex = 0)
        : poll(IconSetup{5, "Boiler 1", "North", style, -42, modelIndex}) {
        poll.prepareMessage(message);
    }

    // The worker takes the request in flight and ends it.
    void finish(int32_t outcome, const Bytes& reply = {}) {
        ASSERT_EQ(message.pending.load(), 1) << "no request in flight";
        message.pending.store(0);
        std::copy(reply.begin(), reply.end(), message.rxBuffer.begin());
        message.bytesRead.store(static_cast<int32_t>(reply.size()));
        message.status.store(outcome, std::memory_order_release);
    }

    // One tick of the network window.
    RequestStart step() {
        evaluation = poll.evaluate(message, now);
        const RequestStart start = poll.startNextRequest(message, now, limits, ask);
        now += 250ms;
        return start;
    }

    // The request in the message, CRC placeholders included.
    Bytes request() const {
        return Bytes(message.txBuffer.begin(), message.txBuffer.begin() + message.requestLength);
    }

    // Answers the first status and the identity read: a model 1 scanner with
    // its flame on, polled by status from then on.
    void bringUp(const Reading& reading = {}, uint32_t serial = 123456) {
        finish(COMM_DONE, statusBytes(5, reading));
        step();
        finish(COMM_DONE, identityBytes(5, serial));
        step();
        ASSERT_EQ(poll.serialNumber(), serial);
        ASSERT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    }

    IconPoll poll;
    CommMessage message;
    Evaluation evaluation;
    IconClock::time_point now = IconClock::time_point{} + 1h;
    WatchdogLimits limits;
    int asked = 0;
    bool exitChosen = false;
    std::function<bool()> ask = [this] {
        ++asked;
        return exitChosen;
    };
};

class PictureIconPollTest : public IconPollTest {
protected:
    PictureIconPollTest() : IconPollTest(ICON_PICTURE) {}
};

class StripIconPollTest : public IconPollTest {
protected:
    StripIconPollTest() : IconPollTest(ICON_STRIP) {}
};

class Model3IconPollTest : public IconPollTest {
protected:
    Model3IconPollTest() : IconPollTest(ICON_BAR, 2) {}
};

} // namespace

TEST_F(IconPollTest, StartsWithItsStatusRequestKeyedByItsAddress) {
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 44);
    EXPECT_EQ(message.ownerKey, 5);
    EXPECT_EQ(message.pending.load(), 1);
    EXPECT_EQ(poll.pollKind(), PollKind::None);
    EXPECT_EQ(poll.flameState(), FlameState::Off);
    // Nothing may overwrite that first request before it ends.
    message.pending.store(0);
    EXPECT_FALSE(step().sent);
    EXPECT_FALSE(evaluation.redrawn);
}

TEST_F(IconPollTest, ReadsStatusThenIdentityThenPollsTheStatus) {
    finish(COMM_DONE, statusBytes(5, {}));
    RequestStart start = step();
    EXPECT_TRUE(evaluation.redrawn);
    EXPECT_EQ(poll.flameState(), FlameState::On);
    EXPECT_EQ(poll.view().flameText(), "Flame On");
    EXPECT_EQ(poll.view().colour(), BarColour::Green);
    EXPECT_EQ(poll.view().valueText(), " 10.00");
    EXPECT_EQ(poll.view().bar().length, 96);
    EXPECT_EQ(poll.view().flameStateText(), "Flame On");
    EXPECT_TRUE(start.sent);
    EXPECT_EQ(poll.pollKind(), PollKind::Identity);
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0xEE, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 256);

    finish(COMM_DONE, identityBytes(5, 712345, 6, 0));
    step();
    EXPECT_TRUE(evaluation.identityRead);
    EXPECT_EQ(poll.serialNumber(), 712345u);
    EXPECT_EQ(poll.serialText(), "712345");
    EXPECT_EQ(poll.model(), 4);
    EXPECT_EQ(poll.identity()->iconTitle(), "Talvo3+ - 712345");
    EXPECT_EQ(spectrumWindowTitle(poll.name(), poll.identity()),
              "Flame Frequency - Boiler 1   S/N: Talvo3+ - 712345  FW: 6.0");
    EXPECT_EQ(poll.pollKind(), PollKind::Status);
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(poll.pollStepCount(), 2);
}

TEST_F(IconPollTest, FlameAndFaultBitsDecideStateTextAndColour) {
    struct Case {
        uint8_t flags;
        uint32_t faultWord;
        FlameState state;
        const char* text;
        BarColour colour;
        bool faultBlink;
    };
    const Case cases[] = {
        {0x01, 0x00, FlameState::On, "Flame On", BarColour::Green, false},
        {0x00, 0x03, FlameState::Off, "Fault", BarColour::Red, true},
        {0x00, 0x80, FlameState::CriticalFault, "Fault", BarColour::Red, true},
        {0x00, 0x00, FlameState::Off, "Flame Off", BarColour::Red, false},
        {0x01, 0x00, FlameState::On, "Flame On", BarColour::Green, false},
    };
    bringUp();
    for (const Case& c : cases) {
        Reading reading;
        reading.flags = c.flags;
        reading.faultWord = c.faultWord;
        finish(COMM_DONE, statusBytes(5, reading));
        step();
        EXPECT_EQ(poll.flameState(), c.state) << c.text;
        EXPECT_EQ(poll.view().flameText(), c.text);
        EXPECT_EQ(poll.view().flameStateText(), c.text);
        EXPECT_EQ(poll.view().colour(), c.colour) << c.text;
        EXPECT_EQ(poll.view().faultBlink(), c.faultBlink) << c.text;
    }
}

TEST_F(IconPollTest, FiveShortRepliesEndInCommErrorAndTheSilentRetryGivesOneMoreTry) {
    bringUp();
    for (int failure = 1; failure <= 4; ++failure) {
        finish(COMM_SHORT_REPLY);
        EXPECT_TRUE(step().sent);
        EXPECT_EQ(poll.errorCount(), failure);
        EXPECT_EQ(poll.errorText(), "TOUT");
        EXPECT_EQ(poll.view().valueText(), "TOUT");
        EXPECT_EQ(poll.view().flameStateText(), "TOUT");
        EXPECT_FALSE(poll.view().commErrorShown());
        EXPECT_EQ(poll.flameState(), FlameState::On);
    }
    finish(COMM_SHORT_REPLY);
    step();
    EXPECT_EQ(poll.errorCount(), ICON_MAX_ERRORS);
    EXPECT_EQ(poll.flameState(), FlameState::CommError);
    EXPECT_TRUE(poll.view().commErrorShown());
    EXPECT_FALSE(poll.view().barShown());
    EXPECT_FALSE(poll.view().flameTextShown());
    EXPECT_FALSE(poll.view().temperatureShown());
    EXPECT_FALSE(poll.view().fileTextShown());
    EXPECT_EQ(poll.view().picture(), IconPicture::NoCommunication);

    poll.silentRetryTimer();
    EXPECT_EQ(poll.errorCount(), ICON_MAX_ERRORS - 1);
    poll.silentRetryTimer();
    EXPECT_EQ(poll.errorCount(), ICON_MAX_ERRORS - 1);
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.errorCount(), 0);
    EXPECT_EQ(poll.errorText(), "");
    EXPECT_EQ(poll.flameState(), FlameState::On);
    EXPECT_FALSE(poll.view().commErrorShown());
    EXPECT_EQ(poll.view().flameStateText(), "Flame On");
    EXPECT_EQ(poll.view().valueText(), " 10.00");
}

TEST_F(IconPollTest, CrcThenReadFailureGivesCrcThenErrWithNothingBetween) {
    bringUp();
    finish(COMM_CRC_ERROR);
    step();
    EXPECT_EQ(poll.errorText(), "CRC");
    finish(COMM_FAILED);
    step();
    EXPECT_EQ(poll.errorText(), "CRCERR");
    EXPECT_EQ(poll.errorCount(), 2);
    for (int i = 0; i < 5; ++i) {
        poll.refreshConnection();
        finish(COMM_FAILED);
        step();
    }
    // At most fifteen characters are kept.
    EXPECT_EQ(poll.errorText(), "CRCERRERRERRERR");
}

TEST_F(IconPollTest, ARememberedCriticalFaultGivesWayToCommError) {
    Reading faulted;
    faulted.flags = 0;
    faulted.faultWord = 0x80;
    bringUp(faulted);
    EXPECT_EQ(poll.flameState(), FlameState::CriticalFault);
    EXPECT_EQ(poll.view().picture(), IconPicture::CriticalFault);
    for (int i = 0; i < 4; ++i) {
        finish(COMM_CRC_ERROR);
        step();
        EXPECT_EQ(poll.flameState(), FlameState::CriticalFault);
    }
    finish(COMM_CRC_ERROR);
    step();
    EXPECT_EQ(poll.flameState(), FlameState::CommError);
}

TEST_F(IconPollTest, AnOutcomeIsEvaluatedOnce) {
    bringUp();
    finish(COMM_SHORT_REPLY);
    EXPECT_TRUE(poll.evaluate(message, now).redrawn);
    EXPECT_FALSE(poll.evaluate(message, now).redrawn);
    EXPECT_EQ(poll.errorCount(), 1);
    EXPECT_EQ(poll.pollStepCount(), 3);
}

TEST_F(IconPollTest, AddsByBroadcastingTheAddressForTheSerialNumberAndConfirmsOnAnyReply) {
    bringUp();
    poll.startAddressAssignment({0x12, 0x34, 0x56}, "123456", false);
    // Nobody answers at the new address yet; that is no error while the
    // assignment is under way.
    finish(COMM_SHORT_REPLY);
    EXPECT_TRUE(step().sent);
    EXPECT_EQ(request(), (Bytes{0x00, 0x42, 0x09, 0x12, 0x34, 0x56, 0x05, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 9);
    EXPECT_EQ(poll.assignCountdown(), 3);
    EXPECT_EQ(poll.errorCount(), 0);

    // The 9-byte confirmation is not read as a status record.
    finish(COMM_DONE, {5, 0x42, 0x09, 0x12, 0x34, 0x56, 0x05, 0xAA, 0xBB});
    step();
    EXPECT_EQ(poll.assignCountdown(), 0);
    EXPECT_TRUE(poll.statusKnown());
    EXPECT_EQ(poll.status().flags(), 0x01);
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_FALSE(poll.noResponseTimer().has_value());
}

TEST_F(IconPollTest, UnansweredAssignmentAsksToRetryAfterFourAttempts) {
    bringUp();
    poll.startAddressAssignment({0x65, 0x43, 0x21}, "654321", true);
    finish(COMM_SHORT_REPLY);
    for (int attempt = 1; attempt <= ICON_ASSIGN_ATTEMPTS; ++attempt) {
        const RequestStart start = step();
        ASSERT_TRUE(start.sent);
        EXPECT_EQ(request(), (Bytes{0x00, 0x42, 0x08, 0x65, 0x43, 0x21, 0x05, 0xFF, 0xFF})) << attempt;
        EXPECT_EQ(start.timers.noResponse, attempt == ICON_ASSIGN_ATTEMPTS);
        finish(COMM_SHORT_REPLY);
    }
    step();
    // Silence to an assignment counts as an error only once the attempts ran out.
    EXPECT_EQ(poll.errorCount(), 1);
    EXPECT_EQ(poll.errorText(), "TOUT");

    const auto notice = poll.noResponseTimer();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->caption, "Network Notification");
    EXPECT_EQ(notice->text,
              "Boiler 1 at scanner address 5, serial number 654321\nhas failed to respond. Check the "
              "serial number and\nnetwork connections then retry or cancel this icon.\n");
    EXPECT_EQ(notice->icon, NoticeIcon::Warning);
    EXPECT_TRUE(poll.noticeOpen());

    // While the notice is open nothing is sent, and the old outcome is not
    // counted again.
    finish(COMM_SHORT_REPLY);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(step().sent);
    }
    EXPECT_EQ(poll.errorCount(), 2);

    poll.noResponseAnswered(true);
    EXPECT_FALSE(poll.noticeOpen());
    EXPECT_EQ(poll.assignCountdown(), ICON_ASSIGN_RETRIES);
    EXPECT_TRUE(step().sent);
    EXPECT_EQ(request(), (Bytes{0x00, 0x42, 0x08, 0x65, 0x43, 0x21, 0x05, 0xFF, 0xFF}));
}

TEST_F(IconPollTest, WatchdogShowsTheTimeOutStateThenAsksOnce) {
    bringUp();
    // The worker took the request and never ended it.
    message.pending.store(0);
    EXPECT_FALSE(step().sent); // the clock starts
    now += 1000ms;
    RequestStart start = step();
    EXPECT_FALSE(start.sent);
    EXPECT_FALSE(start.timeOutShown);
    EXPECT_EQ(poll.view().flameStateText(), "Flame On");
    now += 500ms;
    start = step();
    EXPECT_TRUE(start.timeOutShown);
    EXPECT_EQ(poll.view().flameStateText(), "TOUT ");
    EXPECT_EQ(poll.view().flameText(), "TOUT");
    EXPECT_EQ(poll.view().colour(), BarColour::Grey);
    EXPECT_EQ(asked, 0);
    now += 3500ms;
    start = step();
    EXPECT_EQ(asked, 1);
    // No: the icon starts afresh with a new request.
    EXPECT_TRUE(start.sent);
    EXPECT_FALSE(poll.watchdog().notified());
}

TEST_F(IconPollTest, WatchdogAsksNoMoreOnceTheOperatorChoseToExit) {
    bringUp();
    exitChosen = true;
    message.pending.store(0);
    step();
    now += 5100ms;
    EXPECT_FALSE(step().sent);
    EXPECT_EQ(asked, 1);
    now += 60s;
    EXPECT_FALSE(step().sent);
    EXPECT_EQ(asked, 1);
}

TEST_F(IconPollTest, WatchdogWaitsForTheWorkerToTakeTheRequest) {
    bringUp();
    // Still pending: queued behind other scanners, not lost.
    for (int i = 0; i < 40; ++i) {
        now += 1s;
        EXPECT_FALSE(step().timeOutShown);
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(IconPollTest, RefusedRegistrationGivesTheAddressConflictNoticeOnce) {
    message.duplicate.store(1);
    EXPECT_TRUE(step().timers.addressConflict);
    const auto notice = poll.addressConflictTimer(message);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->caption, "Network Notification");
    EXPECT_EQ(notice->text,
              "Boiler 1 at scanner address 5 is trying to use another\nflame scanner's address. Each "
              "scanner on\nthe network must have its own address.\nDelete this icon and then add it "
              "with its own address\n");
    EXPECT_EQ(message.duplicate.load(), 0);
    EXPECT_FALSE(poll.addressConflictTimer(message).has_value());
    EXPECT_FALSE(step().timers.addressConflict);
}

TEST_F(IconPollTest, ViewedFileIsReadWithTheStatusAndShownToTheDetailedStatusOnly) {
    Reading active;
    active.activeFile = 2;
    bringUp(active);
    poll.showFile('B');
    EXPECT_TRUE(poll.windowWanted(DataWindow::DetailedStatus));
    finish(COMM_DONE, statusBytes(5, active));
    step();
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x03, 0x01, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 192);

    const Bytes fileB{244, 0, 30, 6, 100, 0x40, 0, 0, 0, 0, 1, 2, 3};
    finish(COMM_DONE, dataBytes(5, 1, active, fileB, 192));
    step();
    EXPECT_FALSE(poll.viewedFileIsActive());
    ASSERT_TRUE(poll.fileData().has_value());
    const auto shown = poll.detailedStatusRecord();
    EXPECT_EQ(shown.activeFile(), 1);
    EXPECT_EQ(shown.gainCode(), 100);
    EXPECT_EQ(shown.thresholdCode(), 244);
    EXPECT_EQ(shown.flickerFrequency(), 30);
    EXPECT_EQ(shown.flickerBandwidth(), 6);
    EXPECT_EQ(shown.fileFlags(), 0x40);
    // The icon itself still shows the active file and its threshold.
    EXPECT_EQ(poll.status().activeFile(), 2);
    EXPECT_EQ(poll.status().thresholdCode(), 240);
    EXPECT_EQ(poll.view().fileText(), "File C");

    // Current status: the active file, resolved from the last status.
    poll.showFile('E');
    finish(COMM_DONE, dataBytes(5, 1, active, fileB, 192));
    step();
    EXPECT_EQ(poll.viewedLetter(), 'C');
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x03, 0x02, 0xFF, 0xFF}));

    poll.openWindow(DataWindow::FlameSignal);
    finish(COMM_DONE, dataBytes(5, 2, active, fileB, 192));
    step();
    EXPECT_TRUE(poll.viewedFileIsActive());
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x04, 0x02, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 450);
    finish(COMM_DONE, dataBytes(5, 2, active, fileB, 450));
    step();
    ASSERT_TRUE(poll.signalData().has_value());
    EXPECT_EQ(poll.fileData()->bytes().size(), 192u);

    poll.closeWindow(DataWindow::FlameSignal);
    poll.closeWindow(DataWindow::DetailedStatus);
    poll.clearViewedLetter();
    finish(COMM_DONE, dataBytes(5, 2, active, fileB, 450));
    step();
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
}

TEST_F(IconPollTest, ActiveFileChangesAreReportedOnceAndNonsenseIsNotAChange) {
    bringUp();
    EXPECT_EQ(poll.view().shownFileLetter(), 'A');
    EXPECT_EQ(poll.view().previousFileLetter(), 0);
    EXPECT_TRUE(poll.view().fileChanged());
    poll.view().clearFileChange();

    Reading reading;
    reading.activeFile = 1;
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_TRUE(poll.view().fileChanged());
    EXPECT_EQ(poll.view().shownFileLetter(), 'B');
    EXPECT_EQ(poll.view().previousFileLetter(), 'A');
    EXPECT_EQ(poll.view().fileText(), "File B");
    poll.view().clearFileChange();

    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_FALSE(poll.view().fileChanged());

    reading.activeFile = 7;
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().fileText(), "File ?");
    EXPECT_FALSE(poll.view().fileChanged());
    EXPECT_EQ(poll.view().shownFileLetter(), 'B');
}

TEST_F(IconPollTest, HardwareByteSwitchesTheBarsLowerEnd) {
    bringUp();
    EXPECT_EQ(poll.view().lowerEndDb(), -42);
    EXPECT_EQ(poll.view().bar().length, 96);
    Reading reading;
    reading.hardware = 0x15;
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().lowerEndDb(), -54);
    EXPECT_EQ(poll.view().bar().length, 97);

    // The operator's choice holds until the scanner's own scale changes again.
    poll.setSignalBottom(-66);
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().lowerEndDb(), -66);
    EXPECT_EQ(poll.adoptScannerScale(), -54);
    EXPECT_EQ(poll.view().lowerEndDb(), -54);
}

TEST_F(Model3IconPollTest, TemperatureBlinksOnModel3AndNotOnModel2) {
    Reading hot;
    hot.celsius = 101;
    finish(COMM_DONE, statusBytes(5, hot));
    step();
    // Before the identity is read the network file's model index decides.
    EXPECT_EQ(poll.view().temperature().blink, TemperatureBlink::Fast);
    finish(COMM_DONE, identityBytes(5, 412345));
    step();
    finish(COMM_DONE, statusBytes(5, hot));
    step();
    EXPECT_EQ(poll.model(), 2);
    EXPECT_EQ(poll.view().temperature().blink, TemperatureBlink::None);
    EXPECT_EQ(poll.view().temperature().text, "101 C  (213 F)");
}

TEST_F(IconPollTest, TemperatureBlinksOnAModel3ScannerWhateverTheFileSays) {
    Reading hot;
    hot.celsius = 98;
    bringUp(hot, 654321);
    finish(COMM_DONE, statusBytes(5, hot));
    step();
    EXPECT_EQ(poll.view().temperature().blink, TemperatureBlink::Slow);
}

TEST_F(IconPollTest, IdentityIsAskedFiveTimesAtMost) {
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    for (int attempt = 1; attempt <= ICON_IDENTITY_ATTEMPTS; ++attempt) {
        ASSERT_EQ(poll.pollKind(), PollKind::Identity) << attempt;
        // Another scanner's page is not this scanner's identity.
        finish(COMM_DONE, identityBytes(6, 123456));
        step();
        EXPECT_FALSE(evaluation.identityRead);
        EXPECT_TRUE(evaluation.timers.identity);
        EXPECT_EQ(poll.identityAttempts(), attempt);
    }
    EXPECT_EQ(poll.pollKind(), PollKind::Status);
    EXPECT_EQ(poll.serialNumber(), 0u);

    // Refresh Connection asks again.
    poll.refreshConnection();
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.pollKind(), PollKind::Identity);
}

TEST_F(IconPollTest, IdentityTimerReadsThePageAtOnce) {
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    finish(COMM_DONE, identityBytes(5, 123456));
    step();
    poll.identityTimer();
    EXPECT_FALSE(poll.startNextRequest(message, now, limits, ask).sent) << "status request still in flight";
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.pollKind(), PollKind::Identity);

    finish(COMM_DONE, identityBytes(5, 123456));
    step();
    poll.identityTimer();
    finish(COMM_DONE, statusBytes(5, {}));
    evaluation = poll.evaluate(message, now);
    ASSERT_TRUE(poll.startNextRequest(message, now, limits, ask).sent);
    ASSERT_TRUE(poll.awaitingIdentity());
    finish(COMM_DONE, identityBytes(5, 654321));
    const Evaluation read = poll.processIdentityNow(message);
    EXPECT_TRUE(read.identityRead);
    EXPECT_EQ(poll.serialNumber(), 654321u);
    EXPECT_FALSE(poll.watchdog().armed());
}

TEST_F(IconPollTest, IdentityReadIsDueWhenItsExchangeEndsOrItsWaitRunsOut) {
    bringUp();
    poll.identityTimer();
    finish(COMM_DONE, statusBytes(5, {}));
    poll.evaluate(message, now);
    ASSERT_TRUE(poll.startNextRequest(message, now, limits, ask).sent);
    ASSERT_TRUE(poll.awaitingIdentity());
    EXPECT_FALSE(poll.identityReadRunning());
    EXPECT_FALSE(poll.identityReadDue(message, now + 1h));

    poll.startIdentityRead(now);
    EXPECT_TRUE(poll.identityReadRunning());
    EXPECT_FALSE(poll.identityReadDue(message, now + ICON_IDENTITY_WAIT - 1ms));
    EXPECT_TRUE(poll.identityReadDue(message, now + ICON_IDENTITY_WAIT));
    finish(COMM_DONE, identityBytes(5, 123456));
    EXPECT_TRUE(poll.identityReadDue(message, now));
    EXPECT_TRUE(poll.processIdentityNow(message).identityRead);
    EXPECT_FALSE(poll.identityReadRunning());
    EXPECT_FALSE(poll.identityReadDue(message, now + 1h));
}

TEST_F(IconPollTest, IdentityWaitThatRunsOutKeepsTheRequestOutstanding) {
    bringUp();
    poll.identityTimer();
    finish(COMM_DONE, statusBytes(5, {}));
    poll.evaluate(message, now);
    ASSERT_TRUE(poll.startNextRequest(message, now, limits, ask).sent);
    const Evaluation read = poll.processIdentityNow(message);
    EXPECT_FALSE(read.identityRead);
    EXPECT_TRUE(read.timers.identity);
    EXPECT_TRUE(poll.watchdog().armed());
    EXPECT_FALSE(poll.startNextRequest(message, now, limits, ask).sent);
}

TEST_F(PictureIconPollTest, PictureAnimatesAndTheTitleCarriesTheErrorText) {
    EXPECT_EQ(poll.view().title(), "Boiler 1");
    EXPECT_EQ(poll.view().picture(), IconPicture::FlameOff);
    poll.view().setPictureFrame(3);
    bringUp();
    EXPECT_EQ(poll.view().pictureFrame(), 1);
    EXPECT_EQ(poll.view().picture(), IconPicture::Flame1);
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.view().picture(), IconPicture::Flame2);

    finish(COMM_CRC_ERROR);
    step();
    EXPECT_EQ(poll.view().title(), "Boiler 1   CRC");
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.view().title(), "Boiler 1");
    Reading off;
    off.flags = 0;
    finish(COMM_DONE, statusBytes(5, off));
    step();
    EXPECT_EQ(poll.view().picture(), IconPicture::FlameOff);
    // Every style keeps the texts the log compares.
    EXPECT_EQ(poll.view().flameStateText(), "Flame Off");
}

TEST_F(StripIconPollTest, GoodStepsAddSamplesAndFailedOnesDoNot) {
    EXPECT_EQ(poll.view().title(), "");
    bringUp();
    EXPECT_EQ(poll.view().strip().count(), 2u);
    finish(COMM_CRC_ERROR);
    step();
    EXPECT_EQ(poll.view().strip().count(), 2u);
    Reading reading;
    reading.flicker = -20 * 420 - 300;
    poll.refreshConnection();
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    ASSERT_EQ(poll.view().strip().count(), 3u);
    EXPECT_EQ(poll.view().strip().samples().back().signalDb, -20);
    EXPECT_EQ(poll.view().strip().samples().back().flags, 0x01);
    EXPECT_EQ(poll.view().strip().samples().back().intervalMs, 500);
    EXPECT_EQ(poll.view().stripCaption().text, " Flame On ");
}
