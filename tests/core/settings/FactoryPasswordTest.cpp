// Factory access: the day password's derivation, the seven days around today
// it is good for, and when the fixed factory password counts.
#include "core/settings/FactoryPassword.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono;
using core::settings::acceptsFactoryEntry;
using core::settings::dayPassword;
using core::settings::isoDate;

const std::string SECRET = "service-desk-key";
const std::string FIXED = "K&rop5831";
constexpr uint32_t SERIAL = 0x512345;
constexpr year_month_day TODAY{year{2026}, month{3}, day{14}};

year_month_day shifted(int days) {
    return year_month_day{sys_days{TODAY} + std::chrono::days{days}};
}

bool accepts(const std::string& entry, bool startupComplete = true, const std::string& secret = SECRET) {
    return acceptsFactoryEntry(entry, FIXED, startupComplete, secret, SERIAL, TODAY);
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

TEST(FactoryPassword, DerivesTheDayPasswordFromSerialAndDate) {
    // HMAC-SHA256("service-desk-key", "512345:2026-03-14"), worked out apart
    // from this program, so that support's tool and ours cannot drift.
    EXPECT_EQ(dayPassword(SECRET, SERIAL, TODAY), "fd46de83");
    EXPECT_EQ(isoDate(year_month_day{year{987}, month{1}, day{2}}), "0987-01-02");
    EXPECT_NE(dayPassword(SECRET, 0x512346, TODAY), dayPassword(SECRET, SERIAL, TODAY));
    EXPECT_NE(dayPassword("other", SERIAL, TODAY), dayPassword(SECRET, SERIAL, TODAY));
    EXPECT_TRUE(dayPassword("", SERIAL, TODAY).empty());
}

// A leading zero of the serial belongs to the message: 012345, not 12345.
TEST(FactoryPassword, WritesTheSerialAsSixDigits) {
    EXPECT_NE(dayPassword(SECRET, 0x012345, TODAY), dayPassword(SECRET, 0x123450, TODAY));
    EXPECT_EQ(dayPassword(SECRET, 0x012345, TODAY).size(), 8u);
}

struct DayCase {
    const char* name;
    int offset;
    bool accepted;
};

class FactoryPasswordDays : public ::testing::TestWithParam<DayCase> {};

TEST_P(FactoryPasswordDays, AcceptsOnlyThreeDaysEitherSide) {
    const std::string password = dayPassword(SECRET, SERIAL, shifted(GetParam().offset));
    EXPECT_EQ(accepts(password), GetParam().accepted) << isoDate(shifted(GetParam().offset));
    EXPECT_EQ(accepts(upper(password)), GetParam().accepted) << "in capitals";
    // The day passwords need no finished start-up.
    EXPECT_EQ(accepts(password, false), GetParam().accepted) << "during start-up";
}

INSTANTIATE_TEST_SUITE_P(AroundToday, FactoryPasswordDays,
                         ::testing::Values(DayCase{"FourDaysBefore", -4, false},
                                           DayCase{"ThreeDaysBefore", -3, true},
                                           DayCase{"TwoDaysBefore", -2, true}, DayCase{"DayBefore", -1, true},
                                           DayCase{"Today", 0, true}, DayCase{"DayAfter", 1, true},
                                           DayCase{"TwoDaysAfter", 2, true},
                                           DayCase{"ThreeDaysAfter", 3, true},
                                           DayCase{"FourDaysAfter", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window crosses the ends of months and years as the calendar does.
TEST(FactoryPassword, CountsDaysAcrossTheYearEnd) {
    const year_month_day newYear{year{2027}, month{1}, day{2}};
    const std::string lastDecember =
        dayPassword(SECRET, SERIAL, year_month_day{year{2026}, month{12}, day{30}});
    EXPECT_TRUE(acceptsFactoryEntry(lastDecember, FIXED, true, SECRET, SERIAL, newYear));
    const std::string tooEarly = dayPassword(SECRET, SERIAL, year_month_day{year{2026}, month{12}, day{29}});
    EXPECT_FALSE(acceptsFactoryEntry(tooEarly, FIXED, true, SECRET, SERIAL, newYear));
}

TEST(FactoryPassword, RefusesAnotherScannersPassword) {
    EXPECT_FALSE(accepts(dayPassword(SECRET, 0x512346, TODAY)));
    EXPECT_FALSE(accepts(dayPassword("other", SERIAL, TODAY)));
}

TEST(FactoryPassword, WithoutASecretOnlyTheFixedPasswordOpens) {
    const std::string password = dayPassword(SECRET, SERIAL, TODAY);
    EXPECT_FALSE(accepts(password, true, ""));
    EXPECT_TRUE(accepts(FIXED, true, ""));
}

TEST(FactoryPassword, FixedPasswordOpensOnlyOnceStartUpIsComplete) {
    EXPECT_TRUE(accepts(FIXED, true));
    EXPECT_FALSE(accepts(FIXED, false));
    // It is compared exactly, as at every other password prompt.
    EXPECT_FALSE(accepts(upper(FIXED), true));
    EXPECT_FALSE(accepts(FIXED + " ", true));
    // A blanked fixed password never makes an empty entry good.
    EXPECT_FALSE(acceptsFactoryEntry("", "", true, SECRET, SERIAL, TODAY));
}

TEST(FactoryPassword, RefusesEntriesLongerThanTheField) {
    const std::string sixteen = "Site-Code-16char";
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_TRUE(acceptsFactoryEntry(sixteen, sixteen, true, SECRET, SERIAL, TODAY));
    EXPECT_FALSE(acceptsFactoryEntry(sixteen + "x", sixteen + "x", true, SECRET, SERIAL, TODAY));
    // Characters count, not bytes: sixteen umlauts fit the field.
    std::string umlauts;
    for (int i = 0; i < 16; ++i) {
        umlauts += "\xC3\xA4";
    }
    EXPECT_TRUE(acceptsFactoryEntry(umlauts, umlauts, true, SECRET, SERIAL, TODAY));
    // A day password with anything after it is not that password.
    EXPECT_FALSE(accepts(dayPassword(SECRET, SERIAL, TODAY) + "00000000"));
}

} // namespace
