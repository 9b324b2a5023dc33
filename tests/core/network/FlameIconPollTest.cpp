// The scanner icon's poll cycle: outcomes and what the icon shows of them,
// error counts and texts, the watchdog of exchanges that never end, the
// address-conflict notice, and each style's drawing state.
#include "IconPollFixture.h"
#include "core/network/FlameIconTexts.h"

using namespace iconpolltest;
using core::link::COMM_CRC_ERROR;
using core::link::COMM_FAILED;
using core::link::COMM_SHORT_REPLY;

TEST_F(IconPollTest, StartsWithItsStatusRequestKeyedByItsAddress) {
    // The request is address 5, command 0x41, two zero bytes and two 0xFF CRC placeholders. It
    // expects a 44-byte reply, is keyed by the address, and is marked in flight; no poll kind is
    // chosen until a reply arrives.
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 44);
    EXPECT_EQ(message.ownerKey, 5);
    EXPECT_EQ(message.pending.load(), 1);
    EXPECT_EQ(poll.pollKind(), PollKind::None);
    EXPECT_EQ(poll.flameState(), FlameState::Off);
    // Nothing may overwrite that first request before it ends.
    message.pending.store(0);
    // Clearing pending with no outcome stored looks like a request the worker took and has not
    // ended, so step neither sends over it nor redraws.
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
    // After the first good status the identity read follows: the same header with 0xEE in the
    // third byte and a 256-byte reply.
    EXPECT_EQ(poll.pollKind(), PollKind::Identity);
    EXPECT_EQ(request(), (Bytes{5, 0x41, 0xEE, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(message.replyLength, 256);

    finish(COMM_DONE, identityBytes(5, 712345, 6, 0));
    step();
    EXPECT_TRUE(evaluation.identityRead);
    EXPECT_EQ(poll.serialNumber(), 712345u);
    EXPECT_EQ(poll.serialText(), "712345");
    EXPECT_EQ(poll.model(), 4);
    // The model and title come from the identity reply; the spectrum title joins the icon name,
    // the identity title and firmware major.minor.
    EXPECT_EQ(poll.identity()->iconTitle(), "Talvo3+ - 712345");
    EXPECT_EQ(spectrumWindowTitle(poll.name(), poll.identity()),
              "Flame Frequency - Boiler 1   S/N: Talvo3+ - 712345  FW: 6.0");
    // Polling goes back to the status request; two steps have been counted.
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
    // Flag bit 0 is the flame. Bits in the fault word's low byte give Fault with a red blinking
    // bar, and 0x80 among them makes it CriticalFault while 0x03 leaves Off. The last case shows
    // that a flame-on reading clears the fault again.
    const Case cases[] = {
        {0x01, 0x00, FlameState::On, "Flame On", BarColour::Green, false},
        {0x00, 0x03, FlameState::Off, "Fault", BarColour::Red, true},
        {0x00, 0x80, FlameState::CriticalFault, "Fault", BarColour::Red, true},
        {0x00, 0x00, FlameState::Off, "Flame Off", BarColour::Red, false},
        // Bits above the first byte are no fault of the icon's: the
        // over-temperature warning (bit 19), and one bit in each higher byte.
        {0x00, 0x00080000, FlameState::Off, "Flame Off", BarColour::Red, false},
        {0x00, 0x00000100, FlameState::Off, "Flame Off", BarColour::Red, false},
        {0x00, 0x80000000, FlameState::Off, "Flame Off", BarColour::Red, false},
        {0x00, 0x00080001, FlameState::Off, "Fault", BarColour::Red, true},
        {0x01, 0x00, FlameState::On, "Flame On", BarColour::Green, false},
    };
    // bringUp answers the first status and the identity read.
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
    // Each of the first four short replies counts an error and shows TOUT, yet the flame state
    // keeps its last good value and a new request is still sent.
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
    // The fifth reaches ICON_MAX_ERRORS: CommError hides the bar, flame text, temperature and file
    // text, and shows the no-communication picture.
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

    // The silent retry lowers the count one below the maximum; a second call with no new outcome
    // in between leaves it there.
    poll.silentRetryTimer();
    EXPECT_EQ(poll.errorCount(), ICON_MAX_ERRORS - 1);
    poll.silentRetryTimer();
    EXPECT_EQ(poll.errorCount(), ICON_MAX_ERRORS - 1);
    // A good reply resets the count and the error text, and restores the flame display.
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
    // Error texts add up per failure: CRC for a CRC error, ERR for a failed read.
    finish(COMM_CRC_ERROR);
    step();
    EXPECT_EQ(poll.errorText(), "CRC");
    finish(COMM_FAILED);
    step();
    EXPECT_EQ(poll.errorText(), "CRCERR");
    EXPECT_EQ(poll.errorCount(), 2);
    // Five more ERRs would make 21 characters; CRCERR plus three of them fills the 15.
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
    // A remembered critical fault survives four CRC errors and gives way only when the fifth
    // reaches the maximum.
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
    // evaluate consumes the outcome: the second call redraws nothing and counts no second error,
    // and the step count is bringUp's two plus this one.
    EXPECT_TRUE(poll.evaluate(message, now).redrawn);
    EXPECT_FALSE(poll.evaluate(message, now).redrawn);
    EXPECT_EQ(poll.errorCount(), 1);
    EXPECT_EQ(poll.pollStepCount(), 3);
}

TEST_F(IconPollTest, WatchdogShowsTheTimeOutStateThenAsksOnce) {
    bringUp();
    // The worker took the request and never ended it.
    message.pending.store(0);
    EXPECT_FALSE(step().sent); // the clock starts
    now += 1000ms;
    // Counting from the step that started the clock, nothing shows after 1250 ms.
    RequestStart start = step();
    EXPECT_FALSE(start.sent);
    EXPECT_FALSE(start.timeOutShown);
    EXPECT_EQ(poll.view().flameStateText(), "Flame On");
    now += 500ms;
    // By 2000 ms the time-out state shows: TOUT, with a trailing space in the state text, on a
    // grey bar.
    start = step();
    EXPECT_TRUE(start.timeOutShown);
    EXPECT_EQ(poll.view().flameStateText(), "TOUT ");
    EXPECT_EQ(poll.view().flameText(), "TOUT");
    EXPECT_EQ(poll.view().colour(), BarColour::Grey);
    EXPECT_EQ(asked, 0);
    now += 3500ms;
    // By 5750 ms the operator is asked once, and since exit was not chosen, a fresh request goes
    // out and the watchdog is reset.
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
    // With exit chosen after the one question, nothing is sent and nothing asked again, even a
    // minute later.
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
    // A duplicate flag set by the worker makes step ask for the address-conflict timer.
    EXPECT_TRUE(step().timers.addressConflict);
    const auto notice = poll.addressConflictTimer(message);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->caption, "Network Notification");
    EXPECT_EQ(notice->text,
              "Boiler 1 at scanner address 5 is trying to use another\nflame scanner's address. Each "
              "scanner on\nthe network must have its own address.\nDelete this icon and then add it "
              "with its own address\n");
    // The timer clears the flag, so the notice comes once and later steps stop asking for the
    // timer.
    EXPECT_EQ(message.duplicate.load(), 0);
    EXPECT_FALSE(poll.addressConflictTimer(message).has_value());
    EXPECT_FALSE(step().timers.addressConflict);
}

TEST_F(PictureIconPollTest, PictureAnimatesAndTheTitleCarriesTheErrorText) {
    EXPECT_EQ(poll.view().title(), "Boiler 1");
    EXPECT_EQ(poll.view().picture(), IconPicture::FlameOff);
    poll.view().setPictureFrame(3);
    // A picture frame set to 3 is at 1 after bringUp's two good steps, and the next good reading
    // shows Flame2.
    bringUp();
    EXPECT_EQ(poll.view().pictureFrame(), 1);
    EXPECT_EQ(poll.view().picture(), IconPicture::Flame1);
    finish(COMM_DONE, statusBytes(5, {}));
    step();
    EXPECT_EQ(poll.view().picture(), IconPicture::Flame2);

    finish(COMM_CRC_ERROR);
    step();
    // An error text is appended to the title after three spaces; the next good reading removes it.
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
    // bringUp's two good steps made two samples; the CRC failure adds none.
    EXPECT_EQ(poll.view().strip().count(), 2u);
    finish(COMM_CRC_ERROR);
    step();
    EXPECT_EQ(poll.view().strip().count(), 2u);
    Reading reading;
    // -8700 raw is -20.71 dB, stored cut toward zero as -20.
    reading.flicker = -20 * 420 - 300;
    poll.refreshConnection();
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    ASSERT_EQ(poll.view().strip().count(), 3u);
    EXPECT_EQ(poll.view().strip().samples().back().signalDb, -20);
    EXPECT_EQ(poll.view().strip().samples().back().flags, 0x01);
    // The interval is 500 ms because the failed step in between recorded no sample: two steps of
    // 250 ms.
    EXPECT_EQ(poll.view().strip().samples().back().intervalMs, 500);
    EXPECT_EQ(poll.view().stripCaption().text, " Flame On ");
}
