/*
 * Drives NetworkDocument through new, save, Save As, open and close in a temporary folder,
 * checking where its log file appears and what it holds. The log sits beside the network file with
 * the .log extension and starts only once the document has a path. It is rewritten fresh on open
 * and follows the file on Save As. The clock passed in is fixed, so the log's header line can be
 * compared exactly.
 */
#include "TempFolderTest.h"
#include "core/CalendarTime.h"

#include "core/network/NetworkDocument.h"
#include "core/network/NetworkEditing.h"

#include <gtest/gtest.h>

using namespace core::network;
namespace fs = std::filesystem;

namespace {

class NetworkDocumentTest : public TempFolderTest {
protected:
    // 14:00 on this date shows in the log header as "03-05-24  02:00:00 PM".
    std::tm now = calendarTime(2024, 3, 5, 14, 0, 0);
    NetworkDocument document{[this] { return now; }};
};

} // namespace

TEST_F(NetworkDocumentTest, ANewNetworkLogsOnlyOnceItIsSavedAndMovesWithSaveAs) {
    document.createNew();
    document.log().setEnabled(true);
    EXPECT_TRUE(document.valid());
    // Logging is enabled but there is no path yet, so nothing at all is written into the folder.
    EXPECT_EQ(document.startLog().outcome, LogStart::NotEnabled) << "no file yet, so no log";
    EXPECT_EQ(folder.entries(), 0U);

    ASSERT_EQ(addScanner(document.record(), 12, "Burner 1", "", "123456"), AddOutcome::Added);
    const DocumentStore saved = document.store(folder.file("Boiler.grf"));
    ASSERT_TRUE(saved.file.ok);
    EXPECT_EQ(saved.log.outcome, LogStart::Started);
    EXPECT_TRUE(fs::exists(folder.file("Boiler.log")));

    // Saving again keeps the running log; Save As moves it.
    EXPECT_EQ(document.store(folder.file("Boiler.grf")).log.outcome, LogStart::Unchanged);
    // Storing under a new name starts a log there, and later entries go only to the new log.
    EXPECT_EQ(document.store(folder.file("Boiler2.grf")).log.outcome, LogStart::Started);
    document.log().statusEntry(12, "Burner 1", 2, "Flame Off", "Lockout");
    EXPECT_EQ(readText(folder.file("Boiler.log")).find("Lockout"), std::string::npos);
    EXPECT_NE(readText(folder.file("Boiler2.log")).find("Lockout"), std::string::npos);

    ASSERT_TRUE(document.close(std::nullopt).ok);
    // Closing writes an end line into the log that is running.
    EXPECT_NE(readText(folder.file("Boiler2.log")).find("End of Log File"), std::string::npos);
}

TEST_F(NetworkDocumentTest, OpeningANetworkWithLoggingOnStartsAFreshLog) {
    NetworkRecord record = NetworkRecord::createNew();
    addScanner(record, 3, "Kiln", "", "123456");
    ASSERT_TRUE(storeNetworkFile(folder.file("Boiler.grf"), record).ok);
    // When the network opens, this stale 20-byte log is replaced by the header line alone.
    writeBytes(folder.file("Boiler.log"), std::vector<uint8_t>(20, 'o'));

    document.log().setEnabled(true);
    const DocumentLoad loaded = document.load(folder.file("Boiler.grf"));
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.log.outcome, LogStart::Started);
    EXPECT_TRUE(document.valid());
    EXPECT_EQ(document.record().name(3), "Kiln");
    EXPECT_EQ(readText(folder.file("Boiler.log")), "Scanner Log file created: 03-05-24  02:00:00 PM\n");
    // The application starts the log again after opening: nothing changes.
    EXPECT_EQ(document.startLog().outcome, LogStart::Unchanged);
}

TEST_F(NetworkDocumentTest, AFileThatIsNotANetworkOpensInvalidWithItsLogAndCannotBeSaved) {
    // The file has the full record length but no magic, so the load is NotGraphicsFile rather than
    // Refused, yet the log still starts.
    std::vector<uint8_t> foreign(48672, 0x41);
    writeBytes(folder.file("Notes.grf"), foreign);
    writeBytes(folder.file("Notes.log"), std::vector<uint8_t>(10, 'k'));

    document.log().setEnabled(true);
    const DocumentLoad loaded = document.load(folder.file("Notes.grf"));
    EXPECT_EQ(loaded.status, LoadStatus::NotGraphicsFile);
    EXPECT_EQ(loaded.log.outcome, LogStart::Started);
    EXPECT_FALSE(document.valid());
    EXPECT_EQ(document.record().count(), 0);
    EXPECT_TRUE(document.log().running());
    EXPECT_EQ(readText(folder.file("Notes.log")), "Scanner Log file created: 03-05-24  02:00:00 PM\n");
    // The application starts the log again after opening: nothing changes.
    EXPECT_EQ(document.startLog().outcome, LogStart::Unchanged);

    // Storing the invalid document fails and leaves the foreign bytes untouched.
    EXPECT_FALSE(document.store(folder.file("Notes.grf")).file.ok);
    EXPECT_EQ(readBytes(folder.file("Notes.grf")), foreign);

    // A refused load leaves the document as it was.
    document.createNew();
    // Ten bytes are too short to load, so the new document stays valid and has no path.
    writeBytes(folder.file("Short.grf"), std::vector<uint8_t>(10, 0));
    EXPECT_EQ(document.load(folder.file("Short.grf")).status, LoadStatus::Refused);
    EXPECT_TRUE(document.valid());
    EXPECT_FALSE(document.path().has_value());
}

// saveCheck returns a notice only while a learn record is marked unsaved, and a successful store
// clears the mark.
TEST_F(NetworkDocumentTest, TheSaveCheckWarnsUntilTheLearningIsSaved) {
    document.createNew();
    EXPECT_EQ(document.saveCheck(), std::nullopt);
    document.record().learn(20).setUnsavedLearning(true);
    ASSERT_TRUE(document.saveCheck().has_value());
    EXPECT_EQ(document.saveCheck()->caption, "Talvo Setup Wizard Notice");
    ASSERT_TRUE(document.store(folder.file("Learned.grf")).file.ok);
    EXPECT_EQ(document.saveCheck(), std::nullopt);
}
