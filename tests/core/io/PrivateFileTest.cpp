/*
 * Tests making a file readable by its owner only, reading its permission bits, and the warning
 * text for an exposed file. The fixture sets umask to 022 for each test and restores the previous
 * mask afterwards, so a newly created file would be 0644 unless makeOwnerOnly narrows it.
 */
#include "core/io/PrivateFile.h"

#include "core/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace core::io;

namespace {

// Under the usual umask a new file is readable by everyone.
class PrivateFileTest : public ::testing::Test {
protected:
    // umask returns the mask it replaced, which TearDown puts back.
    void SetUp() override { oldMask = ::umask(022); }
    void TearDown() override { ::umask(oldMask); }

    TempFolder folder;
    mode_t oldMask = 022;
};

TEST_F(PrivateFileTest, ANewFileIsMadeOwnerOnly) {
    const fs::path file = folder.file("SptComm.conf");
    // A missing file is created empty, with mode 0600 in spite of the 022 umask.
    ASSERT_TRUE(makeOwnerOnly(file).ok);
    EXPECT_EQ(filePermissions(file), 0600U);
    EXPECT_EQ(fs::file_size(file), 0U);
}

TEST_F(PrivateFileTest, AnExistingFileLosesTheGroupsAndOthersPermissionsAndKeepsItsContent) {
    struct Case {
        unsigned before;
        unsigned after;
    };
    // Only the group and other bits are cleared and the owner's bits are kept as they are: 0777
    // becomes 0700, and 0400 stays 0400 rather than being raised to 0600.
    const Case cases[] = {{0644, 0600}, {0660, 0600}, {0777, 0700}, {0600, 0600}, {0400, 0400}};
    const fs::path file = folder.file("SptComm.conf");
    ASSERT_TRUE(writeFileAtomically(file, std::vector<uint8_t>{'k', 'e', 'y'}).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        // othersMayRead is true exactly when a group or other read bit (044) is set: true for 0644
        // and 0660, false for 0600.
        EXPECT_EQ(othersMayRead(c.before), (c.before & 044U) != 0);
        ASSERT_TRUE(makeOwnerOnly(file).ok);
        EXPECT_EQ(filePermissions(file), c.after);
        EXPECT_FALSE(othersMayRead(*filePermissions(file)));
        EXPECT_EQ(fs::file_size(file), 3U);
    }
}

TEST_F(PrivateFileTest, FailuresAndTheFixAreNamed) {
    const auto missingFolder = makeOwnerOnly(folder.path() / "gone" / "SptComm.conf");
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_NE(missingFolder.error.find("gone"), std::string::npos) << missingFolder.error;
    // For a path that does not exist, filePermissions gives an empty optional rather than a mode.
    EXPECT_FALSE(filePermissions(folder.path() / "gone").has_value());

    EXPECT_EQ(exposedFileText("/home/op/secret", 0644),
              "/home/op/secret can be read by others (permissions 0644); keep it private: chmod 600 "
              "/home/op/secret");
    // A path with a single quote is quoted for the shell: it is wrapped in single quotes and each
    // ' becomes '\'', while the plain path above is left unquoted.
    EXPECT_EQ(exposedFileText("/home/op/it's key", 0640),
              "/home/op/it's key can be read by others (permissions 0640); keep it private: chmod 600 "
              "'/home/op/it'\\''s key'");
}

} // namespace
