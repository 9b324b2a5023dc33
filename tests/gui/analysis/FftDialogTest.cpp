// The spectrum window fed with replies as its icon hands them over: its nine
// lines in their colours and pens, its texts, the scale following the
// hardware byte, the overlay and threshold commands, the screenshot, and the
// manual sample through the save dialog.
#include "gui/analysis/FftDialog.h"
#include "core/analysis/ReplayFile.h"
#include "core/io/ByteOrder.h"
#include "gui/widgets/Plot.h"
#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <vector>

using gui::analysis::FftDialog;
using namespace core::analysis;

namespace {

// Builds a raw reply of FILE_STATUS_SIZE bytes, all zero except what the constructor and the
// chained setters write, and parses it with data() only when a test hands it to the window. Each
// setter returns *this, so one expression can change a single bin or status field of the default
// reply.
struct Reply {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(core::protocol::FILE_STATUS_SIZE, 0);

    // Every one of the SPECTRUM_BINS bins gets the same level, so one whole frame can be told from
    // another by that level alone, as the overlay test does with Reply(-35) against Reply(-20).
    explicit Reply(int8_t floor = -40) {
        bytes[0] = 4;
        bytes[1] = 0x41;
        for (std::size_t i = 0; i < core::protocol::SPECTRUM_BINS; ++i) {
            bin(i, floor);
        }
        statusWord(4, 0x1068); // flicker 10 dB
        statusWord(6, 2046);   // DC 20 dB
        statusWord(18, 2122);  // AC 0 dB
        statusByte(8, 200);
        statusByte(9, 120); // -28 dB
        statusByte(10, 0x01);
        statusByte(20, 28);
        statusByte(21, 7);
    }
    // The index counts from DATA_STATUS, not from the start of the vector, so statusByte(11, ...)
    // writes byte DATA_STATUS + 11.
    Reply& statusByte(std::size_t index, uint8_t value) {
        bytes[core::protocol::DATA_STATUS + index] = value;
        return *this;
    }
    // Writes two bytes through core::io::putU16, in its byte order, so statusWord(4, ...) fills
    // status bytes 4 and 5.
    Reply& statusWord(std::size_t index, uint16_t value) {
        core::io::putU16(bytes, core::protocol::DATA_STATUS + index, value);
        return *this;
    }
    // The signed level is stored as its two's-complement byte; -30, for example, is stored as
    // 0xE2.
    Reply& bin(std::size_t index, int8_t level) {
        bytes[core::protocol::DATA_SPECTRUM + index] = static_cast<uint8_t>(level);
        return *this;
    }
    // Dereferences what fromBytes returns without a check, so every Reply a test builds has to be
    // one that fromBytes accepts.
    core::protocol::StatusWithData data() const { return *core::protocol::StatusWithData::fromBytes(bytes); }
};

// A straight segment given by its two end points, the form in which the window stores its marker
// lines: equal x values give a vertical line, equal y values a horizontal one.
std::vector<PlotPoint> line(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

} // namespace

// Each slot gets a new ScriptedSession and a shown FftDialog from init(), and cleanup() drops
// both, so no state carries over from one slot to the next.
class FftDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The session is created before the window and the window is destroyed first. documentsFolder
    // points into the session's folder, so the recording test finds its "SptComm Flame Signal
    // Recordings" folder there.
    void init() {
        m_session.emplace();
        gui::analysis::FftDialogSetup setup;
        setup.scannerName = "Boiler 4";
        setup.address = 4;
        setup.lowerAxis = -42;
        setup.firstOutText = [] { return std::string("Signal Below Threshold"); };
        setup.documentsFolder = m_session->folder.path();
        m_window.emplace(std::move(setup));
        m_window->show();
    }
    // Reverse of init: the window goes while the session it was built under still exists.
    void cleanup() {
        m_window.reset();
        m_session.reset();
    }

    // One default reply with bin 10 raised to -30 dB and the threshold lines switched on, checked
    // series by series against fixed points, colours and pens.
    void linesAndTextsOfTheDesignsExample() {
        FftDialog& window = *m_window;
        QCOMPARE(window.windowTitle(), QString("Flame Frequency Response  -  Boiler 4"));
        // The thresholds are switched on before the reply arrives; thresholdLinesComeAndGo shows
        // that series 7 and 8 only fill on a reply that comes after the switch.
        window.findChild<QAction*>("actionTotalFlameFailureThresholds")->trigger();
        window.showReply(Reply().bin(10, -30).data());

        const PlotSeriesStore& series = window.plot().series();
        // Bin i is plotted at x = 2i, so bin 10 lands at x = 20 and bin 64 at x = 128; the
        // remaining 127 points keep the floor level of -40.
        QCOMPARE(series.series(0).points.size(), std::size_t(128));
        QCOMPARE(series.series(0).points[10], (PlotPoint{20.0F, -30.0F}));
        struct Expected {
            int index;
            std::vector<PlotPoint> points;
            uint32_t colour;
            PlotPen pen;
        };
        // The vertical lines run from the opening lower axis of -42 up to 0. The threshold step
        // (series 7 and 8) has its level at -36, 6 dB above that axis; thresholdLinesComeAndGo
        // expects -48 with an axis of -54.
        const Expected expected[] = {
            {2, line(28, -42, 28, 0), 0xFF0000, PlotPen::Solid},
            {3, line(31, -42, 31, 0), 0, PlotPen::Dash},
            {4, line(25, -42, 25, 0), 0, PlotPen::Dash},
            {5, line(20, -28, 36, -28), 0, PlotPen::Solid},
            {6, line(25, 10, 31, 10), 0xFF0000, PlotPen::Solid},
            {7, line(0, -36, 20, -36), 0xFF0000, PlotPen::Dot},
            {8, line(20, -42, 20, -36), 0xFF0000, PlotPen::Dot},
        };
        for (const Expected& e : expected) {
            QCOMPARE(series.series(e.index).points, e.points);
            QCOMPARE(series.series(e.index).colour, e.colour);
            QCOMPARE(series.series(e.index).pen, e.pen);
        }
        // The spectrum is blue, unlike the red and black marker lines above.
        QCOMPARE(series.series(0).colour, 0x0000FFu);
        // The spectrum lies over the setpoint lines, which lie over the thresholds.
        QVERIFY(series.series(0).drawnAt > series.series(5).drawnAt);
        QVERIFY(series.series(6).drawnAt > series.series(8).drawnAt);
        // Series 1 holds the memorized overlay and stays empty because the overlay command was
        // never triggered.
        QVERIFY(series.series(1).points.empty());

        // A fixed-width line, padded with spaces. DC, AC and FS show the values that the
        // constructor's status words are commented with.
        QCOMPARE(window.texts().topLine,
                 std::string("  Flame On     DC =   20.0 dB     AC =    0.0 dB     FS =   10.0 dB      "));
        QCOMPARE(window.texts().column.threshold, std::string("Threshold = -28 dB   "));
        QCOMPARE(window.texts().column.bandwidth, std::string("Bandwidth = 7   Hz   "));
        // Writes a picture of the window as it stands after this reply.
        guitest::savePicture(window, "FftDialog.png");
    }

    // Each row sets status byte 11 and expects the lower axis and the y divisions. Every row fits
    // divisions = (12 - yMin) / 6: (12 + 42) / 6 = 9, (12 + 54) / 6 = 11, (12 + 66) / 6 = 13. 0x20
    // and 0x30 give the same -66.
    void lowerAxisFollowsTheHardwareByte_data() {
        QTest::addColumn<int>("hardware");
        QTest::addColumn<int>("lowerAxis");
        QTest::addColumn<int>("yDivisions");
        QTest::newRow("0x05") << 0x05 << -42 << 9;
        QTest::newRow("0x15") << 0x15 << -54 << 11;
        QTest::newRow("0x20") << 0x20 << -66 << 13;
        QTest::newRow("0x30") << 0x30 << -66 << 13;
    }
    void lowerAxisFollowsTheHardwareByte() {
        QFETCH(int, hardware);
        QFETCH(int, lowerAxis);
        QFETCH(int, yDivisions);
        FftDialog& window = *m_window;
        // The first reply fixes the axis at -42, so each row checks a change away from a known
        // starting value.
        window.showReply(Reply().statusByte(11, 0x05).data());
        QCOMPARE(window.lowerAxis(), -42);
        window.showReply(Reply().statusByte(11, static_cast<uint8_t>(hardware)).data());
        QCOMPARE(window.lowerAxis(), lowerAxis);
        QCOMPARE(window.plot().axes().yMin, lowerAxis);
        QCOMPARE(window.plot().axes().yMax, 12);
        QCOMPARE(window.plot().axes().yDivisions, yDivisions);
        // The x axis keeps the divisions it was made with.
        QCOMPARE(window.plot().axes().xDivisions, 6);
        // Series 2 starts at the new lower axis, so the vertical lines are redrawn whenever the
        // axis changes.
        QCOMPARE(window.plot().series().series(2).points[0].y, float(lowerAxis));
    }

    // The overlay is a single snapshot: it is taken from the first reply after it is switched on
    // and is kept through the replies that follow.
    void overlayMemorizesTheNextSpectrum() {
        FftDialog& window = *m_window;
        QAction* overlay = window.findChild<QAction*>("actionMemorizeOverlaySpectrum");
        window.showReply(Reply(-41).data());
        // A reply that came before the trigger (-41) is not memorized, and nothing is drawn until
        // the next reply.
        overlay->trigger();
        QVERIFY(overlay->isChecked());
        QVERIFY(window.plot().series().series(1).points.empty());
        window.showReply(Reply(-35).data());
        // This later reply at -20 must not replace the -35 frame already memorized.
        window.showReply(Reply(-20).data());
        const std::vector<PlotPoint>& memorized = window.plot().series().series(1).points;
        QCOMPARE(memorized.size(), std::size_t(128));
        // Bin 64 is at x = 2 x 64 = 128, with the level of the frame it was memorized from.
        QCOMPARE(memorized[64], (PlotPoint{128.0F, -35.0F}));
        QCOMPARE(window.plot().series().series(1).colour, 0u);

        // Switching the overlay off clears series 1 at once, without waiting for a reply.
        overlay->trigger();
        QVERIFY(!overlay->isChecked());
        QVERIFY(window.plot().series().series(1).points.empty());
        window.showReply(Reply(-30).data());
        QVERIFY(window.plot().series().series(1).points.empty());
        // On again: the next spectrum, not the one memorized before.
        overlay->trigger();
        window.showReply(Reply(-25).data());
        QCOMPARE(window.plot().series().series(1).points[64], (PlotPoint{128.0F, -25.0F}));
    }

    void thresholdLinesComeAndGo() {
        FftDialog& window = *m_window;
        QAction* thresholds = window.findChild<QAction*>("actionTotalFlameFailureThresholds");
        // With the thresholds off, a reply leaves series 7 empty.
        window.showReply(Reply().statusByte(11, 0x10).data());
        QVERIFY(window.plot().series().series(7).points.empty());
        thresholds->trigger();
        QVERIFY(thresholds->isChecked());
        // The trigger alone draws nothing; a new reply with the same hardware byte draws the step
        // at -48, down to the lower axis of -54.
        window.showReply(Reply().statusByte(11, 0x10).data());
        QCOMPARE(window.plot().series().series(7).points, line(0, -48, 20, -48));
        QCOMPARE(window.plot().series().series(8).points, line(20, -54, 20, -48));
        // Switching off clears both threshold series without a further reply.
        thresholds->trigger();
        QVERIFY(window.plot().series().series(7).points.empty());
        QVERIFY(window.plot().series().series(8).points.empty());
    }

    // Clearing the clipboard first keeps an image left over from an earlier run from passing the
    // size check.
    void screenshotGoesToTheClipboard() {
        FftDialog& window = *m_window;
        window.showReply(Reply().data());
        QGuiApplication::clipboard()->clear();
        window.findChild<QAction*>("actionTakeScreenshot")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), window.size());
        QCOMPARE(m_session->notices.captions(), QStringList{"Success"});
        QCOMPARE(m_session->notices.texts(), QStringList{"Image copied to clipboard"});
    }

    // A short recording runs over 120 replies. It refuses a second start, blinks its status label,
    // then proposes a file name through the save prompt and writes the file that was chosen.
    void shortSampleIsOfferedUnderItsProposedName() {
        FftDialog& window = *m_window;
        auto* status = window.findChild<QLabel*>("recorderStatus");
        window.findChild<QAction*>("actionRecordShortSample")->trigger();
        // A second start only says that one is running.
        window.findChild<QAction*>("actionRecordLongSample")->trigger();
        QCOMPARE(
            m_session->notices.texts(),
            QStringList{"Sample recording already in progress. Wait for the current recording to complete "
                        "before starting another."});
        QCOMPARE(m_session->notices.captions(), QStringList{""});

        const QString chosen = m_session->file("chosen.fsr");
        // The chosen path is queued before the frames arrive, because the save prompt comes when
        // the recording ends.
        m_session->prompts.files.push_back(chosen);
        std::vector<bool> shown;
        // After each reply the label's visibility is recorded. The text is checked for frames 0 to
        // 118 only, because the 120th frame ends the recording.
        for (int frame = 0; frame < 120; ++frame) {
            window.showReply(Reply().statusByte(3, 1).data());
            shown.push_back(status->isVisible());
            if (frame < 119) {
                QCOMPARE(status->text(), QString("Recording"));
            }
        }
        // It blinks: hidden at every third frame.
        QCOMPARE(shown[0], true);
        QCOMPARE(shown[1], true);
        // Frames 2 and 5, the third and sixth, are the hidden ones.
        QCOMPARE(shown[2], false);
        QCOMPARE(shown[5], false);
        QCOMPARE(shown[6], true);
        QVERIFY(!status->isVisible());
        // Waits, because the save prompt may only be shown once the event loop has run.
        QTRY_COMPARE(m_session->prompts.fileCaptions.size(), 1);

        const QString folder = QDir(m_session->folder.path()).filePath("SptComm Flame Signal Recordings");
        QVERIFY(QDir(folder).exists());
        // proposedPaths records the path offered to the operator, while the chosen path answers
        // it.
        const QString proposed = m_session->prompts.proposedPaths.value(0);
        QCOMPARE(QFileInfo(proposed).path(), folder);
        QVERIFY2(QFileInfo(proposed).fileName().startsWith("FlameRecording30sec "), qPrintable(proposed));
        QVERIFY2(proposed.endsWith(" .fsr"), qPrintable(proposed)); // no trip yet: no first-out text

        const ReplayReadResult read = readReplayFile(chosen.toStdString());
        QVERIFY2(read.ok(), read.reason.c_str());
        QCOMPARE(read.image->frameCount(), 120);
        // The marker is 119, the index of the last of the 120 frames.
        QCOMPARE(read.image->marker(), 119);
        // The file carries the same title as the window.
        QCOMPARE(read.image->title(), std::string("Flame Frequency Response  -  Boiler 4"));
        QCOMPARE(read.image->frame(119).fileLetter(), 'B');
    }

    // A single close() has to emit closed exactly once.
    void closingTellsTheIcon() {
        QSignalSpy closed(&*m_window, &FftDialog::closed);
        m_window->close();
        QCOMPARE(closed.count(), 1);
    }

private:
    // Optional members, so that init() and cleanup() can build and drop them for each slot.
    std::optional<guitest::ScriptedSession> m_session;
    std::optional<FftDialog> m_window;
};

GUITEST_MAIN(FftDialogTest)
#include "FftDialogTest.moc"
