// What a scanner's setup makes of it, seen through the pseudo-terminal: a
// model 3+ carries the Bluetooth option unless built without it, and offers
// the input-line modes of remote file select; older models have neither.
#include "SimTestSupport.h"

#include "core/protocol/DeviceReplies.h"
#include "core/settings/RemoteFileSelect.h"
#include "core/settings/SettingsImage.h"
#include "sim/ScannerSetup.h"

namespace simtest {
namespace {

using core::protocol::PasscodeSlot;

// One row of the table: the setup text the scanner is made from, and what the test expects of it:
// whether the identity reports Bluetooth and a passcode read gets a parseable reply, whether a
// name read yields an empty name, and whether remote file select offers input modes.
struct OptionCase {
    const char* name;
    const char* setup;
    bool bluetooth;
    bool named;
    bool inputModes;
};

class ScannerOptions : public ServedBusTest, public ::testing::WithParamInterface<OptionCase> {
protected:
    // Each instance parses its row's setup, puts that one scanner on the bus and starts the
    // server; a failure here ends the test before the body runs, so the body may dereference
    // `setup`.
    void SetUp() override {
        setup = sim::parseScannerSetup(GetParam().setup);
        ASSERT_TRUE(setup.has_value());
        ASSERT_TRUE(bus.add(*setup));
        ASSERT_TRUE(server.start(link())) << server.lastError();
    }

    std::optional<sim::ScannerSetup> setup;
    core::protocol::CommandSet commands;
};

TEST_P(ScannerOptions, ShowInTheIdentityAndInWhatTheScannerAnswers) {
    const OptionCase& c = GetParam();
    // Every request goes to the address the setup text gave: 4, 3 or 1 in the table.
    const uint8_t address = setup->address;
    LineClient client(link());
    const auto image = core::settings::SettingsImage::fromBytes(
        client.exchange(withCrc(commands.readIdentity(address)), 256));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->hasBluetooth(), c.bluetooth);
    EXPECT_EQ(core::settings::remoteFileSelectOffersInputs(*image), c.inputModes);
    // Remote file select itself starts off.
    EXPECT_FALSE(image->remoteFileSelectEnabled());

    // With 8 bytes expected and 300 ms of patience, a scanner that stays silent costs only 300 ms;
    // the check asks only whether the reply parses as a passcode.
    const Bytes passcode =
        client.exchange(withCrc(commands.readBluetoothPasscode(address, PasscodeSlot::Active)), 8, 300ms);
    EXPECT_EQ(core::protocol::passcodeFromReply(passcode).has_value(), c.bluetooth);
    const Bytes name = client.exchange(withCrc(commands.readName(address)), 133, 300ms);
    // A named model answers with an empty name, which differs from nullopt, the result for a reply
    // that does not parse.
    EXPECT_EQ(core::protocol::deviceNameFromReply(name),
              c.named ? std::optional<std::string>("") : std::nullopt);

    // The list of scanners gives each back as it was made.
    ASSERT_EQ(bus.scanners().size(), 1u);
    // The text comes back exactly as given, options included, so "4:712345:6.0:SB:NOBT" keeps both
    // options in that order.
    EXPECT_EQ(sim::scannerSetupText(bus.scanners()[0]), c.setup);
}

INSTANTIATE_TEST_SUITE_P(Table, ScannerOptions,
                         ::testing::Values(OptionCase{"ModelThreePlus", "4:712345:6.0", true, true, true},
                                           OptionCase{"ModelThreePlusWithoutBluetooth", "4:712345:6.0:NOBT",
                                                      false, true, true},
                                           OptionCase{"ModelThreePlusSbWithoutBluetooth",
                                                      "4:712345:6.0:SB:NOBT", false, true, true},
                                           OptionCase{"ModelThree", "3:612345:6.0", false, false, false},
                                           OptionCase{"ModelOne", "1:123456:5.7", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Refused cases: BT, an option the parser does not know; NOBT before the firmware; SB after NOBT;
// and texts lacking the leading fields.
TEST(ScannerSetupText, RefusesUnknownOrMisplacedOptions) {
    for (const char* text :
         {"4:712345:6.0:BT", "4:712345:NOBT:6.0", "4:712345:6.0:NOBT:SB", ":NOBT", "4:NOBT"}) {
        EXPECT_EQ(sim::parseScannerSetup(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace simtest
