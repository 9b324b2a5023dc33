// grf add, remove and import on real files: the records are the ones the
// network window's Add Scanner Icon makes, every refusal is the window's and
// leaves the file as it was, and a scanner list's bad line is named.
#include "CmdTestSupport.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"

namespace cmdtest {
namespace {

using namespace core::network;

const std::string IN_USE = " Scanner not added.\nAddress is already in use!\n";
// Expected standard-error text when the network already holds its full number of scanners. It is
// compared byte for byte.
const std::string TOO_MANY = " Scanner not added.\nToo many scanners on network!\n";

class GrfEditCommandsTest : public ::testing::Test {
protected:
    // Every file lives in the fixture's temporary folder, and each test gets its own fixture, so
    // tests never share a .grf or .csv.
    std::string path(const std::string& name) const { return folder.file(name); }

    // Puts the options after the path. For example, add("a.grf", {"--address", "7"}) runs: grf add
    // <folder>/a.grf --address 7.
    Outcome add(const std::string& file, std::vector<std::string> options) {
        std::vector<std::string> arguments{"grf", "add", path(file)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return sptctl(arguments);
    }

    // Overwrites plant.csv each call before importing it, so every case of the bad-line test
    // starts from a fresh list.
    Outcome import(const std::string& file, const std::string& csv) {
        writeText(path("plant.csv"), csv);
        return sptctl({"grf", "import", path(file), path("plant.csv")});
    }

    // Loads through the library, not through sptctl. A failed load is reported with its error text
    // but does not stop the test.
    NetworkRecord load(const std::string& file) {
        const LoadResult loaded = loadNetworkFile(path(file));
        EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
        return loaded.record;
    }

    // ASSERT_TRUE in a void helper returns only from the helper on failure; the calling test
    // carries on.
    void store(const std::string& file, NetworkRecord record) {
        ASSERT_TRUE(storeNetworkFile(path(file), record).ok);
    }

    TempFolder folder;
};

TEST_F(GrfEditCommandsTest, AddAndImportMakeTheRecordsOfAddScannerIcon) {
    // What the network window's Add makes of the same fields, saved the way
    // it saves: the engine call its Add Scanner Icon runs, then the style.
    NetworkRecord window = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(window, 12, "Boiler, North", "Hall 1", "123456"), AddOutcome::Added);
    // The second name holds a two-byte UTF-8 ö and the third scanner has no name, so encoding and
    // empty fields both reach the compared bytes.
    ASSERT_EQ(addScanner(window, 3, "Kesselhaus N\xC3\xB6", "", "354321"), AddOutcome::Added);
    ASSERT_EQ(addScanner(window, 40, "", "Hall 1", "712345"), AddOutcome::Added);
    // Address 12 keeps the default icon kind, and its add options and CSV row give no style, so
    // leaving out the style must produce that same default.
    window.setIconKind(3, ICON_STRIP);
    window.setIconKind(40, ICON_PICTURE);
    store("window.grf", window);

    // The same three scanners in the same order, one grf add each. The first call creates
    // added.grf, which does not exist beforehand.
    const std::vector<std::vector<std::string>> adds{
        {"--address", "12", "--serial", "123456", "--name", "Boiler, North", "--group", "Hall 1"},
        {"--address", "3", "--serial", "354321", "--name", "Kesselhaus N\xC3\xB6", "--style", "strip"},
        {"--address", "40", "--serial", "712345", "--group", "Hall 1", "--style", "picture"}};
    for (const auto& options : adds) {
        const Outcome added = add("added.grf", options);
        ASSERT_EQ(added.exitCode, 0) << added.err;
    }
    // The list covers what the reader tolerates: a UTF-8 byte-order mark, CRLF endings, a blank
    // line, a # comment line, spaces after commas, a quoted name holding a comma, an empty group,
    // a quoted empty name, and a row with no style field.
    const Outcome imported = import("imported.grf", "\xEF\xBB\xBF"
                                                    "Address,Serial,Name,Group,Style\r\n"
                                                    "\r\n"
                                                    "# boilers first\r\n"
                                                    "12, 123456, \"Boiler, North\", Hall 1\r\n"
                                                    "3,354321,Kesselhaus N\xC3\xB6,,strip\r\n"
                                                    "40,712345,\"\",\"Hall 1\",picture\r\n");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Only added rows are counted: the blank and comment lines are skipped, so the three data rows
    // give "3 scanners".
    EXPECT_EQ(imported.out, "3 scanners added to " + path("imported.grf") + "\n");

    // Both sptctl files must equal the window's file exactly, so any difference in padding, order
    // or defaults fails here.
    const std::vector<uint8_t> expected = readBytes(path("window.grf"));
    EXPECT_EQ(readBytes(path("added.grf")), expected);
    EXPECT_EQ(readBytes(path("imported.grf")), expected);
    // The serial number's model: 123456 is a model 1, 354321 a 2, 712345 a 3.
    const NetworkRecord record = load("imported.grf");
    // Reloading checks values the byte comparison cannot name: the count, the signal bottom that
    // follows each serial, and that the quoted comma survived into the name.
    EXPECT_EQ(record.count(), 3);
    EXPECT_EQ(record.signalBottom(12), -42);
    EXPECT_EQ(record.signalBottom(3), -54);
    EXPECT_EQ(record.signalBottom(40), -66);
    EXPECT_EQ(record.name(12), "Boiler, North");
}

TEST_F(GrfEditCommandsTest, RefusalsAreTheWindowsAndLeaveTheFileAsItWas) {
    // Fills every address from 1 to MAX_SCANNERS, frees 7, then adds 100. Since 100 was accepted
    // it lies above the filled range, so the network ends full while address 7 is free.
    NetworkRecord full = NetworkRecord::createNew();
    for (int address = 1; address <= MAX_SCANNERS; ++address) {
        ASSERT_EQ(addScanner(full, address, "S" + std::to_string(address), "", "123456"), AddOutcome::Added);
    }
    ASSERT_TRUE(deleteScanner(full, 7));
    ASSERT_EQ(addScanner(full, 100, "Last", "", "123456"), AddOutcome::Added);
    store("full.grf", full);
    const std::vector<uint8_t> before = readBytes(path("full.grf"));

    // Exit code 1 marks Add's own refusals; exit code 2 marks options rejected before the file is
    // used. For example, serial "12345" has five digits and "Sixteen letters!" is 16 bytes, one
    // over the limit.
    const struct Case {
        const char* what;
        std::vector<std::string> options;
        int exitCode;
        std::string err;
    } cases[] = {
        // An address in use is told before a full network.
        {"in use", {"--address", "5", "--serial", "123456"}, 1, IN_USE},
        {"too many", {"--address", "7", "--serial", "123456"}, 1, TOO_MANY},
        {"bad style",
         {"--address", "7", "--serial", "123456", "--style", "round"},
         2,
         "sptctl grf: style \"round\" is not bar, picture or strip\nTry 'sptctl grf --help'.\n"},
        {"short serial",
         {"--address", "7", "--serial", "12345"},
         2,
         "sptctl grf: serial number \"12345\": Please enter all 6 serial numbers\nTry 'sptctl grf "
         "--help'.\n"},
        {"reserved address",
         {"--address", "-7", "--serial", "123456"},
         2,
         "sptctl grf: address \"-7\": Enter an integer between 1 and 127.\nTry 'sptctl grf --help'.\n"},
        {"long name",
         {"--address", "7", "--serial", "123456", "--name", "Sixteen letters!"},
         2,
         "sptctl grf: name \"Sixteen letters!\" is longer than 15 bytes\nTry 'sptctl grf --help'.\n"},
    };
    // Every case runs against the same full.grf, and its bytes are compared with those read before
    // the loop, so no refusal may write anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome refused = add("full.grf", c.options);
        EXPECT_EQ(refused.exitCode, c.exitCode);
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(readBytes(path("full.grf")), before);
    }
}

// Removal empties the slot's name, group and in-use mark. As the end of the test shows, it leaves
// the learned settings for whichever scanner is added next at that address.
TEST_F(GrfEditCommandsTest, RemoveThenAddKeepsWhatWasLearned) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(record, 5, "Old", "West", "712345"), AddOutcome::Added);
    record.setIconPosition(5, 120, 80);
    // The setters write through this handle into record even though the handle is const. The
    // checks after the re-add show that the values reached the stored file.
    const LearnRecord learn = record.learn(5);
    learn.setLearnedFile(1);
    learn.setFlameOnLearned(true);
    learn.setFrequency(34);
    learn.setThreshold(-6);
    learn.setGain(2.5F);
    store("plant.grf", record);

    const Outcome removed = sptctl({"grf", "remove", path("plant.grf"), "--address", "5"});
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    NetworkRecord after = load("plant.grf");
    EXPECT_EQ(after.count(), 0);
    EXPECT_FALSE(after.inUse(5));
    EXPECT_EQ(after.name(5), "");
    EXPECT_EQ(after.group(5), "");

    // A second removal finds nothing at the address: it exits 1 and names both the address and the
    // file.
    const Outcome again = sptctl({"grf", "remove", path("plant.grf"), "--address", "5"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "No scanner at address 5 in " + path("plant.grf") + "\n");

    // Serial 212345 replaces the removed 712345, and the signal bottom follows the new serial:
    // -42, the same value 123456 gave in the first test.
    const Outcome added = add("plant.grf", {"--address", "5", "--serial", "212345", "--name", "New"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    after = load("plant.grf");
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(after.name(5), "New");
    EXPECT_EQ(after.signalBottom(5), -42);
    // All five learned values equal what was set before removal, so neither remove nor add resets
    // them.
    const ConstLearnRecord kept = after.learn(5);
    EXPECT_EQ(kept.learnedFile(), 1);
    EXPECT_TRUE(kept.flameOnLearned());
    EXPECT_EQ(kept.frequency(), 34);
    EXPECT_EQ(kept.threshold(), -6);
    EXPECT_FLOAT_EQ(kept.gain(), 2.5F);
}

TEST_F(GrfEditCommandsTest, ImportNamesTheBadLineAndWritesNothing) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(record, 9, "Kiln", "", "123456"), AddOutcome::Added);
    store("plant.grf", record);
    const std::vector<uint8_t> before = readBytes(path("plant.grf"));
    // Lines 1 to 6 are good or skipped; line 7 is not.
    const std::string start = "address,serial,name\n\n# hall 1\n1,123456,A\n2,123456,B\n\n";
    // Exit code 2 marks a line the reader rejects. Exit code 1 marks a row Add refuses; for those,
    // the expected text is IN_USE without its final newline, placed after the ':'.
    const struct Case {
        const char* line7;
        int exitCode;
        std::string problem;
    } cases[] = {
        {"3,12345,C", 2, ": serial number \"12345\": Please enter all 6 serial numbers"},
        {"x,123456,C", 2, ": address \"x\": Enter an integer."},
        {"3,123456,C,,round", 2, ": style \"round\" is not bar, picture or strip"},
        {"3,123456,\"C", 2, ": a quoted field has no closing quote"},
        {"3", 2, ": 1 fields; a scanner is address, serial number, name, group, style"},
        {"3,123456,C,D,bar,extra", 2, ": 6 fields; a scanner is address, serial number, name, group, style"},
        // Refused by Add itself: the network already has it, or the list twice.
        {"9,123456,Kiln again", 1, ":" + IN_USE.substr(0, IN_USE.size() - 1)},
        {"2,123456,B again", 1, ":" + IN_USE.substr(0, IN_USE.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line7);
        // Each run rewrites plant.csv and imports into the untouched plant.grf, so no case sees
        // what an earlier one did.
        const Outcome refused = import("plant.grf", start + c.line7 + "\n4,123456,D\n");
        EXPECT_EQ(refused.exitCode, c.exitCode);
        // Standard error is the list's path, ':7', the problem, and one newline. For Add's
        // refusals, the two-line refusal text sits inside that.
        EXPECT_EQ(refused.err, path("plant.csv") + ":7" + c.problem + "\n");
        EXPECT_EQ(readBytes(path("plant.grf")), before);
    }
}

} // namespace
} // namespace cmdtest
