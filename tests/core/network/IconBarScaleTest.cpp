// The bar icon's scale: the network file's lower end (or the operator's)
// until a spectrum window brings the scanner's own from status byte 11.
#include "IconPollFixture.h"

using namespace iconpolltest;

namespace {

// Ten dB on each scale: 96 of 100 on -42 dB, 97 on -54 dB.
constexpr int TEN_DB_ON_42 = 96;
constexpr int TEN_DB_ON_54 = 97;

} // namespace

TEST_F(IconPollTest, TheBarKeepsItsOwnScaleUntilASpectrumWindowBringsTheScanners) {
    Reading reading;
    reading.hardware = 0x15;
    bringUp(reading);
    // The scanner says -54 dB, but no spectrum window has been shown.
    EXPECT_EQ(poll.view().lowerEndDb(), -42);
    EXPECT_EQ(poll.view().bar().length, TEN_DB_ON_42);

    // The operator's choice stays through later readings too.
    poll.setSignalBottom(-60);
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().lowerEndDb(), -60);

    // A spectrum window is created or updated: the scanner's scale, from the
    // next reading on.
    EXPECT_EQ(poll.adoptScannerScale(), -54);
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().lowerEndDb(), -54);
    EXPECT_EQ(poll.view().bar().length, TEN_DB_ON_54);
}

TEST_F(IconPollTest, WithASpectrumWindowTheBarFollowsTheHardwareFrom0x05To0x15) {
    Reading reading;
    reading.hardware = 0x05;
    bringUp(reading);
    poll.setSignalBottom(-66);
    EXPECT_EQ(poll.adoptScannerScale(), -42);
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().bar().length, TEN_DB_ON_42);

    reading.hardware = 0x15;
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().lowerEndDb(), -42) << "changed before the window was updated";
    EXPECT_EQ(poll.adoptScannerScale(), -54);
    EXPECT_EQ(poll.view().lowerEndDb(), -54);
    finish(COMM_DONE, statusBytes(5, reading));
    step();
    EXPECT_EQ(poll.view().bar().length, TEN_DB_ON_54);
}
