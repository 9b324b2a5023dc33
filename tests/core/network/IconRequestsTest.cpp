// What the icon's poll cycle asks next: the viewed file and the flame signal
// for the data windows, and the identity page (its attempts, and the identity
// timer's read looked at from the icon's ticks).
#include "IconPollFixture.h"

using namespace iconpolltest;

// Active file C (index 2) is showing and file B is chosen for viewing, so the detailed status
// window is wanted and the status reply is followed by a 192-byte file read. The request's fourth
// byte, 0x01, is B in the same zero-based numbering that shows active file 2 as "File C".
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

    // The assertions below map this reply's bytes: byte 0 gives threshold 244, byte 2 flicker
    // frequency 30, byte 3 bandwidth 6, byte 4 gain 100 and byte 5 the flags 0x40.
    const Bytes fileB{244, 0, 30, 6, 100, 0x40, 0, 0, 0, 0, 1, 2, 3};
    finish(COMM_DONE, dataBytes(5, 1, active, fileB, 192));
    step();
    EXPECT_FALSE(poll.viewedFileIsActive());
    ASSERT_TRUE(poll.fileData().has_value());
    const auto shown = poll.detailedStatusRecord();
    // The detailed record reports the viewed file, index 1, as its active file, while status()
    // keeps the scanner's file 2 and threshold 240 from the status reply.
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
    // 'E' resolves to C here because active file 2 is C, and the read that follows names index 2
    // in its fourth byte.
    finish(COMM_DONE, dataBytes(5, 1, active, fileB, 192));
    step();
    EXPECT_EQ(poll.viewedLetter(), 'C');
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x03, 0x02, 0xFF, 0xFF}));

    // With both windows open, the next read is the flame signal one: third byte 0x04 instead of
    // 0x03 and a 450-byte reply. Since C is the active file, the viewed file now counts as active.
    poll.openWindow(DataWindow::FlameSignal);
    finish(COMM_DONE, dataBytes(5, 2, active, fileB, 192));
    step();
    EXPECT_TRUE(poll.viewedFileIsActive());
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x04, 0x02, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 450);
    finish(COMM_DONE, dataBytes(5, 2, active, fileB, 450));
    step();
    ASSERT_TRUE(poll.signalData().has_value());
    // The signal reply is kept apart, and the file data stays the earlier 192-byte one.
    EXPECT_EQ(poll.fileData()->bytes().size(), 192u);

    // With no data window open and no viewed letter, the request carries zero in its third and
    // fourth bytes.
    poll.closeWindow(DataWindow::FlameSignal);
    poll.closeWindow(DataWindow::DetailedStatus);
    poll.clearViewedLetter();
    finish(COMM_DONE, dataBytes(5, 2, active, fileB, 450));
    step();
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
}

// Each reply comes from address 6, so it is rejected, the identity timer stays wanted and the
// attempt count grows by one. Once ICON_IDENTITY_ATTEMPTS are used up, polling falls back to
// status with serial number 0.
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
    // Right after refreshConnection, the next status reply turns the poll back to identity, so the
    // attempt limit was reset.
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.pollKind(), PollKind::Identity);
}

// A timer tick while the status request is still out sends nothing, and the identity page follows
// that status reply instead.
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
    // In this second round the identity request is actually sent. processIdentityNow reads the
    // finished reply at once, takes serial 654321 and disarms the watchdog.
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

// identityReadDue stays false, even an hour later, until startIdentityRead is called. After that
// it becomes true at exactly ICON_IDENTITY_WAIT, not a millisecond before, or as soon as the
// exchange finishes.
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
    // A finished exchange makes the read due with no time passed at all.
    EXPECT_TRUE(poll.identityReadDue(message, now));
    EXPECT_TRUE(poll.processIdentityNow(message).identityRead);
    EXPECT_FALSE(poll.identityReadRunning());
    EXPECT_FALSE(poll.identityReadDue(message, now + 1h));
}

// Reading before any reply has arrived yields no identity, keeps the identity timer wanted and
// arms the watchdog. The request stays outstanding, so nothing new can be sent.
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
