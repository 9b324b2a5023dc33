/*
 * Checks how settings images go to and from disk in two ways. readSettingsFile and
 * writeSettingsFile handle backups. A backup read accepts only a file that starts with an intact
 * image and otherwise leaves the target untouched. A backup write refuses an image whose CRC fails
 * and leaves an existing file whole. loadSettingsDocument and storeSettingsDocument take whatever
 * the file holds without a CRC check. SettingsFileResult turns each failure into the notice shown
 * to the user.
 */
#include "core/settings/SettingsFile.h"

#include "core/io/AtomicFile.h"

#include "core/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;
using namespace core::settings;

namespace {

// i * 7 + 3 gives 256 different byte values, since 7 is odd. sealCrc then makes the image pass the
// CRC check.
SettingsImage sealedImage() {
    SettingsImage image;
    for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
        image.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    image.sealCrc();
    return image;
}

// Flipping one bit in byte 100 after sealing leaves the stored CRC wrong.
SettingsImage damagedImage() {
    SettingsImage image = sealedImage();
    image.bytes[100] ^= 0x01;
    return image;
}

std::vector<uint8_t> bytesOf(const SettingsImage& image) {
    return {image.bytes.begin(), image.bytes.end()};
}

} // namespace

class SettingsFileTest : public ::testing::Test {
protected:
    // On failure, ASSERT_TRUE returns only from this helper. The failure is still recorded, but
    // the calling test carries on.
    void put(const fs::path& file, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(core::io::writeFileAtomically(file, bytes).ok);
    }
    std::vector<uint8_t> contents(const fs::path& file) {
        std::vector<uint8_t> bytes;
        // The 1 << 20 byte cap is far above the 256-byte files read back here.
        EXPECT_TRUE(core::io::readWholeFile(file, 1 << 20, bytes).ok);
        return bytes;
    }

    // gtest builds a new fixture for each test, so each test gets a fresh TempFolder.
    TempFolder folder;
};

// The written file is exactly the image bytes, and an intact read brings no notice.
TEST_F(SettingsFileTest, ABackupRoundTripsByteForByte) {
    const fs::path file = folder.file("123456.spt");
    const SettingsImage image = sealedImage();
    ASSERT_TRUE(writeSettingsFile(file, image).ok());
    EXPECT_EQ(contents(file), bytesOf(image));

    SettingsImage read;
    const SettingsFileResult result = readSettingsFile(file, read);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.notice(), std::nullopt);
    EXPECT_EQ(read, image);
}

TEST_F(SettingsFileTest, ABackupReadRefusesAnythingThatDoesNotStartWithAnIntactImage) {
    const std::vector<uint8_t> whole = bytesOf(sealedImage());
    std::vector<uint8_t> damagedWithTail = bytesOf(damagedImage());
    damagedWithTail.insert(damagedWithTail.end(), 100, 0x00);
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> contents; // nullopt: no file at all
        SettingsFileFailure failure;
    };
    // A missing file is an Open failure. An empty or short file is a ReadCrc failure, like a bad
    // CRC, and a tail after a damaged image does not rescue it.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, SettingsFileFailure::Open},
        {"empty", std::vector<uint8_t>{}, SettingsFileFailure::ReadCrc},
        {"255 bytes", std::vector<uint8_t>(whole.begin(), whole.end() - 1), SettingsFileFailure::ReadCrc},
        {"wrong CRC", bytesOf(damagedImage()), SettingsFileFailure::ReadCrc},
        {"wrong CRC with a tail", damagedWithTail, SettingsFileFailure::ReadCrc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.file("case.spt");
        fs::remove(file);
        if (c.contents) {
            put(file, *c.contents);
        }
        // Filling with 0xAB lets the test see that a failed read writes nothing into the caller's
        // image.
        SettingsImage image;
        image.bytes.fill(0xAB);
        const SettingsImage before = image;

        const SettingsFileResult result = readSettingsFile(file, image);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.failure, c.failure);
        if (c.failure == SettingsFileFailure::ReadCrc) {
            ASSERT_TRUE(result.notice().has_value());
            EXPECT_EQ(result.notice()->text, "File CRC Error. Could not read file from disk.");
        }
        EXPECT_EQ(image, before);
    }
}

TEST_F(SettingsFileTest, ABackupReadTakesTheImageAtTheStartOfALongerFile) {
    const SettingsImage image = sealedImage();
    struct Case {
        const char* name;
        std::size_t tail;
        uint8_t filler;
    };
    // Up to a size that no whole-file read of a settings file would accept.
    const Case cases[] = {{"one byte", 1, 0x00},
                          {"a second image's worth", 256, 0xFF},
                          {"a megabyte", std::size_t{1} << 20, 0x5A}};
    // Anything after the first 256 bytes is ignored, even a tail as large as 1 MiB, and
    // loadSettingsDocument takes the same first image.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> contents = bytesOf(image);
        contents.insert(contents.end(), c.tail, c.filler);
        const fs::path file = folder.file("trailing.spt");
        put(file, contents);

        SettingsImage read;
        const SettingsFileResult result = readSettingsFile(file, read);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(read, image);
        // The document sees the same image.
        const SettingsDocumentLoad load = loadSettingsDocument(file);
        ASSERT_TRUE(load.document.has_value()) << load.error;
        EXPECT_EQ(load.document->image, image);
    }
}

TEST_F(SettingsFileTest, NoticesNameTheFailure) {
    struct Case {
        SettingsFileFailure failure;
        std::optional<std::string_view> text;
    };
    const Case cases[] = {
        {SettingsFileFailure::None, std::nullopt},
        {SettingsFileFailure::Open, "File Open Error!"},
        {SettingsFileFailure::WriteCrc, "File CRC Error. Could not write file to disk."},
        {SettingsFileFailure::ReadCrc, "File CRC Error. Could not read file from disk."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.failure));
        // With the reason left empty, notice() depends only on the failure. None gives no notice,
        // and each other failure listed gives an error notice titled File Error Notice.
        const std::optional<core::Notice> notice = SettingsFileResult{c.failure, {}}.notice();
        ASSERT_EQ(notice.has_value(), c.text.has_value());
        if (notice) {
            EXPECT_EQ(*notice,
                      (core::Notice{"File Error Notice", std::string(*c.text), core::NoticeIcon::Error}));
        }
    }
}

TEST_F(SettingsFileTest, ASaveOfADamagedImageLeavesTheExistingBackupWhole) {
    const fs::path file = folder.file("123456.spt");
    const SettingsImage good = sealedImage();
    ASSERT_TRUE(writeSettingsFile(file, good).ok());

    // The CRC is checked before the old backup is replaced. The file keeps its bytes and the
    // folder still holds a single entry.
    const SettingsFileResult result = writeSettingsFile(file, damagedImage());
    EXPECT_EQ(result.failure, SettingsFileFailure::WriteCrc);
    EXPECT_EQ(contents(file), bytesOf(good));
    EXPECT_EQ(folder.entries(), 1u);

    // Nor is a file created where there was none.
    EXPECT_EQ(writeSettingsFile(folder.file("new.spt"), damagedImage()).failure,
              SettingsFileFailure::WriteCrc);
    EXPECT_FALSE(fs::exists(folder.file("new.spt")));
}

TEST_F(SettingsFileTest, ASaveThatCannotBeCompletedIsAnOpenFailureAndKeepsTheOldFile) {
    EXPECT_EQ(writeSettingsFile(folder.path() / "no-such-folder" / "a.spt", sealedImage()).failure,
              SettingsFileFailure::Open);

    // A folder in the way: the save gets as far as the final rename and fails
    // there, which must leave what was there untouched.
    const fs::path occupied = folder.file("occupied.spt");
    // A directory at the target path makes the save fail at the final rename. The failure comes
    // back as Open with a reason, the directory stays, and the folder still holds one entry.
    fs::create_directories(occupied / "inside");
    const SettingsFileResult result = writeSettingsFile(occupied, sealedImage());
    EXPECT_EQ(result.failure, SettingsFileFailure::Open);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_EQ(folder.entries(), 1u);
}

TEST_F(SettingsFileTest, ADocumentShowsWhatTheFileHoldsWithoutChecking) {
    const std::vector<uint8_t> damaged = bytesOf(damagedImage());
    std::vector<uint8_t> longer = bytesOf(sealedImage());
    longer.insert(longer.end(), 44, 0x55);
    struct Case {
        const char* name;
        std::vector<uint8_t> contents;
        std::size_t bytesFromFile;
    };
    // A document takes at most the first 256 bytes, leaves the rest zero, and records how many
    // came from the file. complete() is true only when all 256 did, and CRC damage is no reason to
    // refuse the file.
    const std::vector<Case> cases = {
        {"wrong CRC", damaged, 256},
        {"100 bytes", std::vector<uint8_t>(damaged.begin(), damaged.begin() + 100), 100},
        {"empty", {}, 0},
        {"300 bytes", longer, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.file("doc.Spt");
        put(file, c.contents);

        const SettingsDocumentLoad load = loadSettingsDocument(file);
        ASSERT_TRUE(load.document.has_value()) << load.error;
        EXPECT_EQ(load.document->bytesFromFile, c.bytesFromFile);
        EXPECT_EQ(load.document->complete(), c.bytesFromFile == 256);
        for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
            const uint8_t expected = i < c.bytesFromFile ? c.contents[i] : 0;
            ASSERT_EQ(load.document->image.bytes[i], expected) << "byte " << i;
        }
    }
}

// The damaged file that a backup read refuses still opens as a document. Storing it writes the
// bytes back unchanged, wrong CRC included.
TEST_F(SettingsFileTest, AFileRefusedAsBackupStillOpensAsDocumentAndStoresUnchanged) {
    const fs::path file = folder.file("damaged.spt");
    put(file, bytesOf(damagedImage()));

    SettingsImage image;
    EXPECT_EQ(readSettingsFile(file, image).failure, SettingsFileFailure::ReadCrc);

    const SettingsDocumentLoad load = loadSettingsDocument(file);
    ASSERT_TRUE(load.document.has_value());
    EXPECT_EQ(load.document->image, damagedImage());

    const fs::path copy = folder.file("copy.spt");
    ASSERT_TRUE(storeSettingsDocument(copy, load.document->image).ok());
    EXPECT_EQ(contents(copy), bytesOf(damagedImage()));
}

TEST_F(SettingsFileTest, AMissingDocumentSaysWhy) {
    // A missing file gives no document and an error message that contains the file name.
    const SettingsDocumentLoad load = loadSettingsDocument(folder.file("absent.spt"));
    EXPECT_FALSE(load.document.has_value());
    EXPECT_NE(load.error.find("absent.spt"), std::string::npos);
}
