/*
 * Tests the helpers behind adding a scanner: whole-number parsing and its range message, the
 * search for a found scanner the network does not yet show, and the fixed names and notices. The
 * finder takes a table of serials indexed by address, where an all-zero table yields NoScanners,
 * and a list of serial texts already shown.
 */
#include "core/network/AddScannerFields.h"

#include <gtest/gtest.h>

#include <array>

using namespace core::network;
using core::Notice;
using core::NoticeIcon;

TEST(AddScannerFields, WholeNumbersReadAsTheDialogReadsThem) {
    EXPECT_EQ(parseWholeNumber("5"), 5);
    EXPECT_EQ(parseWholeNumber("  127 "), 127);
    EXPECT_EQ(parseWholeNumber("+12"), 12);
    EXPECT_EQ(parseWholeNumber("-3"), -3);
    EXPECT_EQ(parseWholeNumber("0"), 0);
    // The full signed 32-bit range is accepted; -2147483647 - 1 writes the minimum without
    // overflowing the literal.
    EXPECT_EQ(parseWholeNumber("2147483647"), 2147483647);
    EXPECT_EQ(parseWholeNumber("-2147483648"), -2147483647 - 1);
    // Each of these gives nullopt: blank or sign-only text, inner spaces, trailing letters, hex, a
    // decimal, and values one past the range or far beyond it.
    for (const char* wrong :
         {"", "  ", "-", "+", "1 2", "12a", "0x10", "1.5", "2147483648", "99999999999999999999"}) {
        EXPECT_EQ(parseWholeNumber(wrong), std::nullopt) << '"' << wrong << '"';
    }
    EXPECT_EQ(enterIntegerBetween(1, 127), "Enter an integer between 1 and 127.");
}

class FindAvailableScanner : public ::testing::Test {
protected:
    // The serial found at each address; value-initialised to zero so each test starts with nothing
    // found.
    std::array<uint32_t, ADDRESS_SLOTS> serials{};
};

TEST_F(FindAvailableScanner, TheFirstNewScannerGetsTheFirstFreeAddress) {
    serials[1] = 123456;
    serials[2] = 400001;
    serials[5] = 712345;
    // The last field is the first address from 2 upward with no serial: 1 and 2 are filled, so 3
    // is offered.
    EXPECT_EQ(findAvailableScanner(serials, {}), (AvailableScanner{AvailableOutcome::Found, 1, 123456, 3}));
    // Scanners the network shows already are passed over.
    EXPECT_EQ(findAvailableScanner(serials, {"0", "123456", "400001"}),
              (AvailableScanner{AvailableOutcome::Found, 5, 712345, 3}));
}

TEST_F(FindAvailableScanner, NothingFoundOrEverythingShown) {
    EXPECT_EQ(findAvailableScanner(serials, {}).outcome, AvailableOutcome::NoScanners);

    serials[3] = 123456;
    serials[9] = 234567;
    EXPECT_EQ(findAvailableScanner(serials, {"123456", "234567"}).outcome, AvailableOutcome::NoMoreScanners);

    // A search that found a scanner at every address from 2 on leaves no
    // address to give.
    for (uint32_t a = 2; a < ADDRESS_SLOTS; ++a) {
        serials[a] = 100000 + a;
    }
    // Filling slots 2 through ADDRESS_SLOTS - 1 leaves serials but no free address, and that
    // reports NoScanners rather than Found.
    EXPECT_EQ(findAvailableScanner(serials, {}).outcome, AvailableOutcome::NoScanners);
}

TEST_F(FindAvailableScanner, TheWalkWrapsToScannersFoundBeforeIt) {
    // Scanners above the shown ones are found from every start address.
    serials[127] = 765432;
    // Only slot 127 holds a serial, so it is found, and 2, the lowest empty address from 2, is
    // offered.
    EXPECT_EQ(findAvailableScanner(serials, {}), (AvailableScanner{AvailableOutcome::Found, 127, 765432, 2}));
    serials[4] = 111111;
    EXPECT_EQ(findAvailableScanner(serials, {"111111"}),
              (AvailableScanner{AvailableOutcome::Found, 127, 765432, 2}));
}

TEST(AddScannerFields, NamesAndNotices) {
    // An empty name falls back to Scanner followed by the address.
    EXPECT_EQ(availableScannerName("", 7), "Scanner7");
    EXPECT_EQ(availableScannerName("Boiler 2", 7), "Boiler 2");
    EXPECT_EQ(noScannersNotice(), (Notice{"No Scanners on Network", "No scanners detected"}));
    EXPECT_EQ(noMoreScannersNotice().caption, "No More New Scanners Found on Network");
    EXPECT_EQ(
        reservedAddressNotice().text,
        "The CommAddress you entered is a reserved address.\nEnter the factory configuration\npassword to "
        "proceed.");
    EXPECT_EQ(serialDigitsNotice(),
              (Notice{"Add Scanner Notification", "Please enter all 6 serial numbers", NoticeIcon::Warning}));
}
