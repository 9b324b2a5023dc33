// What a scanner's replies change in its icon besides the flame state: the
// active file's letter and its change for the log, and the temperature's
// blinking by the scanner's model.
#include "IconPollFixture.h"

using namespace iconpolltest;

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
