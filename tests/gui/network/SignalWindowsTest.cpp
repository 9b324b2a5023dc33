// The flame signal and detailed status windows as a scanner icon makes and
// feeds them, against the simulator on a real pseudo-terminal: the waveform
// and readings of the signal data, the 28 status lines with the grey ones of
// older models, View Faults, and the printout to PDF.
#include "gui/analysis/FsDialog.h"
#include "gui/analysis/StatusDialog.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/SignalWindowAdapters.h"
#include "gui/widgets/Plot.h"
#include "support/FlameIconLine.h"
#include "support/ScanLine.h"
#include "support/ScriptedPrompts.h"
#include "support/TestClasses.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace gui::network;
using core::network::DataWindow;
using gui::analysis::FsDialog;
using gui::analysis::StatusDialog;
using guitest::iconSetup;
using guitest::stepUntil;

namespace {

// The two windows of this work, as the program's factory makes them.
void installFactory() {
    // Only the flame signal and detailed status windows are made here, and a Spectrum request
    // falls through to nullptr, so no spectrum window ever opens in these tests.
    FlameIcon::setDataWindowFactory([](FlameIcon& icon, DataWindow window) -> QWidget* {
        switch (window) {
        case DataWindow::FlameSignal:
            return makeFlameSignalWindow(icon);
        case DataWindow::DetailedStatus:
            return makeDetailedStatusWindow(icon);
        case DataWindow::Spectrum:
            break;
        }
        return nullptr;
    });
}

// Counts page objects by matching "/Type /Page" followed by any character but s, which leaves out
// the "/Pages" tree node; for example, a one-page file holds one of each and yields 1. Returns -1
// when the file cannot be opened, as when nothing was printed.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

QString lineText(const StatusDialog& window, int line) {
    return QString::fromStdString(window.lines()[static_cast<std::size_t>(line - 1)].text);
}

} // namespace

// Each test builds its own flame icon on the fixture's simulated line and drives it step by step
// with stepUntil until the awaited state appears.
class SignalWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The fixture is rebuilt for every test, and init stops the test if the simulator's line
        // is not ready.
        fixture.emplace();
        QVERIFY(fixture->line.ready());
        installFactory();
    }
    void cleanup() {
        // The factory is static FlameIcon state, so it is cleared before the fixture and its line
        // are destroyed.
        FlameIcon::setDataWindowFactory({});
        fixture.reset();
    }

    void flameSignalWindowPlotsTheSamples_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("voltsTop");
        // Address 1 is a model 1 scanner with a 5 V axis top, and address 4 is a model 3+ scanner
        // with a 3 V top.
        QTest::newRow("model 1, 5 V") << 1 << 5;
        QTest::newRow("model 3+, 3 V") << 4 << 3;
    }
    void flameSignalWindowPlotsTheSamples() {
        QFETCH(int, address);
        QFETCH(int, voltsTop);
        FlameIcon icon(iconSetup(static_cast<uint8_t>(address), core::network::ICON_BAR, "Boiler 7"),
                       fixture->line.link());
        // The window is opened only once status is known, then signal data is awaited, and one
        // more step lets the window take that data before it is inspected.
        QVERIFY(stepUntil(icon, [&] { return icon.poll().statusKnown(); }));
        icon.openWindow(DataWindow::FlameSignal);
        QVERIFY(stepUntil(icon, [&] { return icon.poll().signalData().has_value(); }));
        guitest::stepAndWait(icon);
        auto* window = qobject_cast<FsDialog*>(icon.dataWindow(DataWindow::FlameSignal));
        QVERIFY(window != nullptr);
        QVERIFY(window->windowTitle().startsWith("Flame Signal - Boiler 7"));
        QCOMPARE(window->plot().axes().yMax, voltsTop);
        QCOMPARE(window->plot().axes().xLabel, std::string("ms"));

        const auto& line = window->plot().series().series(0).points;
        QCOMPARE(line.size(), std::size_t(256));
        const auto samples = icon.poll().signalData()->signalSamples();
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Each sample byte is scaled to 0..5 V whatever the axis top is: 255 gives 5.0 and 51
            // gives 1.0. The value is computed in double and then cast so it matches the plot's
            // float exactly.
            QCOMPARE(line[i].y, static_cast<float>(samples[i] * 5.0 / 255.0));
        }
        // With 256 points, the last one at 498.046875 ms means a spacing of 1.953125 ms (500/256),
        // so point i sits at i*500/256 and i = 255 gives this value.
        QCOMPARE(line.back().x, 498.046875F);
        QVERIFY2(window->readings().startsWith("Flame On     FS = "), qPrintable(window->readings()));
        QVERIFY(window->readings().contains(" VDC     "));

        // The readings must follow the simulator's flame going off on later polls, not only the
        // first sample.
        fixture->line.bus.setFlame(static_cast<uint8_t>(address), false);
        QVERIFY(stepUntil(icon, [&] { return window->readings().startsWith("Flame Off"); }));
        guitest::savePicture(*window, QString("flame-signal-%1.png").arg(address));
    }

    void detailedStatusLinesFollowTheScanner() {
        FlameIcon icon(iconSetup(4, core::network::ICON_BAR, "Boiler 4"), fixture->line.link());
        QVERIFY(
            stepUntil(icon, [&] { return icon.poll().serialNumber() != 0 && icon.poll().statusKnown(); }));
        // showFile with 'E' makes the icon create the DetailedStatus window through the factory,
        // which may happen on a later step, hence the wait.
        icon.showFile('E');
        QVERIFY(stepUntil(icon, [&] { return icon.dataWindow(DataWindow::DetailedStatus) != nullptr; }));
        auto* window = qobject_cast<StatusDialog*>(icon.dataWindow(DataWindow::DetailedStatus));
        QVERIFY(window != nullptr);
        QVERIFY(stepUntil(icon, [&] { return window->dataReceived(); }));
        QCOMPARE(window->windowTitle(), QStringLiteral("Detailed Status - Boiler 4"));
        QCOMPARE(lineText(*window, 1), QStringLiteral("Scanner Name:  Boiler 4"));
        QCOMPARE(lineText(*window, 2), QStringLiteral("Mdl: Talvo3+ SN: 712345 FW: 6.0"));
        QVERIFY(lineText(*window, 3).startsWith("Product Code: "));
        QCOMPARE(lineText(*window, 4), QStringLiteral("Address = 4"));
        QCOMPARE(lineText(*window, 5), QStringLiteral("Active File = A"));
        QCOMPARE(lineText(*window, 6), QStringLiteral("Flame Status = Flame On"));
        QCOMPARE(lineText(*window, 26), QStringLiteral("No Faults Detected"));
        QVERIFY(lineText(*window, 27).startsWith("Input Voltage = "));
        QVERIFY(!window->lines()[26].grey);
        auto* viewFaults = window->findChild<QPushButton*>("viewFaults");
        // View Faults stays hidden while the scanner reports no faults.
        QVERIFY(viewFaults->isHidden());

        fixture->line.bus.setFaultWord(4, 0x00000082);
        QVERIFY(stepUntil(icon, [&] { return lineText(*window, 26) == "Fault(s) Detected !"; }));
        QVERIFY(!viewFaults->isHidden());
        viewFaults->click();
        // The click shows exactly one notice, captioned Faults, whose text begins with the scanner
        // name, a blank line and the critical error heading.
        QCOMPARE(fixture->notices.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(fixture->notices.shown[0].caption), QStringLiteral("Faults"));
        QVERIFY(QString::fromStdString(fixture->notices.shown[0].text)
                    .startsWith("Scanner Name:  Boiler 4 \n \nCritical Error(s) Detected\n"));
        guitest::savePicture(*window, "detailed-status-3plus.png");
    }

    void olderModelsShowTheInputReadingsInGrey() {
        FlameIcon icon(iconSetup(1, core::network::ICON_BAR, "Boiler 1"), fixture->line.link());
        QVERIFY(
            stepUntil(icon, [&] { return icon.poll().serialNumber() != 0 && icon.poll().statusKnown(); }));
        icon.showFile('E');
        QVERIFY(stepUntil(icon, [&] {
            auto* window = qobject_cast<StatusDialog*>(icon.dataWindow(DataWindow::DetailedStatus));
            return window && window->dataReceived();
        }));
        auto* window = qobject_cast<StatusDialog*>(icon.dataWindow(DataWindow::DetailedStatus));
        QCOMPARE(lineText(*window, 2), QStringLiteral("Mdl: Talvo1 SN: 123456 FW: 5.7"));
        QVERIFY(lineText(*window, 3).startsWith("Burner Type: "));
        QCOMPARE(lineText(*window, 27), QStringLiteral("Input Voltage = N/A"));
        QCOMPARE(lineText(*window, 28), QStringLiteral("Input Current = N/A"));
        QVERIFY(window->lines()[26].grey && window->lines()[27].grey);
        QVERIFY(!window->lines()[25].grey);
        guitest::savePicture(*window, "detailed-status-model1.png");
    }

    void printsOnePageOrTwoWithFaults_data() {
        QTest::addColumn<uint32_t>("faultWord");
        QTest::addColumn<int>("pages");
        QTest::newRow("no faults") << uint32_t(0) << 1;
        // A nonzero fault word adds the fault list, which pushes the printout onto a second page.
        QTest::newRow("faults") << uint32_t(0x00080082) << 2;
    }
    void printsOnePageOrTwoWithFaults() {
        QFETCH(uint32_t, faultWord);
        QFETCH(int, pages);
        guitest::ScriptedPrompts prompts;
        QTemporaryDir folder;
        // The fault word is set before the icon exists, and the wait also requires the icon's
        // status to carry it, so the window is printed from status that holds this word.
        fixture->line.bus.setFaultWord(1, faultWord);
        FlameIcon icon(iconSetup(1, core::network::ICON_BAR, "Boiler 1"), fixture->line.link());
        icon.showFile('E');
        QVERIFY(stepUntil(icon, [&] {
            auto* window = qobject_cast<StatusDialog*>(icon.dataWindow(DataWindow::DetailedStatus));
            return window && window->dataReceived() && icon.poll().status().faultWord() == faultWord;
        }));
        auto* window = qobject_cast<StatusDialog*>(icon.dataWindow(DataWindow::DetailedStatus));

        // Cancelled at the print dialog: nothing printed, nothing said.
        window->findChild<QPushButton*>("print")->click();
        // With a PDF path scripted, the second click writes the printout there.
        prompts.pdfPath = folder.filePath("status.pdf");
        window->findChild<QPushButton*>("print")->click();
        // pdfPages returns -1 for a missing file, so matching the expected count also proves the
        // PDF was written.
        QCOMPARE(pdfPages(prompts.pdfPath), pages);
        QVERIFY(fixture->notices.shown.empty());
    }

private:
    // Held in an optional so init can build it and cleanup destroy it for every test.
    std::optional<guitest::FlameIconFixture> fixture;
};

GUITEST_MAIN(SignalWindowsTest)
#include "SignalWindowsTest.moc"
