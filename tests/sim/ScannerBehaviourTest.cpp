// What a scanner does with requests, seen through the pseudo-terminal with
// the program's own decoders: writes persist, the address follows an
// assignment by serial number, a passcode change restarts the scanner, and the
// burner's state shows in the status, the spectrum and the first-out store.
#include "SimTestSupport.h"

#include "core/link/Crc16.h"
#include "core/protocol/StatusRecord.h"
#include "core/protocol/StatusWithData.h"
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/SettingsImage.h"

#include <algorithm>
#include <thread>

namespace simtest {
namespace {

using core::settings::ActiveFileBlock;
using core::settings::SettingsImage;

// Each helper sends one read with the reply length it expects and decodes it. On failure it
// records a non-fatal expectation and returns a default record, so the test carries on.
class ScannerBehaviourTest : public SimLineTest {
protected:
    core::protocol::StatusRecord status(LineClient& client, uint8_t address) {
        const auto record = core::protocol::StatusRecord::fromBytes(
            client.exchange(withCrc(commands.readStatus(address)), 44));
        EXPECT_TRUE(record.has_value());
        return record.value_or(core::protocol::StatusRecord{});
    }
    SettingsImage identity(LineClient& client, uint8_t address) {
        const auto image =
            SettingsImage::fromBytes(client.exchange(withCrc(commands.readIdentity(address)), 256));
        EXPECT_TRUE(image.has_value());
        // The identity image must also pass its own CRC.
        EXPECT_TRUE(image && image->crcChecks());
        return image.value_or(SettingsImage{});
    }
    ActiveFileBlock file(LineClient& client, uint8_t address, uint8_t index) {
        const auto block =
            ActiveFileBlock::fromBytes(client.exchange(withCrc(commands.readFile(address, index)), 28));
        EXPECT_TRUE(block.has_value());
        return block.value_or(ActiveFileBlock{});
    }
};

TEST_F(ScannerBehaviourTest, WrittenFileIsReadBackAndBecomesActive) {
    LineClient client(link());
    // Scanner 1's file at index 2 is read, changed, marked active and written back.
    ActiveFileBlock block = file(client, 1, 2);
    auto record = block.fileRecord();
    record.setFlickerFrequency(84);
    record.setThreshold(200);
    block.setFileRecord(record);
    block.setActiveFile(2);
    // The write is refused without this marker, as the next test shows.
    block.setWriteMarker(core::protocol::WRITE_MARKER);

    const Bytes ack = client.exchange(withCrc(commands.writeFile(1, block.bytes)), 6);
    ASSERT_EQ(ack.size(), 6u);
    // The acknowledgement is 6 bytes; its first four must match this pattern, which ends with file
    // index 2.
    EXPECT_EQ((Bytes{ack[0], ack[1], ack[2], ack[3]}), (Bytes{1, 0x43, 0x01, 2}));

    // The write is seen three ways: in the block read again, in the live status, and in the
    // identity image.
    const ActiveFileBlock reread = file(client, 1, 2);
    EXPECT_EQ(reread.fileRecord(), record);
    EXPECT_EQ(reread.activeFile(), 2);
    const auto live = status(client, 1);
    EXPECT_EQ(live.activeFile(), 2);
    EXPECT_EQ(live.flickerFrequency(), 84);
    EXPECT_EQ(live.thresholdCode(), 200);
    EXPECT_EQ(identity(client, 1).fileRecord(2), record);
}

TEST_F(ScannerBehaviourTest, FileWritesWithoutTheirMarkersAreRefused) {
    LineClient client(link());
    const ActiveFileBlock original = file(client, 1, 0);

    // The first copy changes the threshold and lacks the write marker.
    ActiveFileBlock noWriteMarker = original;
    auto changed = original.fileRecord();
    changed.setThreshold(100);
    noWriteMarker.setFileRecord(changed);
    EXPECT_TRUE(client.exchange(withCrc(commands.writeFile(1, noWriteMarker.bytes)), 6, 300ms).empty());

    // Built from the first copy, so in this one only the record marker is wrong.
    ActiveFileBlock noRecordMarker = noWriteMarker;
    noRecordMarker.setWriteMarker(core::protocol::WRITE_MARKER);
    changed.setMarker(0);
    noRecordMarker.setFileRecord(changed);
    EXPECT_TRUE(client.exchange(withCrc(commands.writeFile(1, noRecordMarker.bytes)), 6, 300ms).empty());

    // Neither refused write reached the stored file.
    EXPECT_EQ(file(client, 1, 0).fileRecord(), original.fileRecord());
}

TEST_F(ScannerBehaviourTest, WrittenNameIsEchoedAndReadBack) {
    LineClient client(link());
    // A name reply is 133 bytes; bytes 3 to 130 are the 128-byte name field, and on a new scanner
    // all of them are 0xFF.
    const Bytes fresh = client.exchange(withCrc(commands.readName(4)), 133);
    ASSERT_EQ(fresh.size(), 133u);
    EXPECT_TRUE(std::all_of(fresh.begin() + 3, fresh.begin() + 131, [](uint8_t b) { return b == 0xFF; }))
        << "a new scanner's name reads as empty";

    const Bytes echo = client.exchange(withCrc(commands.writeName(4, "Boiler 4 east")), 133);
    ASSERT_EQ(echo.size(), 133u);
    const Bytes read = client.exchange(withCrc(commands.readName(4)), 133);
    ASSERT_EQ(read.size(), 133u);
    for (const Bytes& reply : {echo, read}) {
        // The name is read as a C string from offset 3. Its 13 characters are followed by zeros up
        // to byte 131, which also end the string.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + 3)), "Boiler 4 east");
        EXPECT_TRUE(
            std::all_of(reply.begin() + 3 + 13, reply.begin() + 131, [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(ScannerBehaviourTest, WrittenConfigPageReplacesAllButTheScannersOwnFields) {
    LineClient client(link());
    SettingsImage page = identity(client, 4);
    page.setFaultCode(0x00080002);
    page.setCalibrationSlope(core::settings::CurrentOutput::Second, 987);
    page.setOutputConfiguration(core::settings::RELAY_MIMIC_FLAME |
                                core::settings::OUTPUT2_SOURCE_TEMPERATURE);
    page.bytes[100] = 0x5A; // a byte nothing interprets travels unchanged
    // The forged copy changes serial, firmware and board revision, which the scanner keeps as its
    // own.
    SettingsImage forged = page;
    forged.setSerialNumber(999999);
    forged.setFirmware({9, 9});
    forged.setBoardRevision('Z');

    const Bytes sent = withCrc(commands.writeConfigPage(4, forged.bytes, 0x0200));
    const Bytes echo = client.exchange(sent, 256);
    // The echo is the page sent, the forged fields included, whatever was kept.
    EXPECT_EQ(echo, sent);

    const SettingsImage stored = identity(client, 4);
    EXPECT_EQ(stored.faultCode(), 0x00080002u);
    EXPECT_EQ(stored.calibrationSlope(core::settings::CurrentOutput::Second), 987);
    EXPECT_EQ(stored.outputConfiguration(), page.outputConfiguration());
    EXPECT_EQ(stored.bytes[100], 0x5A);
    // The scanner's own serial, firmware and revision survive the forged page.
    EXPECT_EQ(stored.serialNumber(), 712345u);
    EXPECT_EQ(stored.firmware().text(), "6.0");
    EXPECT_EQ(stored.boardRevision(), 'A');
    // The stored fault code shows in the status fault word.
    EXPECT_EQ(status(client, 4).faultWord(), 0x00080002u);

    // Without its write marker the page is refused.
    SettingsImage unmarked = stored;
    unmarked.setFaultCode(0);
    Bytes request = withCrc(commands.writeConfigPage(4, unmarked.bytes, 0x0045));
    request[SettingsImage::WRITE_MARKER] = 0;
    core::link::appendCrc(request);
    EXPECT_TRUE(client.exchange(request, 256, 300ms).empty());
    // The fault code stored earlier is unchanged, so the unmarked page was not written.
    EXPECT_EQ(identity(client, 4).faultCode(), 0x00080002u);
}

TEST_F(ScannerBehaviourTest, AssignedAddressAnswersFromTheNewAddress) {
    LineClient client(link());
    const std::array<uint8_t, 3> serial{0x12, 0x34, 0x56};
    // Two rounds: sub-code 0x09 moves the scanner with this serial from 1 to 23, then sub-code
    // 0x08 moves it back.
    for (const bool alternative : {false, true}) {
        SCOPED_TRACE(alternative ? "sub-code 0x08" : "sub-code 0x09");
        const uint8_t from = alternative ? 23 : 1;
        const uint8_t to = alternative ? 1 : 23;
        commands.setAlternativeAssignment(alternative);
        const Bytes request = withCrc(commands.assignAddress(serial, to));
        // The 9-byte reply gives the new address, a fixed byte, the sub-code, the serial, the new
        // address again, then a valid CRC.
        const Bytes reply = client.exchange(request, 9);
        ASSERT_EQ(reply.size(), 9u);
        EXPECT_EQ(reply[0], to);
        EXPECT_EQ(reply[1], 0x42);
        EXPECT_EQ(reply[2], alternative ? 0x08 : 0x09);
        EXPECT_EQ((Bytes{reply[3], reply[4], reply[5], reply[6]}), (Bytes{0x12, 0x34, 0x56, to}));
        EXPECT_TRUE(core::link::crcChecks(reply));

        // The old address no longer answers.
        EXPECT_TRUE(client.exchange(withCrc(commands.readStatus(from)), 44, 300ms).empty());
        EXPECT_EQ(status(client, to).address(), to);
        EXPECT_EQ(identity(client, to).address(), to);
    }
}

TEST_F(ScannerBehaviourTest, TwoScannersGivenOneAddressGarbleEachOthersReplies) {
    LineClient client(link());
    // This serial belongs to another scanner, which is moved onto address 1, so two scanners now
    // share that address.
    const Bytes moved =
        client.exchange(withCrc(commands.assignAddress(std::array<uint8_t, 3>{0x71, 0x23, 0x45}, 1)), 9);
    ASSERT_EQ(moved.size(), 9u);
    EXPECT_TRUE(core::link::crcChecks(moved)) << "only the scanner with that serial number answers";
    // Both scanners answer the identity read at once, so the 256 bytes fail their CRC.
    const Bytes garbled = client.exchange(withCrc(commands.readIdentity(1)), 256);
    ASSERT_EQ(garbled.size(), 256u);
    EXPECT_FALSE(core::link::crcChecks(garbled));
}

TEST_F(ScannerBehaviourTest, PasscodeChangeRestartsTheScannerSilently) {
    // The 1 s restart time is the lower bound on the silence checked below.
    bus.setRestartTime(1000ms);
    LineClient client(link());
    using core::protocol::PasscodeSlot;
    const Bytes readActive = withCrc(commands.readBluetoothPasscode(4, PasscodeSlot::Active));
    const auto passcodeOf = [](const Bytes& reply) { return Bytes{reply[3], reply[4], reply[5]}; };
    // Asks until the scanner is back; how long that took.
    const auto awaitRestart = [&](std::chrono::steady_clock::time_point since) {
        for (;;) {
            const Bytes reply = client.exchange(readActive, 8, 100ms);
            const auto waited = std::chrono::steady_clock::now() - since;
            if (!reply.empty() || waited > 5s) {
                EXPECT_EQ(reply.size(), 8u);
                return std::make_pair(reply, waited);
            }
        }
    };

    const Bytes before = client.exchange(readActive, 8);
    ASSERT_EQ(before.size(), 8u);
    EXPECT_EQ(passcodeOf(before), (Bytes{71, 23, 45}));

    const auto changed = std::chrono::steady_clock::now();
    // Only sent: the change starts a restart with no reply.
    ASSERT_TRUE(client.send(withCrc(commands.setBluetoothPasscode(4, {12, 34, 56}, 12000))));
    // Restarting: even other requests go unanswered, while the others answer.
    EXPECT_TRUE(client.exchange(withCrc(commands.readStatus(4)), 44, 100ms).empty());
    EXPECT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u);
    const auto [active, silence] = awaitRestart(changed);
    ASSERT_EQ(active.size(), 8u);
    EXPECT_GE(silence, 1000ms);
    EXPECT_EQ(passcodeOf(active), (Bytes{12, 34, 56}));
    // The default slot still holds the original passcode.
    const Bytes fallback =
        client.exchange(withCrc(commands.readBluetoothPasscode(4, PasscodeSlot::Default)), 8);
    ASSERT_EQ(fallback.size(), 8u);
    EXPECT_EQ(passcodeOf(fallback), (Bytes{71, 23, 45}));

    const auto restored = std::chrono::steady_clock::now();
    // Restoring brings the default back as the active passcode with a second restart.
    ASSERT_TRUE(client.send(withCrc(commands.restoreBluetoothPasscode(4, 12000))));
    const auto [again, restart] = awaitRestart(restored);
    ASSERT_EQ(again.size(), 8u);
    EXPECT_GE(restart, 1000ms);
    EXPECT_EQ(passcodeOf(again), (Bytes{71, 23, 45}));
}

TEST_F(ScannerBehaviourTest, FlameShowsInStatusSpectrumAndSignal) {
    LineClient client(link());
    // File A of a model 3+ scanner flickers at 28 Hz (bin 14).
    const auto withFlame = core::protocol::StatusWithData::fromBytes(
        client.exchange(withCrc(commands.readSignalData(4, 0)), 450));
    ASSERT_TRUE(withFlame.has_value());
    EXPECT_TRUE(withFlame->status().flameOn());
    EXPECT_TRUE(withFlame->fileIsActive());
    const auto spectrum = withFlame->spectrumDb();
    // The spectrum's peak lies within 2 bins of 14, and bin 14 is more than 20 dB above bin 100.
    const auto peak = std::ranges::max_element(spectrum) - spectrum.begin();
    EXPECT_NEAR(peak, 14, 2);
    EXPECT_GT(spectrum[14], spectrum[100] + 20);
    EXPECT_GT(withFlame->status().flickerDb(), withFlame->status().thresholdDb());
    const auto samples = withFlame->signalSamples();
    // The signal's samples range over more than 60.
    EXPECT_GT(std::ranges::max(samples) - std::ranges::min(samples), 60) << "a flickering flame signal";

    ASSERT_TRUE(bus.setFlame(4, false));
    // With the flame off, file 1's status is read by another request with a 192-byte reply.
    const auto without = core::protocol::StatusWithData::fromBytes(
        client.exchange(withCrc(commands.readFileStatus(4, 1)), 192));
    ASSERT_TRUE(without.has_value());
    EXPECT_FALSE(without->status().flameOn());
    EXPECT_FALSE(without->fileIsActive());
    EXPECT_LT(without->spectrumDb()[14], spectrum[14] - 20);
    EXPECT_LT(without->status().flickerDb(), without->status().thresholdDb());
    EXPECT_EQ(without->status().reasonCode(), 2) << "Signal Below Minimum";
}

TEST_F(ScannerBehaviourTest, FlameOutsAreRecordedInTheFirstOutStore) {
    LineClient client(link());
    // The first-out pointer starts at 0; the two events below move it to 2.
    ASSERT_EQ(identity(client, 1).firstOutPointer(), 0);

    ASSERT_TRUE(bus.setReason(1, 7));
    ASSERT_TRUE(bus.setFlame(1, false));
    EXPECT_EQ(status(client, 1).reasonCode(), 7);
    // The flame is back on before the fault is set, and the critical fault still turns it off with
    // reason 1.
    ASSERT_TRUE(bus.setFlame(1, true));
    ASSERT_TRUE(bus.setFaultWord(1, 0x80));
    const auto critical = status(client, 1);
    EXPECT_FALSE(critical.flameOn());
    EXPECT_TRUE(critical.criticalFault());
    EXPECT_EQ(critical.reasonCode(), 1);

    const SettingsImage image = identity(client, 1);
    ASSERT_EQ(image.firstOutPointer(), 2);
    // Each entry is a code byte and then four bytes of fault word. Fault word 0x80 shows as 80 00
    // 00 00, so the word is stored least significant byte first.
    const auto records = image.firstOutRecords();
    EXPECT_EQ(records[0], 0x70) << "Marginal Flame Loss";
    EXPECT_EQ((Bytes{records[1], records[2], records[3], records[4]}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(records[5], 0x00) << "Critical Fault";
    EXPECT_EQ((Bytes{records[6], records[7], records[8], records[9]}), (Bytes{0x80, 0, 0, 0}));
}

TEST_F(ScannerBehaviourTest, TemperatureIsReportedRecordedAndGuarded) {
    LineClient client(link());
    // At 97 the warning is set and the flame stays on. At 102 the fault is critical and the flame
    // goes off. At 40 the warning clears but the critical fault stays.
    ASSERT_TRUE(bus.setTemperature(4, -10));
    EXPECT_EQ(status(client, 4).temperatureC(), -10);
    ASSERT_TRUE(bus.setTemperature(4, 97));
    const auto warm = status(client, 4);
    EXPECT_TRUE(warm.overTemperatureWarning());
    EXPECT_TRUE(warm.flameOn());
    ASSERT_TRUE(bus.setTemperature(4, 102));
    const auto hot = status(client, 4);
    EXPECT_TRUE(hot.criticalFault());
    EXPECT_FALSE(hot.flameOn());
    ASSERT_TRUE(bus.setTemperature(4, 40));
    const auto cooled = status(client, 4);
    EXPECT_FALSE(cooled.overTemperatureWarning());
    EXPECT_TRUE(cooled.criticalFault()) << "a critical fault stays until cleared";

    // The image keeps the extremes seen, -10 and 102.
    const SettingsImage image = identity(client, 4);
    EXPECT_EQ(image.maxTemperature(), 102);
    EXPECT_EQ(image.minTemperature(), -10);
}

TEST_F(ScannerBehaviourTest, SilentScannerAnswersNothingUntilItSpeaksAgain) {
    LineClient client(link());
    // A silent scanner ignores even a valid request until speech is turned back on.
    ASSERT_TRUE(bus.setSilent(1, true));
    EXPECT_TRUE(client.exchange(withCrc(commands.readStatus(1)), 44, 300ms).empty());
    ASSERT_TRUE(bus.setSilent(1, false));
    EXPECT_EQ(client.exchange(withCrc(commands.readStatus(1)), 44).size(), 44u);
}

} // namespace
} // namespace simtest
