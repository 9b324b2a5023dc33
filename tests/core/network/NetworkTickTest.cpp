/*
 * Tests NetworkTick, the bookkeeping for one round of polling. begin() opens a tick. polledIcon
 * reports which entries an answering icon needs and stores its flame and reason texts, and
 * silentIcon names an icon that did not answer. end(logRunning) closes the tick and may return an
 * initialisation notice. Until the first tick that ends with a running log, every polled icon is
 * logged; after that only changes are. Also checks the refresh rotation, how stored texts shift
 * when an icon is removed, and ScannerReason's choice between a critical fault and the reason
 * code.
 */
#include "core/network/NetworkTick.h"
#include "core/network/ScannerReason.h"

#include <gtest/gtest.h>

#include <string>

using namespace core::network;
using core::NoticeIcon;

namespace {

// An icon that has answered (poll-step count above its error count).
TickIconState answered(std::string_view flame, std::string_view reason = "", bool fileChanged = false,
                       char previousFile = 'A') {
    // The last two values are poll steps 3 and errors 0. The initialisation test passes equal
    // counts, 2 and 2, for an icon that has not answered yet.
    return {flame, reason, fileChanged, previousFile, 3, 0};
}

// A tick with a running log that has already logged everything once.
NetworkTick runningTick() {
    // One tick ended with a running log switches off log-everything, so later ticks log only
    // changes.
    NetworkTick tick;
    tick.begin();
    tick.end(true);
    return tick;
}

} // namespace

TEST(NetworkTick, LogsEverythingUntilTheFirstTickWithARunningLog) {
    NetworkTick tick;
    for (int round = 0; round < 2; ++round) {
        tick.begin();
        const TickEntries entries = tick.polledIcon(0, answered("Flame On", "", true), false);
        // In log-everything mode each icon gets a status entry, and its file-change flag is
        // cleared without a change entry.
        EXPECT_EQ(entries, (TickEntries{false, true, true})) << "every icon, its file change only cleared";
        EXPECT_FALSE(tick.end(false)) << round;
        EXPECT_TRUE(tick.logEverything()) << "no log running yet";
    }
    tick.begin();
    tick.polledIcon(0, answered("Flame On"), false);
    // The first end with true ends log-everything.
    tick.end(true);
    EXPECT_FALSE(tick.logEverything());

    tick.begin();
    EXPECT_EQ(tick.polledIcon(0, answered("Flame On"), false), TickEntries{}) << "nothing changed";
    // With a known previous file 'A', a raised file-change flag now yields a change entry and a
    // clear.
    EXPECT_EQ(tick.polledIcon(0, answered("Flame On", "", true), false), (TickEntries{true, false, true}));
    // The first reading of the active file is no change of it.
    EXPECT_EQ(tick.polledIcon(1, answered("", "", true, 0), false), (TickEntries{false, false, true}));
    tick.end(true);
}

TEST(NetworkTick, CommunicationErrorsAreLoggedOnlyWhenAskedFor) {
    struct Case {
        const char* from;
        const char* to;
        bool logCommErrors;
        bool logged;
    };
    const Case cases[] = {
        {"CRC", "Flame On", false, true},
        {"Flame On", "CRC", false, false},
        {"CRC", "TOUT", false, false},
        {"Flame On", "TOUT", false, false},
        {"Flame On", "Undefined Comm Error", false, false},
        {"Flame On", "TOUT ", false, true}, // the watchdog's text is not a communication error
        {"Flame On", "CRC", true, true},
        {"CRC", "TOUT", true, true},
        {"CRC", "CRC", true, false},
        {"Flame Off", "Flame On", false, true},
        {"Flame On", "Flame On", false, false},
    };
    for (const Case& c : cases) {
        // A fresh tick per case, so texts stored by one case do not leak into the next.
        NetworkTick tick = runningTick();
        tick.begin();
        tick.polledIcon(2, answered(c.from), c.logCommErrors);
        tick.end(true);
        tick.begin();
        EXPECT_EQ(tick.polledIcon(2, answered(c.to), c.logCommErrors).status, c.logged)
            << c.from << " -> " << c.to << " with Log Comm Errors " << c.logCommErrors;
        // The new text is stored even when it was not logged, so the next comparison starts from
        // it.
        EXPECT_EQ(tick.previousFlameText(2), c.to) << "the texts are kept whether logged or not";
    }
}

TEST(NetworkTick, AReasonChangeAloneIsLoggedAndTextsAreKeptTo127Characters) {
    NetworkTick tick = runningTick();
    tick.begin();
    tick.polledIcon(0, answered("Flame Off", "Signal Below Threshold"), false);
    tick.end(true);
    tick.begin();
    // The flame text is unchanged, but a new reason alone is a change.
    EXPECT_TRUE(tick.polledIcon(0, answered("Flame Off", "Noise Filter Violation"), false).status);

    const std::string longText(200, 'x');
    tick.polledIcon(1, answered(longText, longText), false);
    // Stored texts are cut to 127 characters, so a 200-character text keeps 127.
    EXPECT_EQ(tick.previousFlameText(1), std::string(127, 'x'));
    EXPECT_EQ(tick.previousReasonText(1), std::string(127, 'x'));
    // Differences past the kept length are not changes.
    EXPECT_FALSE(tick.polledIcon(1, answered(longText + "y", longText), false).status);
}

TEST(NetworkTick, RefreshWalksPositionsZeroTo29) {
    NetworkTick tick;
    std::vector<int> refreshed;
    for (int round = 0; round < 62; ++round) {
        tick.begin();
        for (int position = 0; position < 32; ++position) {
            // Exactly one position is due per tick, advancing 0 to 29 and wrapping. So 62 ticks
            // cover 0 to 29 twice and then 0 and 1.
            if (tick.refreshDue(position)) {
                refreshed.push_back(position);
            }
        }
        tick.end(false);
    }
    ASSERT_EQ(refreshed.size(), 62u);
    for (std::size_t i = 0; i < refreshed.size(); ++i) {
        EXPECT_EQ(refreshed[i], static_cast<int>(i % 30)) << "positions 30 and 31 are never refreshed";
    }
}

TEST(NetworkTick, InitialisationWaitsForEveryPolledIconAndNamesTheSilentOnesOnce) {
    NetworkTick tick;
    // Tick 1: Burner 2 has had no good exchange yet (poll steps = errors).
    for (int round = 0; round < 3; ++round) {
        tick.begin();
        tick.silentIcon("Burner 1");
        // Poll steps equal errors, so this icon has had no good exchange and holds back
        // initialisation.
        tick.polledIcon(1, {"TOUT", "", false, 0, 2, 2}, false);
        EXPECT_FALSE(tick.end(false)) << round;
        EXPECT_FALSE(tick.initialised());
    }
    tick.begin();
    tick.silentIcon("Burner 1");
    tick.polledIcon(1, {"Flame On", "", false, 0, 4, 0}, false);
    tick.silentIcon("Burner 3");
    // Every polled icon has now answered, so this end completes initialisation. The notice lists
    // the silent names joined by ", ", Burner 1 appearing once although it was silent in all four
    // ticks.
    const auto notice = tick.end(false);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->caption, "Initialization Results");
    EXPECT_EQ(notice->text,
              "Initialization complete.  The following scanners are not responding: Burner 1, Burner 3");
    EXPECT_EQ(notice->icon, NoticeIcon::Warning);
    EXPECT_TRUE(tick.initialised());

    // Once initialised, silence reaches only the log.
    tick.begin();
    tick.silentIcon("Burner 1");
    EXPECT_FALSE(tick.end(false));
}

TEST(NetworkTick, AllAnsweringOrNoIconsInitialiseWithoutAReport) {
    NetworkTick empty;
    empty.begin();
    // No icons at all still counts as initialised on the first end, without a notice.
    EXPECT_FALSE(empty.end(false));
    EXPECT_TRUE(empty.initialised());

    NetworkTick tick;
    tick.begin();
    tick.polledIcon(0, {"Flame Off", "", false, 0, 1, 0}, false);
    EXPECT_FALSE(tick.end(false));
    EXPECT_TRUE(tick.initialised());
}

TEST(NetworkTick, ADeletedIconsLaterNeighboursKeepTheirOwnTexts) {
    NetworkTick tick = runningTick();
    tick.begin();
    tick.polledIcon(0, answered("Flame On"), false);
    tick.polledIcon(1, answered("Flame Off", "Signal Below Threshold"), false);
    tick.polledIcon(2, answered("CRC"), false);
    tick.end(true);

    // Removing position 0 shifts the stored texts down one place: icon 1's texts now sit at 0 and
    // icon 2's at 1. Re-polling with those texts is then no change.
    tick.iconRemoved(0);
    tick.begin();
    EXPECT_FALSE(tick.polledIcon(0, answered("Flame Off", "Signal Below Threshold"), false).status);
    EXPECT_FALSE(tick.polledIcon(1, answered("CRC"), false).status);
    EXPECT_EQ(tick.previousFlameText(2), "") << "the place at the end is free";
}

TEST(ScannerReason, CriticalFaultOutranksTheReasonCode) {
    core::protocol::StatusRecord status;
    EXPECT_EQ(loggedReasonText(status, "Signal Below Threshold"), "Signal Below Threshold");
    EXPECT_EQ(scannerMessagesMenu(status, "Signal Below Threshold"),
              (ScannerMessagesMenu{222, "First Out - Reason for Flame Off:", "Signal Below Threshold"}));

    // Reason byte 1 alone selects menu 223 with the Scanner Fault caption; reason 0 gave 222.
    status.bytes[core::protocol::STATUS_REASON] = 1;
    EXPECT_EQ(loggedReasonText(status, "Critical Scanner Fault"), "Critical Scanner Fault");
    EXPECT_EQ(scannerMessagesMenu(status, "Critical Scanner Fault"),
              (ScannerMessagesMenu{223, "Scanner Fault:", "Critical Scanner Fault"}));

    status.bytes[core::protocol::STATUS_REASON] = 7;
    // Bit 0x80 of the fault word turns the logged reason into the critical-fault text, whatever
    // reason text is passed.
    status.bytes[core::protocol::STATUS_FAULT_WORD] = 0x80;
    EXPECT_EQ(loggedReasonText(status, "Signal Below Threshold"), "Critical Scanner Fault");
    status.bytes[core::protocol::STATUS_FAULT_WORD + 2] = 0x40; // remote file select, byte 14 bit 6
    EXPECT_EQ(loggedReasonText(status, "Signal Below Threshold"),
              "Critical Scanner Fault:  Remote File Select Error");
    // The menu line joins the two parts with one space after the colon where the logged text uses
    // two.
    EXPECT_EQ(scannerMessagesMenu(status, "Signal Below Threshold").line,
              "Critical Scanner Fault: Remote File Select Error");

    // The remote-file-select bit alone is no critical fault.
    status.bytes[core::protocol::STATUS_FAULT_WORD] = 0;
    EXPECT_EQ(loggedReasonText(status, "Signal Below Threshold"), "Signal Below Threshold");
    // With the fault bit cleared, the menu falls back to 222 even though the reason byte is still
    // 7.
    EXPECT_EQ(scannerMessagesMenu(status, "Signal Below Threshold").menuId, 222);
}
