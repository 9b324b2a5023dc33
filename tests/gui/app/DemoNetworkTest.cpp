// The simulated line of `sptcomm --simulate`: which scanners it holds, that
// they answer through the program's own link, and the network made of them.
#include "gui/app/DemoNetwork.h"
#include "core/link/CommPort.h"
#include "core/network/ArrangeIcons.h"
#include "core/network/NetworkEditing.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/SerialNumber.h"
#include "core/protocol/StatusRecord.h"
#include "gui/app/DemoScenario.h"
#include "gui/app/StartOptions.h"
#include "sim/Bus.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <set>

using namespace gui::app;
using namespace gui::services;

// No init or cleanup: each slot builds and starts its own DemoNetwork.
class DemoNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void scannersAreOfEveryModelAtAddressesFromOne();
    void scannersAnswerOnTheLinkAtTheirAddresses();
    void networkHoldsTheScannersAtTheirAddresses();
    void scannersAreArrangedInTheWindowOrInRowsWhenTheyDoNotFit();
    void scenarioSteersTheLineByItsClockAndTellsRefusedSteps();
    void scenarioOptionNeedsTheSimulatedLineAndAScenario_data();
    void scenarioOptionNeedsTheSimulatedLineAndAScenario();
};

// Nine setups must sit at addresses 1 to 9 in order, with unique serials. Their models, taken from
// the serials, cover exactly 1 to 4, and at least four distinct firmware texts appear.
void DemoNetworkTest::scannersAreOfEveryModelAtAddressesFromOne() {
    const std::vector<sim::ScannerSetup> setups = DemoNetwork::scannerSetups(9);
    QCOMPARE(setups.size(), std::size_t(9));
    std::set<int> models;
    std::set<uint32_t> serials;
    std::set<std::string> firmware;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        QCOMPARE(int(setups[i].address), int(i) + 1);
        models.insert(core::protocol::modelFromSerial(setups[i].serial));
        serials.insert(setups[i].serial);
        firmware.insert(setups[i].firmware.text());
    }
    // With nine scanners and only four models, some models repeat; only the set of models is
    // compared.
    QCOMPARE(models, (std::set<int>{1, 2, 3, 4}));
    QCOMPARE(serials.size(), setups.size());
    QVERIFY(firmware.size() >= 4);
    // The first four are one of each model already.
    std::set<int> firstFour;
    for (int i = 0; i < 4; ++i) {
        firstFour.insert(core::protocol::modelFromSerial(setups[i].serial));
    }
    QCOMPARE(firstFour.size(), std::size_t(4));
}

// A port opened on the line's link answers read-status at addresses 1 to 4 and fails at 5. The
// link path must lie directly in XDG_RUNTIME_DIR, so the test needs that variable set.
void DemoNetworkTest::scannersAnswerOnTheLinkAtTheirAddresses() {
    DemoNetwork line;
    QVERIFY(line.start(4));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(!runtime.isEmpty());
    // absolutePath of the link is its directory, which must equal the runtime directory itself.
    QCOMPARE(QFileInfo(line.linkPath()).absolutePath(), QFileInfo(runtime).absoluteFilePath());

    core::link::CommSettings settings;
    settings.portName = line.linkPath().toStdString();
    core::link::CommPort port(settings);
    QCOMPARE(port.openResult(), core::link::CommOpenResult::Running);
    core::link::CommMessage message;
    message.ownerKey = 1;
    port.Register(message, false);
    const core::protocol::CommandSet commands;
    const auto exchange = [&](uint8_t address) {
        core::protocol::fillMessage(message, commands.readStatus(address));
        port.submit(message);
        guitest::waitFor([&] { return message.status.load() != core::link::COMM_NONE; }, 10000);
        return message.status.load();
    };
    for (uint8_t address = 1; address <= 4; ++address) {
        QCOMPARE(exchange(address), core::link::COMM_DONE);
        // The first reply byte carries the address of the scanner that answered, so each reply
        // comes from the scanner it was sent to.
        QCOMPARE(int(message.rxBuffer[0]), int(address));
    }
    // Only a failed exchange is required at 5, not a particular error status.
    QVERIFY(exchange(5) != core::link::COMM_DONE);
    port.withdraw(message);
    QVERIFY(guitest::waitFor([&] { return message.queued.load() == 0; }));
    // The message is withdrawn and queued drops to 0 before Close, so the port is shut with
    // nothing of this test still registered.
    QVERIFY(port.Close());
}

// addTo is given a 1000x800 window and 100x250 icons. The record must then hold all 8 scanners at
// their own addresses, named "Burner N", with the model index and signal bottom that
// modelScaleFromSerial gives for each serial.
void DemoNetworkTest::networkHoldsTheScannersAtTheirAddresses() {
    DemoNetwork line;
    QVERIFY(line.start(8));
    core::network::NetworkRecord record = core::network::NetworkRecord::createNew();
    line.addTo(record, QSize(1000, 800), QSize(100, 250));
    QCOMPARE(record.count(), 8);
    std::set<std::pair<int, int>> places;
    for (const sim::ScannerSetup& setup : line.scanners()) {
        const int address = setup.address;
        QVERIFY(record.inUse(address));
        QCOMPARE(record.addressEntry(address), address);
        QCOMPARE(QString::fromStdString(record.name(address)), QString("Burner %1").arg(address));
        // The serial is passed as decimal text because modelScaleFromSerial takes a string.
        const auto scale = core::network::modelScaleFromSerial(std::to_string(setup.serial));
        QVERIFY(scale);
        QCOMPARE(record.modelIndex(address), scale->modelIndex);
        QCOMPARE(record.signalBottom(address), scale->signalBottom);
        places.insert({record.iconX(address), record.iconY(address)});
    }
    // Every icon has a place of its own.
    QCOMPARE(places.size(), std::size_t(8));
    // Only the eight started scanners are added, so address 9 stays free.
    QVERIFY(!record.inUse(9));

    // Every style is shown; each strip icon has a colour of its own for its
    // line on the strip chart, which is set up so no dialog interrupts.
    std::vector<int32_t> styles;
    // The styles cycle bar, picture, strip by address, so the strip icons are at 3 and 6. Their
    // two colours must differ from each other and from 0, and every other icon keeps colour 0.
    std::set<uint32_t> stripColours;
    for (int address = 1; address <= 8; ++address) {
        styles.push_back(record.iconKind(address));
        if (record.iconKind(address) == core::network::ICON_STRIP) {
            stripColours.insert(record.iconColour(address));
        } else {
            QCOMPARE(record.iconColour(address), 0u);
        }
    }
    using core::network::ICON_BAR, core::network::ICON_PICTURE, core::network::ICON_STRIP;
    QCOMPARE(styles, (std::vector<int32_t>{ICON_BAR, ICON_PICTURE, ICON_STRIP, ICON_BAR, ICON_PICTURE,
                                           ICON_STRIP, ICON_BAR, ICON_PICTURE}));
    QCOMPARE(stripColours.size(), std::size_t(2));
    QVERIFY(!stripColours.count(0u));
    // The strip chart is set to a span of 60 with a unit of 1 named "Seconds".
    QCOMPARE(record.chartSpan(), 60);
    QCOMPARE(record.chartUnit(), 1);
    QCOMPARE(record.chartUnitName(), std::string("Seconds"));
}

// Five icons of 100x50 in a 450x300 window take exactly the places that arrangeIcons computes.
// iconY(5) = 182 fixes where its second row lies.
void DemoNetworkTest::scannersAreArrangedInTheWindowOrInRowsWhenTheyDoNotFit() {
    DemoNetwork line;
    QVERIFY(line.start(5));
    // Room for all: Arrange Icons' grid (4 columns with gaps of 10, 2 rows
    // with gaps of 66).
    core::network::NetworkRecord arranged = core::network::NetworkRecord::createNew();
    line.addTo(arranged, QSize(450, 300), QSize(100, 50));
    const auto expected = core::network::arrangeIcons(5, 450, 300, 100, 50).places;
    QCOMPARE(expected.size(), std::size_t(5));
    for (int address = 1; address <= 5; ++address) {
        QCOMPARE(arranged.iconX(address), expected[address - 1].x);
        QCOMPARE(arranged.iconY(address), expected[address - 1].y);
    }
    QCOMPARE(arranged.iconY(5), 182);

    // A window too small: rows of as many icons as its width takes.
    core::network::NetworkRecord rows = core::network::NetworkRecord::createNew();
    // A 300x80 window falls back to rows. Steps of 116 across (100 + 16) put x at 16 and 132; a
    // third icon would end at 348, past 300, so it goes down a row. Steps of 66 down (50 + 16)
    // give y 16, 82 and 148: icons 1–2, 3–4, then 5.
    line.addTo(rows, QSize(300, 80), QSize(100, 50));
    QCOMPARE(rows.iconX(1), 16);
    QCOMPARE(rows.iconX(2), 132);
    QCOMPARE(rows.iconY(2), 16);
    QCOMPARE(rows.iconX(3), 16);
    QCOMPARE(rows.iconY(3), 82);
    QCOMPARE(rows.iconY(5), 148);
}

void DemoNetworkTest::scenarioSteersTheLineByItsClockAndTellsRefusedSteps() {
    DemoNetwork line;
    QVERIFY(line.start(2, false));
    // Parses scanner 2's raw status record from the bus; value() assumes the bytes always parse.
    const auto status = [&line] {
        return core::protocol::StatusRecord::fromBytes(*line.bus().statusRecord(2)).value();
    };
    QVERIFY(status().flameOn());
    QTest::ignoreMessage(QtWarningMsg, "sptcomm: scenario line 4: flame 7 off: no scanner at address 7");
    // At 0.05 scanner 2 gets reason 7 and its flame goes off; at 0.2 the flame comes back on.
    // QTRY_VERIFY polls until each state appears.
    DemoScenario scenario(line, *sim::parseScenario("# a trip\n0.05 reason 2 7\n0.05 flame 2 off\n"
                                                    "0.1 flame 7 off\n0.2 flame 2 on\n")
                                     .scenario);
    QTRY_VERIFY(!status().flameOn());
    QCOMPARE(int(status().reasonCode()), 7);
    QTRY_VERIFY(status().flameOn());
}

// One row succeeds (demo with --simulate); the others give the exact error text that parse must
// report.
void DemoNetworkTest::scenarioOptionNeedsTheSimulatedLineAndAScenario_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString missing = QDir(QDir::tempPath()).filePath("no-such-scenario.txt");
    QTest::newRow("demo") << QStringList{"--simulate", "--scenario", "demo"} << QString();
    QTest::newRow("without --simulate")
        << QStringList{"--scenario", "demo"} << "--scenario plays on the simulated line only: add --simulate";
    QTest::newRow("no file") << QStringList{"--simulate", "2", "--scenario", missing}
                             << "scenario cannot read " + missing;
    QTest::newRow("no value") << QStringList{"--simulate", "--scenario"}
                              << "--scenario needs demo or a file name";
}

void DemoNetworkTest::scenarioOptionNeedsTheSimulatedLineAndAScenario() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QString said;
    // The program name is prepended as parse expects a full argument list, and any error text is
    // written into said.
    const std::optional<StartOptions> options = StartOptions::parse(QStringList{"sptcomm"} + arguments, said);
    QCOMPARE(said, error);
    // Options are returned exactly when no error was reported; the demo scenario also carries a
    // repeat interval.
    QCOMPARE(options.has_value(), error.isEmpty());
    if (options) {
        QVERIFY(options->scenario.has_value());
        QVERIFY(options->scenario->repeatEvery.has_value());
    }
}

GUITEST_MAIN(DemoNetworkTest)
#include "DemoNetworkTest.moc"
