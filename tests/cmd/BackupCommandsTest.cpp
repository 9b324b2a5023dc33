// backup and restore between simulated scanners, as the File Editor's Backup
// menu does them, and spt show of what backup saved.
#include "CmdTestSupport.h"

#include "core/settings/SettingsFile.h"
#include "sim/FaultInjector.h"

#include <algorithm>

namespace cmdtest {
namespace {

using core::settings::FileRecord;
using core::settings::SettingsImage;

// The exact stderr text restore prints when the file's scanner model does not match the target's.
const std::string INCOMPATIBLE = "Upload abandoned:\n\n"
                                 "Scanner file models or product types do not match   \n"
                                 "Incompatible data   \n\n"
                                 "Consult factory   \n";
// The caution restore prints to stderr before a write. It also ends the confirmation prompt and
// begins the text of a failed copy.
const std::string TEST_AFTER_COPY = "Caution! - always test scanner for proper operation\n"
                                    "and flame on/off discrimination after making changes\n"
                                    "to the scanner's setpoints\n";

class BackupCommandsTest : public SimulatedLine {
protected:
    // Runs sptctl backup on the simulated line, with the output file placed inside the test
    // folder.
    Outcome backup(int address, const std::string& name) {
        return sptctl(
            {"backup", "--port", link(), "--address", std::to_string(address), "-o", folder.file(name)});
    }

    // yes adds --yes. restore needs it before it writes a file backed up from another address.
    Outcome restore(int address, const std::string& name, bool yes = false) {
        std::vector<std::string> arguments{
            "restore", "--port", link(), "--address", std::to_string(address), folder.file(name)};
        if (yes) {
            arguments.emplace_back("--yes");
        }
        return sptctl(arguments);
    }

    // Reads a saved file back as a settings image. A file that does not parse fails the test and
    // yields an empty image, so the comparisons that follow fail instead of dereferencing nothing.
    SettingsImage saved(const std::string& name) {
        const auto image = SettingsImage::fromBytes(readBytes(folder.path() / name));
        EXPECT_TRUE(image.has_value());
        return image.value_or(SettingsImage{});
    }
};

TEST_F(BackupCommandsTest, BackupSavesTheScannersImageAndSptShowRendersItByFirmware) {
    struct Case {
        int address;
        const char* file;
        std::vector<std::string> temperatureLines;
    };
    // Firmware 5.6 added the minimum and the smoothing value and moved the
    // maximum from byte 58 to byte 214; the scanners have run hot once.
    const std::vector<Case> cases{
        {1, "old.spt", {"Maximum Recorded Temperature  = 70 C    "}},
        {4,
         "new.spt",
         {"Minimum Recorded Temperature  = 25 C    ", "Maximum Recorded Temperature  = 70 C    ",
          "Signal Smoothing Value  = 0    "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto address = static_cast<uint8_t>(c.address);
        // Setting 70 and then 25 leaves 70 as the recorded maximum, and 25 as the minimum on the
        // firmware that keeps one.
        ASSERT_TRUE(bus.setTemperature(address, 70));
        ASSERT_TRUE(bus.setTemperature(address, 25));

        // Addresses 1 and 4 run different firmware layouts, which the expected temperature lines
        // for each case show.
        const Outcome saving = backup(c.address, c.file);
        ASSERT_EQ(saving.exitCode, 0) << saving.err;
        EXPECT_EQ(saving.out, "Scanner's files have been saved to  " + folder.file(c.file) + "\n");
        // Byte for byte what the scanner holds, its own CRC included.
        EXPECT_EQ(saved(c.file), *bus.settings(address));

        const Outcome shown = sptctl({"spt", "show", folder.file(c.file)});
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_EQ(shown.err, "");
        const std::vector<std::string> lines = linesOf(shown.out);
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[0], "File:  " + folder.file(c.file) + "   ");
        EXPECT_EQ(lines[4], "Scanner Address = " + std::to_string(c.address));
        EXPECT_EQ(lines[5], "Last Active File = A   ");
        const std::vector<std::string> temperatures(lines.begin() + 6,
                                                    lines.begin() + 6 + c.temperatureLines.size());
        EXPECT_EQ(temperatures, c.temperatureLines);
        // The fault code line follows the temperature lines: index 7 for the old file (one line),
        // index 9 for the new (three lines).
        EXPECT_EQ(lines[6 + c.temperatureLines.size()], "Fault Code = 0  (hex)    ");
        // Table rows keep their tabs; short labels get a second one on screen.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Flicker Frequency =\t28\t40\t60\t120"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Threshold =\t\t-20.0\t-20.0\t-20.0\t-20.0"),
                  lines.end());
    }
}

TEST_F(BackupCommandsTest, BackupWithoutAFileNameUsesTheSerialNumber) {
    // Runs with the test folder as the working directory, so the default name 712345.spt, built
    // from scanner 4's serial, lands there.
    const Outcome run = sptctl({"backup", "--port", link(), "--address", "4"}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Scanner's files have been saved to  712345.spt\n");
    EXPECT_EQ(saved("712345.spt"), *bus.settings(4));
}

TEST_F(BackupCommandsTest, BackupRefusesOtherNamesAndReportsFileErrors) {
    const Outcome wrongName = backup(4, "scanner4.txt");
    // Exit 2 covers refused names and file errors. Exit 1 is kept for a scanner that does not
    // answer, as the last test shows.
    EXPECT_EQ(wrongName.exitCode, 2);
    EXPECT_EQ(wrongName.err,
              "Invalid File Name\nScanner file names must have \"spt\" extention\nExample: Bnr1.spt\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "scanner4.txt"));

    // Upper case is a settings file too.
    EXPECT_EQ(backup(4, "Upper.SPT").exitCode, 0);

    // The "gone" folder does not exist, so opening the file fails. Only the first line and the
    // not-saved notice are pinned; the rest of stderr may vary.
    const Outcome noFolder = backup(4, "gone/scanner4.spt");
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_EQ(linesOf(noFolder.err).front(), "File Open Error!");
    EXPECT_NE(noFolder.err.find("There was a file error!\n\nThe scanner's files were not saved!\n"),
              std::string::npos)
        << noFolder.err;
}

TEST_F(BackupCommandsTest, RestoreCopiesTheFilesIntoAnotherScanner) {
    ASSERT_EQ(backup(4, "scanner4.spt").exitCode, 0);
    // The backup of a scanner that was tuned: file B moved to 44 Hz, 12 Hz
    // wide, manual gain. The scanner's own CRC is what a file holds.
    SettingsImage tuned = saved("scanner4.spt");
    FileRecord fileB = tuned.fileRecord(1);
    fileB.setFlickerFrequency(44);
    fileB.setFlickerBandwidth(12);
    fileB.setFlags(0);
    ASSERT_TRUE(tuned.setFileRecord(1, fileB));
    // The edits change the bytes, so the CRC is sealed again. Without that, restore would refuse
    // the file as damaged, the way the CRC test does.
    tuned.sealCrc();
    writeBytes(folder.path() / "scanner4.spt", {tuned.bytes.begin(), tuned.bytes.end()});

    // A fault bit on scanner 5 before the copy, to show that restore keeps the target's own fault
    // code.
    ASSERT_TRUE(bus.setFaultWord(5, 1u << 1));
    const SettingsImage before = *bus.settings(5);
    // Makes sure the restore really changes file B; otherwise the record comparison below would
    // prove nothing.
    ASSERT_NE(before.fileRecord(1), fileB);

    const Outcome run = restore(5, "scanner4.spt", true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, folder.file("scanner4.spt") + " was successfully copied to the scanner\n");
    EXPECT_EQ(run.err, TEST_AFTER_COPY);

    const SettingsImage after = *bus.settings(5);
    // Every file record of scanner 5, from file A on, must now equal the tuned backup's.
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(after.fileRecord(file), tuned.fileRecord(file)) << file;
    }
    // Who the scanner is, and its faults, stay its own.
    EXPECT_EQ(after.address(), 5);
    // 798765 is scanner 5's serial, untouched by the copy.
    EXPECT_EQ(after.serialNumber(), 798765u);
    EXPECT_EQ(after.faultCode(), 1u << 1);
}

TEST_F(BackupCommandsTest, RestoreOfAnotherAddressWantsYes) {
    ASSERT_EQ(backup(4, "scanner4.spt").exitCode, 0);
    SettingsImage tuned = saved("scanner4.spt");
    FileRecord fileA = tuned.fileRecord(0);
    fileA.setFlickerFrequency(50);
    ASSERT_TRUE(tuned.setFileRecord(0, fileA));
    tuned.sealCrc();
    writeBytes(folder.path() / "scanner4.spt", {tuned.bytes.begin(), tuned.bytes.end()});
    const SettingsImage before = *bus.settings(5);

    // The file came from address 4 and goes to 5 without --yes, so restore prints the prompt and
    // exits 2 without writing.
    const Outcome run = restore(5, "scanner4.spt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 returns 0 only when stderr starts with the prompt and the caution. The
    // hint about --yes may follow.
    EXPECT_EQ(run.err.rfind("The setpoint data in the file you're coping may be different\n"
                            "from the setpoint data in your scanner.\n\n"
                            "Caution - Do you want to copy file " +
                                folder.file("scanner4.spt") + "  to this scanner?\n\n" + TEST_AFTER_COPY,
                            0),
              0u)
        << run.err;
    EXPECT_NE(run.err.find("--yes"), std::string::npos);
    EXPECT_EQ(*bus.settings(5), before);

    // Its own file needs no answer.
    ASSERT_EQ(restore(4, "scanner4.spt").exitCode, 0);
    EXPECT_EQ(bus.settings(4)->fileRecord(0).flickerFrequency(), 50);
}

TEST_F(BackupCommandsTest, RestoreRefusesAFileOfAnotherModel) {
    // Serial 123456 (model 1) into 712345 (model 3+): refused with the
    // program's notice, before anything is written.
    ASSERT_EQ(backup(1, "scanner1.spt").exitCode, 0);
    // Captured first, so the comparison below shows that nothing was written.
    const SettingsImage before = *bus.settings(4);
    const Outcome run = restore(4, "scanner1.spt", true);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, INCOMPATIBLE);
    EXPECT_EQ(*bus.settings(4), before);
}

TEST_F(BackupCommandsTest, RestoreRefusesADamagedFileWithoutTouchingTheLine) {
    ASSERT_EQ(backup(4, "scanner4.spt").exitCode, 0);
    std::vector<uint8_t> bytes = readBytes(folder.path() / "scanner4.spt");
    // Flipping one bit of byte 20 leaves the stored CRC no longer matching the contents.
    bytes[20] ^= 0x40;
    writeBytes(folder.path() / "scanner4.spt", bytes);
    // Not even a port is needed to know.
    const Outcome run = sptctl(
        {"restore", "--port", folder.file("no-adapter"), "--address", "4", folder.file("scanner4.spt")});
    // The port names a path where no adapter exists. Getting the CRC message instead of a port
    // error shows the file is checked first.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "File CRC Error. Could not read file from disk.\n");
}

TEST_F(BackupCommandsTest, ScannersThatDoNotAnswerExitOne) {
    ASSERT_EQ(backup(4, "scanner4.spt").exitCode, 0);

    // Nobody at the address: both identity attempts fail.
    const Outcome silent = restore(SILENT_ADDRESS, "scanner4.spt", true);
    // The message shows SILENT_ADDRESS is 9. Exit 1 marks a scanner that did not answer.
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_EQ(silent.err, "Communications Error\nscanner 9: COMM_SHORT_REPLY\n");

    // The identity comes back, the write's echo does not.
    sim::FaultSettings faults;
    faults.dropEvery = 2;
    // With dropEvery set to 2, the simulator drops replies, leaving the identity read answered and
    // the write unechoed.
    server.setFaults(faults);
    const Outcome noEcho = restore(4, "scanner4.spt");
    EXPECT_EQ(noEcho.exitCode, 1);
    EXPECT_EQ(noEcho.out, "");
    // Restoring its own address needs no --yes, so the write goes out. The caution is printed
    // before it, and the failure notice after.
    EXPECT_EQ(noEcho.err, TEST_AFTER_COPY + "Communications Failure!\n\n" + folder.file("scanner4.spt") +
                              " was NOT copied to the scanner\n\nscanner 4: COMM_SHORT_REPLY\n");
}

} // namespace
} // namespace cmdtest
