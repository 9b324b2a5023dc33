/*
 * Tests how firstOutList and lastFirstOutText read the first out records of a settings image: a
 * pointer byte at FIRST_OUT_POINTER_OFFSET and 25 five-byte records from FIRST_OUT_RECORDS_OFFSET.
 * The fixture gives each slot a distinct first byte 0x90 + slot and sets firmware 5.7 in bytes 232
 * and 233. entry and listOf then build the text a list should produce, so each test states only
 * the order of slots it expects.
 */
#include "core/protocol/FirstOutList.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

using namespace core::protocol;

namespace {

// Slot k holds an undefined code 0x90 + k, so that its text names its slot.
class FirstOutStore : public ::testing::Test {
protected:
    FirstOutStore() {
        for (std::size_t slot = 0; slot < 25; ++slot) {
            image[FIRST_OUT_RECORDS_OFFSET + 5 * slot] = static_cast<uint8_t>(0x90 + slot);
        }
        // Bytes 232 and 233 are the firmware digits. LastFirstOutDependsOnFirmware changes 233 to
        // 6 to get 5.6.
        image[232] = 5;
        image[233] = 7;
    }

    static std::string entry(int number, int slot) {
        char text[64];
        std::snprintf(text, sizeof text, "%d. Undefined First Out message code %02X\r\n\r\n", number,
                      0x90 + slot);
        return text;
    }

    static std::string listOf(const std::vector<int>& slots) {
        std::string text;
        int number = 1;
        for (const int slot : slots) {
            // A negative slot adds no text but still takes a number, the way an empty record does.
            text += slot < 0 ? "" : entry(number, slot);
            ++number;
        }
        return text;
    }

    std::array<uint8_t, SETTINGS_IMAGE_SIZE> image{};
};

} // namespace

// With pointer 3 the newest record is slot 2. The list counts down to slot 0, wraps to slot 24 and
// stops at slot 3, giving 25 entries numbered 1 to 25.
TEST_F(FirstOutStore, ListsFromNewestToOldest) {
    image[FIRST_OUT_POINTER_OFFSET] = 3;
    const FirstOutList list = firstOutList(image);
    EXPECT_FALSE(list.notice.has_value());
    EXPECT_EQ(list.pointer, 3);
    std::vector<int> order{2, 1, 0};
    for (int slot = 24; slot >= 3; --slot) {
        order.push_back(slot);
    }
    EXPECT_EQ(list.text, listOf(order));
}

// An empty record adds no text but still uses up its number.
TEST_F(FirstOutStore, EmptyRecordKeepsItsNumber) {
    // Pointer 25 orders the slots 24 down to 0. Only slots 0 and 22 keep a code, so slot 22 comes
    // third (24, 23, 22) and slot 0 comes twenty-fifth.
    image[FIRST_OUT_POINTER_OFFSET] = 25;
    for (std::size_t slot = 1; slot < 25; ++slot) {
        if (slot != 22) {
            std::fill_n(image.begin() + FIRST_OUT_RECORDS_OFFSET + 5 * slot, 5, 0);
        }
    }
    EXPECT_EQ(firstOutList(image).text, entry(3, 22) + entry(25, 0));
}

// The fixture never sets the pointer, so it reads zero here.
TEST_F(FirstOutStore, PointerZeroListsNothing) {
    const FirstOutList list = firstOutList(image);
    EXPECT_EQ(list.text, "");
    EXPECT_FALSE(list.notice.has_value());
    EXPECT_EQ(lastFirstOutText(image, 3), "");
}

TEST_F(FirstOutStore, PointerAboveTwentyFiveIsReadAsTwentyFive) {
    image[FIRST_OUT_POINTER_OFFSET] = 30;
    const FirstOutList list = firstOutList(image);
    EXPECT_EQ(
        list.notice,
        (core::Notice{"",
                      "First Out Pointer (30) is larger than maximum allowed size (25). Defaulting to max "
                      "allowed size.",
                      core::NoticeIcon::None, core::NoticeButtons::Ok}));
    // The pointer is clamped to 25 and the list is still built, with the notice returned beside
    // it.
    EXPECT_EQ(list.pointer, 25);
    std::vector<int> order;
    for (int slot = 24; slot >= 0; --slot) {
        order.push_back(slot);
    }
    EXPECT_EQ(list.text, listOf(order));
    // With the pointer clamped, the newest record is slot 24, listed as entry 1.
    EXPECT_EQ(lastFirstOutText(image, 0), entry(1, 24));
}

TEST_F(FirstOutStore, LastFirstOutDependsOnFirmware) {
    image[FIRST_OUT_POINTER_OFFSET] = 3;
    // On 5.7 the text comes from the newest record (slot 2, numbered 1), not from the code passed
    // in.
    EXPECT_EQ(lastFirstOutText(image, 7), entry(1, 2));

    image[233] = 6; // 5.6 keeps no records: the reason code tells
    EXPECT_EQ(lastFirstOutText(image, 7), "MFFRT - Flame Signal Below Threshold");

    const std::array<uint8_t, SETTINGS_IMAGE_SIZE> neverRead{};
    // An image never read has firmware 0.0 and no records, so only the passed code is reported.
    EXPECT_EQ(lastFirstOutText(neverRead, 9), "Unknown First Out Code 9");
}
