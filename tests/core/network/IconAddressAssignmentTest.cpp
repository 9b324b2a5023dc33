// Adding a scanner by its serial number through the icon's poll cycle: the
// broadcast attempts in place of the poll requests, their confirmation, and
// the failed-to-respond notice with its Retry.
#include "IconPollFixture.h"

using namespace iconpolltest;
using core::NoticeIcon;
using core::link::COMM_SHORT_REPLY;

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
