// grf, spt and fsr on real files in a temporary folder: what each shows of a
// good file, and that every file it cannot use gets a clear reason and exit
// code 2.
#include "CmdTestSupport.h"

#include "core/analysis/ReplayFile.h"
#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "core/settings/SettingsFile.h"
#include "sim/FactorySettings.h"

#include <cstring>

namespace cmdtest {
namespace {

using namespace core::network;

class FileCommandsTest : public ::testing::Test {
protected:
    // ASSERT_TRUE inside a void helper only returns from store. A failed write is recorded, but
    // the calling test carries on.
    void store(const std::string& name, NetworkRecord record) {
        ASSERT_TRUE(storeNetworkFile(folder.path() / name, record).ok);
    }

    TempFolder folder;
};

TEST_F(FileCommandsTest, GrfNewSavesAnEmptyNetworkAndKeepsAnExistingOne) {
    const std::string path = folder.file("plant.grf");
    const Outcome made = sptctl({"grf", "new", path});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // A freshly made network file is exactly NetworkRecord::SIZE bytes long.
    EXPECT_EQ(readBytes(path).size(), NetworkRecord::SIZE);

    const Outcome shown = sptctl({"grf", "show", path, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const JsonValue network = shown.json();
    EXPECT_EQ(network["count"].integer(), 0);
    EXPECT_TRUE(network["scanners"].items().empty());
    EXPECT_TRUE(network["repairs"].items().empty());
    // An empty network has no chart, no scanners and nothing repaired.
    EXPECT_FALSE(network["chart"]["present"].boolean());

    // A network with a scanner in it is not replaced by an empty one...
    NetworkRecord record = NetworkRecord::createNew();
    // One scanner at address 7 is enough for grf new to treat the file as a network it must not
    // overwrite.
    ASSERT_EQ(addScanner(record, 7, "Kiln", "", "712345"), AddOutcome::Added);
    store("plant.grf", record);
    // Without --force the existing file is kept and the exit code is 2. The count of 1 read back
    // below shows the file was not touched.
    const Outcome refused = sptctl({"grf", "new", path});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
    EXPECT_EQ(sptctl({"grf", "show", path, "--json"}).json()["count"].integer(), 1);

    // ...unless asked for.
    ASSERT_EQ(sptctl({"grf", "new", path, "--force"}).exitCode, 0);
    // With --force the file is replaced, and the count reads 0 again.
    EXPECT_EQ(sptctl({"grf", "show", path, "--json"}).json()["count"].integer(), 0);
}

TEST_F(FileCommandsTest, GrfShowListsEachScannerWithWhatWasLearned) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(record, 3, "Boiler 3", "North", "712345"), AddOutcome::Added);
    record.setIconKind(3, ICON_STRIP);
    record.setIconPosition(3, 40, 60);
    // The values set through learn show up in the JSON below, so these setters change record
    // itself before store writes it.
    const LearnRecord learn = record.learn(3);
    learn.setLearnedFile(2);
    learn.setFlameOnLearned(true);
    learn.setFlameOffLearned(true);
    learn.setSampleCount(120);
    learn.setFrequency(34);
    learn.setBandwidth(8);
    learn.setThreshold(-6);
    learn.setDiscrimination(18);
    learn.setGain(2.5F);
    learn.setGainChannel(1);
    learn.setLampLike(true);
    // Only mains and solar are set to enabled. Flame and rail keep the new record's value, which
    // the output shows as disabled in both forms.
    learn.setLogicDisabled(LogicCheck::Mains, false);
    learn.setLogicDisabled(LogicCheck::Solar, false);
    // A Windows name: one byte per character, not UTF-8.
    ASSERT_EQ(addScanner(record, 20, "Kessel \xE4", "", "123456"), AddOutcome::Added);
    record.setIconKind(20, ICON_PICTURE);
    record.setIconPosition(20, 200, 10);
    ASSERT_EQ(addScanner(record, 21, "Odd", "", ""), AddOutcome::Added);
    // 999 is not a known icon kind. The raw number is still shown, with kindText "unknown".
    record.setIconKind(21, 999);
    store("plant.grf", record);

    const Outcome run = sptctl({"grf", "show", folder.file("plant.grf"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue network = run.json();
    EXPECT_EQ(network["count"].integer(), 3);
    const auto& scanners = network["scanners"].items();
    ASSERT_EQ(scanners.size(), 3u);

    const JsonValue& boiler = scanners[0];
    EXPECT_EQ(boiler["address"].integer(), 3);
    EXPECT_EQ(boiler["name"].text(), "Boiler 3");
    EXPECT_EQ(boiler["group"].text(), "North");
    EXPECT_EQ(boiler["kind"].integer(), ICON_STRIP);
    EXPECT_EQ(boiler["kindText"].text(), "strip");
    EXPECT_EQ(boiler["x"].integer(), 40);
    EXPECT_EQ(boiler["y"].integer(), 60);
    // modelIndex and signalBottom are never set above, yet each scanner has its own expected
    // values: 2 and -66 here, and 0 and -42 for address 20.
    EXPECT_EQ(boiler["modelIndex"].integer(), 2);
    EXPECT_EQ(boiler["signalBottom"].integer(), -66);
    const JsonValue& learned = boiler["learned"];
    EXPECT_EQ(learned["file"].integer(), 2);
    // Learned file 2 prints as the letter "C", and a scanner with nothing learned shows "none".
    EXPECT_EQ(learned["fileText"].text(), "C");
    EXPECT_TRUE(learned["flameOnLearned"].boolean());
    EXPECT_TRUE(learned["flameOffLearned"].boolean());
    EXPECT_EQ(learned["sampleCount"].integer(), 120);
    EXPECT_EQ(learned["frequencyHz"].integer(), 34);
    EXPECT_EQ(learned["bandwidthHz"].integer(), 8);
    EXPECT_EQ(learned["thresholdDb"].integer(), -6);
    EXPECT_EQ(learned["discriminationDb"].integer(), 18);
    EXPECT_DOUBLE_EQ(learned["gain"].number(), 2.5);
    // Gain channel 1 reads "high"; the new-network default reads "low".
    EXPECT_EQ(learned["gainChannel"].text(), "high");
    EXPECT_TRUE(learned["lampLike"].boolean());
    EXPECT_FALSE(learned["logicDisabled"]["mains"].boolean());
    EXPECT_TRUE(learned["logicDisabled"]["flame"].boolean());
    EXPECT_FALSE(learned["logicDisabled"]["solar"].boolean());
    EXPECT_TRUE(learned["logicDisabled"]["rail"].boolean());

    const JsonValue& kessel = scanners[1];
    EXPECT_EQ(kessel["address"].integer(), 20);
    EXPECT_EQ(kessel["name"].text(), "Kessel \u00e4");
    EXPECT_EQ(kessel["kindText"].text(), "picture");
    EXPECT_EQ(kessel["modelIndex"].integer(), 0);
    EXPECT_EQ(kessel["signalBottom"].integer(), -42);
    // Nothing learned yet: the defaults of a new network.
    EXPECT_EQ(kessel["learned"]["fileText"].text(), "none");
    EXPECT_FALSE(kessel["learned"]["flameOnLearned"].boolean());
    EXPECT_EQ(kessel["learned"]["frequencyHz"].integer(), 28);
    EXPECT_EQ(kessel["learned"]["gainChannel"].text(), "low");

    EXPECT_EQ(scanners[2]["kind"].integer(), 999);
    EXPECT_EQ(scanners[2]["kindText"].text(), "unknown");

    const Outcome text = sptctl({"grf", "show", folder.file("plant.grf")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The text form puts the icon's kind number in parentheses after its name and pads each label
    // to one column.
    EXPECT_NE(text.out.find(
                  "Scanner 3  \"Boiler 3\"  group \"North\"\n  Icon:             strip (154) at 40, 60\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  Logic disabled:   flame, rail\n"), std::string::npos) << text.out;
}

TEST_F(FileCommandsTest, GrfShowReportsTheRepairsOfTheLoader) {
    NetworkRecord record = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(record, 2, "A", "", ""), AddOutcome::Added);
    ASSERT_EQ(addScanner(record, 6, "B", "", ""), AddOutcome::Added);
    // The record claims seven scanners while only two are stored. show still exits 0, uses the
    // real count of 2 and lists the correction under repairs.
    record.setCount(7);
    store("damaged.grf", record);

    const Outcome run = sptctl({"grf", "show", folder.file("damaged.grf"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue network = run.json();
    EXPECT_EQ(network["repairs"].texts(), std::vector<std::string>{"count 7 corrected to 2"});
    EXPECT_EQ(network["count"].integer(), 2);
    EXPECT_EQ(network["scanners"].items().size(), 2u);

    const Outcome text = sptctl({"grf", "show", folder.file("damaged.grf")});
    EXPECT_NE(text.out.find("Repaired: count 7 corrected to 2\n"), std::string::npos) << text.out;
}

TEST_F(FileCommandsTest, GrfShowRefusesWhatIsNoNetwork) {
    NetworkRecord wrongMagic = NetworkRecord::createNew();
    ASSERT_EQ(addScanner(wrongMagic, 2, "A", "", ""), AddOutcome::Added);
    // This is a full-size record whose only fault is its magic value, and it must be refused as no
    // network.
    wrongMagic.setMagic(0x1234);
    writeBytes(folder.path() / "wrong.grf", {wrongMagic.bytes.begin(), wrongMagic.bytes.end()});
    const NetworkRecord good = NetworkRecord::createNew();
    // Only the first 1000 bytes of a good record are written, so the size check supplies the
    // reason.
    writeBytes(folder.path() / "short.grf", {good.bytes.begin(), good.bytes.begin() + 1000});
    writeBytes(folder.path() / "empty.grf", {});

    struct Case {
        const char* name;
        std::string complaint;
    };
    // For a missing file the reason is the system's text for ENOENT, and every case must also name
    // the path.
    for (const Case& c : {Case{"wrong.grf", "Not A Graphics file"},
                          Case{"short.grf", "the file has 1000 bytes; a network file has 48672"},
                          Case{"empty.grf", "the file has 0 bytes; a network file has 48672"},
                          Case{"missing.grf", std::strerror(ENOENT)}}) {
        // The empty entry stands for a run without --json: *json is false for it, so nothing is
        // appended. Both output forms must refuse alike.
        for (const char* json : {"--json", ""}) {
            SCOPED_TRACE(std::string(c.name) + " " + json);
            std::vector<std::string> arguments{"grf", "show", folder.file(c.name)};
            if (*json) {
                arguments.emplace_back(json);
            }
            const Outcome run = sptctl(arguments);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(folder.file(c.name)), std::string::npos) << run.err;
        }
    }
}

class SptFileTest : public FileCommandsTest {
protected:
    void SetUp() override {
        // The setup text yields address 4, serial 712345 and firmware 6.0, which the check output
        // below reads back.
        image = sim::factorySettings(*sim::parseScannerSetup("4:712345:6.0"));
        ASSERT_TRUE(core::settings::writeSettingsFile(folder.path() / "good.spt", image).ok());
        std::vector<uint8_t> bytes(image.bytes.begin(), image.bytes.end());
        // Flipping the lowest bit of byte 100 breaks the CRC while the size stays correct.
        bytes[100] ^= 0x01;
        writeBytes(folder.path() / "flipped.spt", bytes);
        // The file is one byte short: 255 of the 256 bytes the show message asks for.
        writeBytes(folder.path() / "short.spt", {image.bytes.begin(), image.bytes.end() - 1});
        // The bytes are reloaded from image to drop the flip before one zero byte is appended.
        // long.spt is therefore an intact image plus one extra byte.
        bytes = {image.bytes.begin(), image.bytes.end()};
        bytes.push_back(0);
        writeBytes(folder.path() / "long.spt", bytes);
    }

    core::settings::SettingsImage image;
};

TEST_F(SptFileTest, CheckAcceptsABackupThatStartsWithAWholeIntactImage) {
    // Bytes after the image, as other tools may leave them, do not matter.
    for (const char* name : {"good.spt", "long.spt"}) {
        SCOPED_TRACE(name);
        const Outcome good = sptctl({"spt", "check", folder.file(name)});
        EXPECT_EQ(good.exitCode, 0) << good.err;
        EXPECT_EQ(good.out, "ok: serial 712345, firmware 6.0, address 4\n");
    }

    // check gives a short file the same CRC message as the flipped one, not a size reason.
    for (const char* name : {"flipped.spt", "short.spt"}) {
        SCOPED_TRACE(name);
        const Outcome run = sptctl({"spt", "check", folder.file(name)});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "File CRC Error. Could not read file from disk.\n");
    }

    const Outcome missing = sptctl({"spt", "check", folder.file("missing.spt")});
    EXPECT_EQ(missing.exitCode, 2);
    // A missing file gives two lines: a fixed first line, then the path with the system's reason.
    EXPECT_EQ(missing.err, "File Open Error!\nCannot open " + folder.file("missing.spt") + ": " +
                               std::strerror(ENOENT) + "\n");
}

TEST_F(SptFileTest, ShowOpensADamagedBackupButNotAPartOfOne) {
    // As the settings document: no CRC check, the damage is only pointed out.
    const Outcome flipped = sptctl({"spt", "show", folder.file("flipped.spt")});
    // The flipped file still exits 0 with the full listing. The CRC warning goes to stderr only.
    EXPECT_EQ(flipped.exitCode, 0) << flipped.err;
    // The first line ends in three spaces, which are compared exactly.
    EXPECT_EQ(linesOf(flipped.out).front(), "File:  " + folder.file("flipped.spt") + "   ");
    EXPECT_NE(flipped.out.find("Serial Number = 712345          \n"), std::string::npos);
    EXPECT_NE(flipped.err.find("CRC does not check"), std::string::npos) << flipped.err;

    const Outcome good = sptctl({"spt", "show", folder.file("good.spt")});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.err, "");

    // Unlike the flipped file, a short one is refused, because show needs all 256 bytes.
    const Outcome shortFile = sptctl({"spt", "show", folder.file("short.spt")});
    EXPECT_EQ(shortFile.exitCode, 2);
    EXPECT_EQ(shortFile.out, "");
    EXPECT_EQ(shortFile.err, folder.file("short.spt") + " has 255 bytes; a scanner settings file has 256\n");

    const Outcome missing = sptctl({"spt", "show", folder.file("missing.spt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find(std::strerror(ENOENT)), std::string::npos) << missing.err;
}

TEST_F(FileCommandsTest, FsrShowSummarisesARecording) {
    using namespace core::analysis;
    ReplayImage image;
    image.setTitle("Flame Spectrum - Boiler 3");
    image.setLowerAxis(-60);
    // Three frames are stored at indexes 0 to 2. The summary's first and last frame texts come
    // from frames 0 and 2.
    image.setFrameCount(3);
    image.setMarker(1);
    for (int index = 0; index < 3; ++index) {
        RecordingFrame frame;
        frame.setTopLine("Flame ON  frame " + std::to_string(index));
        image.setFrame(index, frame);
    }
    image.setFirstOutText("Flame Signal Below Minimum");
    ASSERT_TRUE(writeReplayFile(folder.path() / "trip.fsr", image).ok);

    const Outcome run = sptctl({"fsr", "show", folder.file("trip.fsr"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue summary = run.json();
    EXPECT_EQ(summary["title"].text(), "Flame Spectrum - Boiler 3");
    EXPECT_EQ(summary["lowerAxis"].integer(), -60);
    EXPECT_EQ(summary["marker"].integer(), 1);
    EXPECT_EQ(summary["frameCount"].integer(), 3);
    EXPECT_EQ(summary["firstFrameText"].text(), "Flame ON  frame 0");
    EXPECT_EQ(summary["lastFrameText"].text(), "Flame ON  frame 2");
    EXPECT_EQ(summary["firstOutText"].text(), "Flame Signal Below Minimum");

    const Outcome text = sptctl({"fsr", "show", folder.file("trip.fsr")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(
                  "  Frames:      3\n  First frame: Flame ON  frame 0\n  Last frame:  Flame ON  frame 2\n"),
              std::string::npos)
        << text.out;
}

TEST_F(FileCommandsTest, FsrShowRefusesWhatCannotBePlayed) {
    using namespace core::analysis;
    ReplayImage noFrames;
    noFrames.setTitle("empty");
    ASSERT_TRUE(writeReplayFile(folder.path() / "none.fsr", noFrames).ok);
    // The file is 1000 zero bytes, far below the fixed replay size the message names.
    writeBytes(folder.path() / "short.fsr", std::vector<uint8_t>(1000));

    struct Case {
        const char* name;
        std::string first;
        std::string reason;
    };
    // Every refusal is exactly two stderr lines: a fixed first line, then a reason that names the
    // file. The recording without frames is refused for its frame count of 0, which lies outside 1
    // to 244.
    for (const Case& c :
         {Case{"none.fsr", std::string(REPLAY_REFUSED_TEXT), "the frame count 0 is outside 1 to 244"},
          Case{"short.fsr", std::string(REPLAY_REFUSED_TEXT),
               "the file is 1000 bytes long; a replay file is always 296916 bytes"},
          Case{"missing.fsr", std::string(REPLAY_ACCESS_ERROR_TEXT), std::strerror(ENOENT)}}) {
        SCOPED_TRACE(c.name);
        const Outcome run = sptctl({"fsr", "show", folder.file(c.name)});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        const auto lines = linesOf(run.err);
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0], c.first);
        EXPECT_NE(lines[1].find(c.reason), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find(folder.file(c.name)), std::string::npos) << lines[1];
    }
}

TEST_F(FileCommandsTest, FileCommandsWantOneFile) {
    // Each list misuses a file command: no subcommand, an unknown one ("open"), no file, two
    // files, only --json, and check given --json before its file.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"grf"},
                                               {"grf", "open", "x.grf"},
                                               {"grf", "show"},
                                               {"spt", "show", "a.spt", "b.spt"},
                                               {"fsr", "show", "--json"},
                                               {"spt", "check", "--json", "a.spt"}}) {
        const Outcome run = sptctl(arguments);
        // The size is streamed only to tell the failing case apart in the report.
        EXPECT_EQ(run.exitCode, 2) << arguments.size();
        // rfind(prefix, 0) returns 0 only when err starts with the prefix, for example "sptctl
        // grf: " for each grf case.
        EXPECT_EQ(run.err.rfind("sptctl " + arguments.front() + ": ", 0), 0u) << run.err;
    }
}

} // namespace
} // namespace cmdtest
