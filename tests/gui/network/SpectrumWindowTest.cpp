// The spectrum window as the program makes it for a scanner icon on the
// simulated line: fed from the icon's poll, its scale taken over by the
// icon's bar, closed through the icon, and recording a flame-off trip and a
// manual sample from the simulator's scanner, and the trips of two burners
// that go out in the same second.
#include "core/analysis/ReplayFile.h"
#include "gui/analysis/FftDialog.h"
#include "gui/analysis/FsDialog.h"
#include "gui/analysis/StatusDialog.h"
#include "gui/network/DataWindowFactory.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/SpectrumWindowAdapter.h"
#include "gui/widgets/Plot.h"
#include "support/FlameIconLine.h"
#include "support/ScanLine.h"
#include "support/ScriptedPrompts.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace gui::network;
using core::network::DataWindow;
using gui::analysis::FftDialog;
using guitest::iconSetup;
using guitest::stepUntil;

// The factory installed here makes only the spectrum window and points its recordings at a
// temporary documents folder that is new for each test.
class SpectrumWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture.emplace();
        QVERIFY(fixture->line.ready());
        // The documents folder and scripted prompts are recreated per test; the prompts answer
        // file dialogs from their files list.
        documents.emplace();
        prompts.emplace();
        FlameIcon::setDataWindowFactory([this](FlameIcon& icon, DataWindow kind) -> QWidget* {
            // The lambda captures this and reads documents when it is called, so cleanup clears
            // the factory before it resets prompts, documents and fixture.
            return kind == DataWindow::Spectrum ? makeSpectrumWindow(icon, documents->path()) : nullptr;
        });
    }
    void cleanup() {
        FlameIcon::setDataWindowFactory({});
        prompts.reset();
        documents.reset();
        fixture.reset();
    }

    // dataWindowFactory() is the program's own factory, not the test's, and the test owns each
    // widget it makes through unique_ptr until the end of this scope.
    void programsFactoryMakesEachKindOfWindow() {
        FlameIcon icon(iconSetup(1), fixture->line.link());
        const IconDataWindows::Factory factory = dataWindowFactory();
        const std::unique_ptr<QWidget> spectrum(factory(icon, DataWindow::Spectrum));
        const std::unique_ptr<QWidget> signal(factory(icon, DataWindow::FlameSignal));
        const std::unique_ptr<QWidget> status(factory(icon, DataWindow::DetailedStatus));
        QVERIFY(qobject_cast<FftDialog*>(spectrum.get()) != nullptr);
        QVERIFY(qobject_cast<gui::analysis::FsDialog*>(signal.get()) != nullptr);
        QVERIFY(qobject_cast<gui::analysis::StatusDialog*>(status.get()) != nullptr);
    }

    void windowShowsTheIconsSpectrumAndTheBarTakesItsScale() {
        // A model 3+ scanner (hardware 0x20) on an icon made with -42 dB.
        FlameIcon icon(iconSetup(4, core::network::ICON_BAR, "Burner 4"), fixture->line.link());
        QVERIFY(
            stepUntil(icon, [&] { return icon.poll().serialNumber() != 0 && icon.poll().statusKnown(); }));
        // Four poll steps are awaited so the icon's bar shows the scale the icon was made with
        // before any window exists.
        QVERIFY(stepUntil(icon, [&] { return icon.poll().pollStepCount() >= 4; }));
        QCOMPARE(icon.poll().view().lowerEndDb(), -42);

        icon.openWindow(DataWindow::Spectrum);
        QVERIFY(stepUntil(icon, [&] {
            auto* window = qobject_cast<FftDialog*>(icon.dataWindow(DataWindow::Spectrum));
            return window != nullptr && !window->texts().topLine.empty();
        }));
        auto* window = qobject_cast<FftDialog*>(icon.dataWindow(DataWindow::Spectrum));
        QCOMPARE(window->windowTitle(),
                 QString("Flame Frequency - Burner 4   S/N: Talvo3+ - 712345  FW: 6.0"));
        // The window's lower axis is -66 dB for this model 3+ scanner, deeper than the icon's -42.
        QCOMPARE(window->lowerAxis(), -66);
        QCOMPARE(window->texts().column.flickerFrequency, std::string("Flicker Freq = 28  Hz   "));
        QCOMPARE(window->texts().column.threshold, std::string("Threshold = -20 dB   "));
        QCOMPARE(window->texts().column.bandwidth, std::string("Bandwidth = 6   Hz   "));
        QVERIFY(window->texts().topLine.starts_with("  Flame On     DC = "));
        const auto& series = window->plot().series();
        // Series 2 is the vertical flicker marker at 28 Hz, running from the lower axis at -66 up
        // to 0 dB and matching the flicker text.
        QCOMPARE(series.series(2).points, (std::vector<core::analysis::PlotPoint>{{28, -66}, {28, 0}}));
        // The spectrum series holds 128 points.
        QCOMPARE(series.series(0).points.size(), std::size_t(128));
        // The bar follows the scanner's scale once the window is there.
        QCOMPARE(icon.poll().view().lowerEndDb(), -66);
        guitest::stepAndWait(icon);
        guitest::stepAndWait(icon);
        guitest::savePicture(*window, "SpectrumWindow.png");

        // Closing clears the icon's wish for the window at once, while the icon lets go of the
        // window only on a later step.
        window->close();
        QVERIFY(!icon.poll().windowWanted(DataWindow::Spectrum));
        QVERIFY(stepUntil(icon, [&] { return icon.dataWindow(DataWindow::Spectrum) == nullptr; }));
    }

    // A trip recording and a short manual sample run side by side from the same window.
    void tripAndSampleRecordedFromTheSimulator() {
        FlameIcon icon(iconSetup(1, core::network::ICON_BAR, "Boiler 1"), fixture->line.link());
        icon.openWindow(DataWindow::Spectrum);
        QVERIFY(stepUntil(icon, [&] {
            return icon.dataWindow(DataWindow::Spectrum) != nullptr && icon.poll().serialNumber() != 0;
        }));
        auto* window = qobject_cast<FftDialog*>(icon.dataWindow(DataWindow::Spectrum));
        auto* status = window->findChild<QLabel*>("recorderStatus");
        QAction* trips = window->findChild<QAction*>("actionRecordTrips");
        trips->trigger();
        QVERIFY(trips->isChecked());
        window->findChild<QAction*>("actionRecordShortSample")->trigger();
        const QString chosen = QDir(documents->path()).filePath("sample.fsr");
        // The file name is queued before the sample completes, so the save prompt that comes later
        // takes it from the scripted list.
        prompts->files.push_back(chosen);

        // Ten steps build up frames before the trip, which is what lets the marker be at least 10.
        for (int i = 0; i < 10; ++i) {
            guitest::stepAndWait(icon);
        }
        QCOMPARE(status->text(), QString("Recording"));
        fixture->line.bus.setFlame(1, false);
        QVERIFY(stepUntil(icon, [&] { return status->text() == "Trip detected! Saving recording"; }));
        const QDir folder(QDir(documents->path()).filePath("SptComm Flame Signal Recordings"));
        // The saving takes several steps, so up to 150 are allowed for the trip file to appear.
        QVERIFY(stepUntil(
            icon, [&] { return !folder.entryList({"FlameOffTrip *.fsr"}).isEmpty(); }, 150));
        // Armed again for the next trip.
        QCOMPARE(status->text(), QString("Wachting for trip"));
        QVERIFY(trips->isChecked());

        const QString tripFile = folder.filePath(folder.entryList({"FlameOffTrip *.fsr"}).value(0));
        const auto trip = core::analysis::readReplayFile(tripFile.toStdString());
        QVERIFY2(trip.ok(), trip.reason.c_str());
        // The marker is the first Flame Off frame: the file holds the marker's frames before it
        // and 120 from it on, so a marker of 10 gives 130 frames.
        const int marker = trip.image->marker();
        QVERIFY(marker >= 10);
        QCOMPARE(trip.image->frameCount(), marker + 120);
        QVERIFY(trip.image->frame(marker - 1).topLine().starts_with("  Flame On "));
        QVERIFY(trip.image->frame(marker).topLine().starts_with("  Flame Off "));
        QCOMPARE(QString::fromStdString(trip.image->title()), window->windowTitle());
        // The recording keeps the -42 dB lower axis of this model 1 scanner, not the -66 of the
        // model 3+.
        QCOMPARE(trip.image->lowerAxis(), -42);

        // The sample ran beside it and was offered once its 120 frames were in,
        // named with the first-out text of the trip.
        QTRY_COMPARE(prompts->fileCaptions.size(), 1);
        // The proposed name ends with the icon's first-out text and .fsr.
        QVERIFY(prompts->proposedPaths.value(0).endsWith(icon.firstOutText() + ".fsr"));
        const auto sample = core::analysis::readReplayFile(chosen.toStdString());
        QVERIFY2(sample.ok(), sample.reason.c_str());
        QCOMPARE(sample.image->frameCount(), 120);
        // The sample's marker is its last frame, 119 of the 120 frames numbered from 0.
        QCOMPARE(sample.image->marker(), 119);
        QCOMPARE(QString::fromStdString(sample.image->firstOutText()), icon.firstOutText());
    }

    // A boiler trip: both burners' flames go out at once, and both windows
    // name their recordings after the same second.
    void tripsOfTheSameSecondKeepARecordingEach() {
        // A fixed clock hands both windows the same second, so their trip file names collide;
        // tm_year counts from 1900 and tm_mon from 0.
        std::tm tripSecond{};
        tripSecond.tm_year = 2026 - 1900;
        tripSecond.tm_mon = 11;
        tripSecond.tm_mday = 13;
        tripSecond.tm_hour = 15;
        tripSecond.tm_min = 42;
        tripSecond.tm_sec = 10;
        // Replaces init's factory for this test only, passing the fixed clock; cleanup clears it
        // as usual.
        FlameIcon::setDataWindowFactory([this, tripSecond](FlameIcon& icon, DataWindow kind) -> QWidget* {
            return kind == DataWindow::Spectrum
                       ? makeSpectrumWindow(icon, documents->path(), [tripSecond] { return tripSecond; })
                       : nullptr;
        });
        FlameIcon first(iconSetup(1, core::network::ICON_BAR, "Boiler 1"), fixture->line.link());
        FlameIcon second(iconSetup(4, core::network::ICON_BAR, "Boiler 4"), fixture->line.link());
        std::vector<FftDialog*> windows;
        // Each icon gets its spectrum window, waits for its serial number, and has trip recording
        // switched on.
        for (FlameIcon* icon : {&first, &second}) {
            icon->openWindow(DataWindow::Spectrum);
            QVERIFY(stepUntil(*icon, [&] {
                return icon->dataWindow(DataWindow::Spectrum) != nullptr && icon->poll().serialNumber() != 0;
            }));
            windows.push_back(qobject_cast<FftDialog*>(icon->dataWindow(DataWindow::Spectrum)));
            windows.back()->findChild<QAction*>("actionRecordTrips")->trigger();
        }
        guitest::stepAndWait(first);
        guitest::stepAndWait(second);

        fixture->line.bus.setFlame(1, false);
        fixture->line.bus.setFlame(4, false);
        const QDir folder(QDir(documents->path()).filePath("SptComm Flame Signal Recordings"));
        // The second file saved in the same second gets " (2)" before the extension, and it sorts
        // first because a space comes before a period.
        const QStringList expected{"FlameOffTrip 2026-12-13 154210 (2).fsr",
                                   "FlameOffTrip 2026-12-13 154210.fsr"};
        // Both icons are stepped, up to 300 times, until the folder listing matches; the
        // comparison below then reports the final listing if it never does.
        for (int step = 0; step < 300 && folder.entryList(QDir::Files, QDir::Name) != expected; ++step) {
            guitest::stepAndWait(first);
            guitest::stepAndWait(second);
        }
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), expected);
        // No File Access Error notice appears, so the clash was settled by renaming rather than by
        // a failed save.
        QCOMPARE(fixture->notices.texts().filter("File Access Error"), QStringList());

        // Each window's recording is there, whichever saved first.
        QStringList titles;
        // Which window saved first is unknown, so the titles are compared as sorted lists, and
        // distinct window titles show that each window kept its own file.
        for (const QString& name : expected) {
            const auto trip = core::analysis::readReplayFile(folder.filePath(name).toStdString());
            QVERIFY2(trip.ok(), trip.reason.c_str());
            QVERIFY(trip.image->frame(trip.image->marker()).topLine().starts_with("  Flame Off "));
            titles << QString::fromStdString(trip.image->title());
        }
        titles.sort();
        QStringList windowTitles{windows[0]->windowTitle(), windows[1]->windowTitle()};
        windowTitles.sort();
        QCOMPARE(titles, windowTitles);
        QVERIFY(windowTitles[0] != windowTitles[1]);
    }

private:
    // The optionals let init build and cleanup destroy the fixture, documents folder and prompts
    // for every test.
    std::optional<guitest::FlameIconFixture> fixture;
    std::optional<QTemporaryDir> documents;
    std::optional<guitest::ScriptedPrompts> prompts;
};

GUITEST_MAIN(SpectrumWindowTest)
#include "SpectrumWindowTest.moc"
