// Where a replacement keeps the old scanner's settings: files on a real disk
// in a folder of the test's own, the time read in a fixed zone.
#include "TempFolderTest.h"

#include "core/network/ReplaceKeptSettings.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace core::network;
using std::chrono::system_clock;

// 2026-12-13 15:42:10 UTC.
const system_clock::time_point SAVED_AT = system_clock::from_time_t(1797176530);

// Sets an environment variable for one test and puts the old value back.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
        // getenv's pointer can be invalidated by a later setenv, so the old value is copied into
        // an owned string.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    // A variable that was absent before is unset again rather than set to empty.
    ~Environment() { set(old_ ? old_->c_str() : nullptr); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    // A null value unsets the variable. tzset makes the C library reread TZ, so later time
    // conversions use the new zone at once.
    void set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
        ::tzset();
    }
    // Only the pointer is kept, so the name must outlive the object, as the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

class ReplaceKeptSettingsTest : public TempFolderTest {
protected:
    // Every test runs with TZ set to UTC, so the names built from the save time do not depend on
    // the machine's zone.
    Environment zone{"TZ", "UTC"};
    std::vector<uint8_t> image = std::vector<uint8_t>(256, 0x5A);
};

TEST_F(ReplaceKeptSettingsTest, NamesTheOldSerialAndTheTimeOfTheSave) {
    // The serial is zero-padded to six digits, followed by the save's date and time in the current
    // zone and .spt. A third argument appends "-N".
    EXPECT_EQ(keptSettingsName(512345, SAVED_AT), "512345-20261213-154210.spt");
    EXPECT_EQ(keptSettingsName(12345, SAVED_AT, 3), "012345-20261213-154210-3.spt");
}

TEST_F(ReplaceKeptSettingsTest, MovesTheFileIntoAFolderItMakes) {
    const std::filesystem::path saved = folder.path() / "SptCommReplaceScannerTemp-abc123.spt";
    writeBytes(saved, image);
    const std::filesystem::path target = folder.path() / "data/Talvo/SptComm/Replaced";
    // keepSettingsFile creates the whole folder chain, moves the file in and returns the new path;
    // the source is gone afterwards.
    const auto kept = keepSettingsFile(saved, target, 512345, SAVED_AT);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, target / "512345-20261213-154210.spt");
    EXPECT_EQ(readBytes(*kept), image);
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST_F(ReplaceKeptSettingsTest, NeverWritesOverAFileKeptBefore) {
    const std::filesystem::path target = folder.path() / "kept";
    std::vector<std::filesystem::path> kept;
    for (uint8_t run = 1; run <= 3; ++run) {
        const std::filesystem::path saved = folder.path() / "saved.spt";
        writeBytes(saved, std::vector<uint8_t>(256, run));
        // Each run saves new content under the same serial and time, so names already taken get -2
        // and -3.
        const auto path = keepSettingsFile(saved, target, 512345, SAVED_AT);
        ASSERT_TRUE(path.has_value());
        kept.push_back(*path);
    }
    EXPECT_EQ(kept[1].filename(), "512345-20261213-154210-2.spt");
    EXPECT_EQ(kept[2].filename(), "512345-20261213-154210-3.spt");
    for (uint8_t run = 1; run <= 3; ++run) {
        // Each kept file still holds its own run's bytes, so no earlier file was overwritten.
        EXPECT_EQ(readBytes(kept[run - 1U]), std::vector<uint8_t>(256, run));
    }
}

TEST_F(ReplaceKeptSettingsTest, AFolderThatCannotBeMadeLeavesTheFileWhereItIs) {
    const std::filesystem::path saved = folder.path() / "saved.spt";
    writeBytes(saved, image);
    // "blocked" is a regular file, so no folder can be created beneath it. keepSettingsFile then
    // returns nullopt and leaves the source in place.
    writeBytes(folder.path() / "blocked", {1});
    EXPECT_EQ(keepSettingsFile(saved, folder.path() / "blocked/Replaced", 512345, SAVED_AT), std::nullopt);
    EXPECT_EQ(readBytes(saved), image);
}

TEST_F(ReplaceKeptSettingsTest, TheFolderFollowsTheUsersDataHome) {
    const Environment home("HOME", "/home/operator");
    {
        const Environment data("XDG_DATA_HOME", "/srv/data");
        // An absolute XDG_DATA_HOME is used as the data root.
        EXPECT_EQ(replacedSettingsFolder(), "/srv/data/Talvo/SptComm/Replaced");
    }
    // An unset, empty or relative XDG_DATA_HOME is ignored in favour of HOME/.local/share; the
    // null pointer unsets the variable.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        const Environment data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(replacedSettingsFolder(), "/home/operator/.local/share/Talvo/SptComm/Replaced");
    }
}

} // namespace
