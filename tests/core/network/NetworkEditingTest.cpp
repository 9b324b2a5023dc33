/*
 * Checks the editing helpers over NetworkRecord: adding and deleting scanners, the demonstration
 * scanner, icon and group lists, the model code's signal bottom, and the grid placement for
 * Arrange Icons. Each test builds a record with NetworkRecord::createNew and calls the helpers
 * directly. Refused edits are compared against a copy to show the record did not change.
 */
#include "core/network/NetworkEditing.h"
#include "core/network/ArrangeIcons.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace core::network;
using core::Notice;
using core::NoticeIcon;

// Serials up to 299999, and empty or non-digit ones, give model 0 at -42. Serials from 300001 to
// 399999 give model 1 at -54, and those above 400000 give model 2 at -66. Exactly 300000 and
// 400000 leave the model and bottom already stored at the address.
TEST(NetworkEditing, AddSetsTheScannersFieldsAndItsModelFromTheSerialNumber) {
    struct Case {
        const char* serial;
        int32_t model;
        int32_t bottom;
    };
    // The address starts with model 1 at -60 dB, so "kept" is visible.
    const Case cases[] = {
        {"000000", 0, -42}, {"299999", 0, -42}, {"300000", 1, -60}, {"300001", 1, -54}, {"399999", 1, -54},
        {"400000", 1, -60}, {"400001", 2, -66}, {"999999", 2, -66}, {"", 0, -42},       {"12x", 0, -42},
    };
    for (const Case& c : cases) {
        NetworkRecord record = NetworkRecord::createNew();
        // These values show what add overwrites and what it keeps: kind and colour are reset to
        // bar and 0, while the position is kept.
        record.setModelIndex(8, 1);
        record.setSignalBottom(8, -60);
        record.setIconKind(8, ICON_STRIP);
        record.setIconColour(8, 0x123456);
        record.setIconPosition(8, 40, 50);

        ASSERT_EQ(addScanner(record, 8, "A name longer than fifteen", "Group name too long", c.serial),
                  AddOutcome::Added);
        EXPECT_EQ(record.modelIndex(8), c.model) << c.serial;
        EXPECT_EQ(record.signalBottom(8), c.bottom) << c.serial;
        // signalTop is 12 after every add, whatever the serial.
        EXPECT_EQ(record.signalTop(8), 12);
        EXPECT_EQ(record.count(), 1);
        EXPECT_TRUE(record.inUse(8));
        EXPECT_EQ(record.addressEntry(8), 8);
        EXPECT_EQ(record.iconKind(8), ICON_BAR);
        EXPECT_EQ(record.iconColour(8), 0U);
        // Names and groups are cut to fifteen bytes.
        EXPECT_EQ(record.name(8), "A name longer t");
        EXPECT_EQ(record.group(8), "Group name too ");
        // The icon reports its own place once it exists.
        EXPECT_EQ(record.iconX(8), 40);
    }
}

// "Kesselhaus Nor" is 14 bytes and the ö two more, so a cut at 15 bytes would split it and the
// name keeps 14. The group's eight two-byte letters make 16 bytes, so seven letters, 14 bytes, are
// kept.
TEST(NetworkEditing, AddCutsNamesAtACharacterBoundary) {
    NetworkRecord record = NetworkRecord::createNew();
    // Fourteen letters and a two-byte one: the fifteenth byte would split it.
    ASSERT_EQ(addScanner(record, 4, "Kesselhaus Nor\xC3\xB6",
                         "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", ""),
              AddOutcome::Added);
    EXPECT_EQ(record.name(4), "Kesselhaus Nor");
    EXPECT_EQ(record.group(4), "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4");
    // A Windows name has one byte per character: cut at the fifteenth.
    ASSERT_EQ(addScanner(record, 5, "Kessel \xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4", "", ""),
              AddOutcome::Added);
    // Seven bytes plus nine single 0xE4 bytes make 16, and cutting at fifteen keeps eight of them.
    EXPECT_EQ(record.name(5), "Kessel \xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4");
}

TEST(NetworkEditing, AnAddressInUseIsRefusedBeforeAFullNetwork) {
    NetworkRecord record = NetworkRecord::createNew();
    // Addresses 1 to 32 fill the network.
    for (int a = 1; a <= 32; ++a) {
        ASSERT_EQ(addScanner(record, a, "S", "", "123456"), AddOutcome::Added);
    }
    const NetworkRecord full = record;
    // Address 5 is in use and the network is also full, so this result shows the in-use check
    // comes first.
    EXPECT_EQ(addScanner(record, 5, "Again", "", "123456"), AddOutcome::AddressInUse);
    EXPECT_EQ(addScanner(record, 33, "One more", "", "123456"), AddOutcome::TooManyScanners);
    // These invalid addresses are refused as invalid even though the network is full, so the
    // address check comes before the full check.
    for (const int bad : {0, -1, 128, 1000}) {
        EXPECT_EQ(addScanner(record, bad, "Nowhere", "", "123456"), AddOutcome::InvalidAddress) << bad;
    }
    EXPECT_TRUE(record == full) << "a refused add changes nothing";

    EXPECT_EQ(addNotice(AddOutcome::AddressInUse),
              (Notice{"Add Scanner Notification", " Scanner not added.\nAddress is already in use!",
                      NoticeIcon::Warning}));
    EXPECT_EQ(addNotice(AddOutcome::TooManyScanners),
              (Notice{"Add Scanner Notification", " Scanner not added.\nToo many scanners on network!",
                      NoticeIcon::Warning}));
    // Only the in-use and full outcomes produce a notice.
    EXPECT_EQ(addNotice(AddOutcome::Added), std::nullopt);
    EXPECT_EQ(addNotice(AddOutcome::InvalidAddress), std::nullopt);
}

TEST(NetworkEditing, DeletingKeepsTheLearnedValuesForTheNextScannerThere) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(record, 5, "Old", "West", "412345"), AddOutcome::Added);
    ASSERT_EQ(addScanner(record, 6, "Neighbour", "West", "412345"), AddOutcome::Added);
    record.setIconPosition(5, 210, 90);
    // learn is a handle: its setters write into the record, as the reads after re-adding show.
    const LearnRecord learn = record.learn(5);
    learn.setLearnedFile(2);
    learn.setFlameOnLearned(true);
    learn.setFlameOffLearned(true);
    learn.setFrequency(41);
    learn.setGain(6.5F);
    const NetworkRecord before = record;

    // Deleting clears the in-use flag, the name and the group. It keeps the icon position, model,
    // signal bottom and every learn byte.
    ASSERT_TRUE(deleteScanner(record, 5));
    EXPECT_EQ(record.count(), 1);
    EXPECT_FALSE(record.inUse(5));
    EXPECT_EQ(record.name(5), "");
    EXPECT_EQ(record.group(5), "");
    EXPECT_EQ(record.iconX(5), 210);
    EXPECT_EQ(record.modelIndex(5), 2);
    EXPECT_EQ(record.signalBottom(5), -66);
    EXPECT_TRUE(std::equal(before.learn(5).bytes().begin(), before.learn(5).bytes().end(),
                           std::as_const(record).learn(5).bytes().begin()));

    // Deleting an address that is already free, or one out of range, returns false and leaves the
    // count as it was.
    EXPECT_FALSE(deleteScanner(record, 5)) << "already free";
    EXPECT_FALSE(deleteScanner(record, 200));
    EXPECT_EQ(record.count(), 1);

    // Re-adding with serial 212345 takes model 0 and bottom -42 from the serial. Learned file 2,
    // flame-off learned, frequency 41 and gain 6.5 are still there from the old scanner.
    ASSERT_EQ(addScanner(record, 5, "New", "", "212345"), AddOutcome::Added);
    EXPECT_EQ(record.count(), 2);
    EXPECT_EQ(record.name(5), "New");
    EXPECT_EQ(record.modelIndex(5), 0);
    EXPECT_EQ(record.signalBottom(5), -42);
    EXPECT_EQ(record.learn(5).learnedFile(), 2);
    EXPECT_TRUE(record.learn(5).flameOffLearned());
    EXPECT_EQ(record.learn(5).frequency(), 41);
    EXPECT_EQ(record.learn(5).gain(), 6.5F);
}

TEST(NetworkEditing, TheDemonstrationScannerIsAModel2AtAddress1) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addDemoScanner(record), AddOutcome::Added);
    EXPECT_EQ(record.count(), 1);
    EXPECT_TRUE(record.inUse(1));
    EXPECT_EQ(record.name(1), "Demo 1");
    EXPECT_EQ(record.group(1), "");
    EXPECT_EQ(record.modelIndex(1), 2);
    EXPECT_EQ(record.signalBottom(1), -66);
    EXPECT_EQ(DemoScanner::serialBytes, (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_TRUE(DemoScanner::arrange);
    EXPECT_FALSE(DemoScanner::factory);
}

TEST(NetworkEditing, IconsListsAndGroupsComeFromTheRecord) {
    NetworkRecord record = NetworkRecord::createNew();
    // The scanners are added out of address order, and kind 77 is not a known kind.
    addScanner(record, 90, "Last", "B", "123456");
    addScanner(record, 2, "First", "A", "123456");
    addScanner(record, 40, "Middle", "", "123456");
    addScanner(record, 41, "Other", "A", "123456");
    record.setIconKind(40, 77);
    record.setIconKind(41, ICON_STRIP);
    // A deleted scanner's group no longer counts.
    addScanner(record, 60, "Gone", "C", "123456");
    deleteScanner(record, 60);

    // iconAddresses lists the in-use addresses in ascending order and skips the deleted 60.
    EXPECT_EQ(iconAddresses(record), (std::vector<int>{2, 40, 41, 90}));
    // An unknown kind is repaired to a picture and written back, while strip and bar are kept as
    // they are.
    EXPECT_EQ(repairIconKind(record, 40), ICON_PICTURE);
    EXPECT_EQ(record.iconKind(40), ICON_PICTURE);
    EXPECT_EQ(repairIconKind(record, 41), ICON_STRIP);
    EXPECT_EQ(repairIconKind(record, 2), ICON_BAR);

    // Groups come sorted and without duplicates, with no entry for the empty group or for the
    // deleted scanner's "C".
    EXPECT_EQ(distinctGroups(record), (std::vector<std::string>{"A", "B"}));
    const std::vector<std::string> chosen{"A"};
    EXPECT_EQ(addressesInGroups(record, chosen), (std::vector<int>{2, 41}));

    const auto lines = scannerListLines(record);
    ASSERT_EQ(lines.size(), 4U);
    // Each line is the name padded to 50 characters followed by a five-character address field:
    // "First" plus 45 spaces, then " 2   ", 55 characters in all.
    EXPECT_EQ(lines[0], (ScannerListLine{2, "First" + std::string(45, ' ') + " 2   "}));
    EXPECT_EQ(lines[3].address, 90);
    EXPECT_EQ(lines[3].text.size(), 55U);
}

TEST(NetworkEditing, TheModelCodeGivesTheSignalBottom) {
    // The step from -54 to -66 lies between codes 0x1F and 0x20, and the higher codes tested give
    // no bottom.
    EXPECT_EQ(signalBottomFromModelCode(0x05), -42);
    EXPECT_EQ(signalBottomFromModelCode(0x1F), -54);
    EXPECT_EQ(signalBottomFromModelCode(0x20), -66);
    EXPECT_EQ(signalBottomFromModelCode(0x30), std::nullopt);
    EXPECT_EQ(signalBottomFromModelCode(0xF0), std::nullopt);
}

TEST(ArrangeIcons, PlacesTheIconsInAGridWithEqualGaps) {
    // Four 100-wide columns fit in 450, and the 50 left over splits into five gaps of 10: x = 10,
    // 120, 230, 340. Two 50-high rows leave 200 for three gaps, 66 each after truncation: y = 66
    // and 182.
    const Arrangement five = arrangeIcons(5, 450, 300, 100, 50);
    EXPECT_FALSE(five.tooSmall);
    EXPECT_EQ(five.places, (std::vector<IconPlace>{{10, 66}, {120, 66}, {230, 66}, {340, 66}, {10, 182}}));

    // Exactly enough room: no gaps.
    EXPECT_EQ(arrangeIcons(4, 200, 100, 100, 50).places,
              (std::vector<IconPlace>{{0, 0}, {100, 0}, {0, 50}, {100, 50}}));

    struct Case {
        int icons, width, height, iconWidth, iconHeight;
        bool tooSmall;
    };
    // No icons, or a zero icon width, give no places and no too-small flag. 5 icons in 399x99 fit
    // three to a row but need two 50-high rows, more than 99. One 100-wide icon does not fit in
    // 99, and negative sizes count as too small.
    const Case nothing[] = {
        {0, 450, 300, 100, 50, false}, {3, 450, 300, 0, 50, false},    {5, 399, 99, 100, 50, true},
        {1, 99, 300, 100, 50, true},   {2, -400, -300, 100, 50, true},
    };
    for (const Case& c : nothing) {
        const Arrangement arrangement = arrangeIcons(c.icons, c.width, c.height, c.iconWidth, c.iconHeight);
        EXPECT_TRUE(arrangement.places.empty()) << c.icons << " in " << c.width << "x" << c.height;
        EXPECT_EQ(arrangement.tooSmall, c.tooSmall) << c.icons << " in " << c.width << "x" << c.height;
    }
    EXPECT_EQ(windowTooSmallNotice(),
              (Notice{"Arrange Icons", "Window too small to arrange Icons", NoticeIcon::None}));
}
