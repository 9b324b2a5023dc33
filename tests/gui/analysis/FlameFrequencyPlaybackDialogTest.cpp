// The playback window on replay files written to disk: opening and refusing
// files, every button, the slider, and playing to the end on its frame timer.
#include "gui/analysis/FlameFrequencyPlaybackDialog.h"
#include "core/analysis/ReplayFile.h"
#include "core/analysis/SpectrumSeries.h"
#include "gui/services/Intervals.h"
#include "gui/widgets/Plot.h"
#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <optional>

using gui::analysis::FlameFrequencyPlaybackDialog;
using namespace core::analysis;

namespace {

// Five frames, with the trip marker on the middle one (index 2), which the replayTrip button jumps
// to.
constexpr int FRAMES = 5;
constexpr int MARKER = 2;

// Frame k shows its number as its flicker frequency, and a spectrum at -k dB.
ReplayImage recording() {
    ReplayImage image;
    image.setTitle("Flame Frequency - Boiler 1   S/N: Talvo1 - 123456  FW: 5.7");
    image.setFrameCount(FRAMES);
    image.setMarker(MARKER);
    for (int k = 0; k < FRAMES; ++k) {
        RecordingFrame frame;
        RecordingSpectrum spectrum;
        for (std::size_t i = 0; i < spectrum.size(); ++i) {
            // Point i of frame k is at x = 2i, y = -10 - k; frame 0, point 3 is {6, -10}, as
            // opensAtTheFirstFrame expects.
            spectrum[i] = {2.0F * static_cast<float>(i), -10.0F - static_cast<float>(k)};
        }
        frame.setSpectrum(spectrum);
        // The frequency line of frame k stands at x = 20 + k, which shownFrequency() reads back to
        // tell which frame is shown.
        frame.setLine(RecordingLine::Frequency,
                      {RecordingPoint{20.0F + k, -66}, RecordingPoint{20.0F + k, 0}});
        frame.setTopLine("  Flame On     DC =   20.0 dB     AC =    0.0 dB     FS =   " + std::to_string(k) +
                         ".0 dB      ");
        frame.setFlickerFrequency(static_cast<uint16_t>(20 + k));
        frame.setThreshold(-20);
        frame.setBandwidth(6);
        frame.setFileLetter('A');
        image.setFrame(k, frame);
    }
    return image;
}

} // namespace

class FlameFrequencyPlaybackDialogTest : public QObject {
    Q_OBJECT

private slots:
    // A replay frame interval of 5 lets playback reach the end within the QTRY timeout. The file
    // is written before the window exists, and the window starts with no file.
    void init() {
        m_session.emplace();
        gui::services::intervals().replayFrame = 5;
        m_path = m_session->file("recording.fsr");
        QVERIFY(writeReplayFile(m_path.toStdString(), recording()).ok);
        m_window.emplace();
    }
    // Putting intervals() back to its defaults keeps the 5 from reaching the other tests.
    void cleanup() {
        m_window.reset();
        gui::services::intervals() = {};
        m_session.reset();
    }

    void opensAtTheFirstFrame() {
        FlameFrequencyPlaybackDialog& window = *m_window;
        m_session->prompts.files.push_back(m_path);
        // chooseFile takes the queued path through exactly one file prompt, as the caption count
        // then checks.
        QVERIFY(window.chooseFile(m_session->folder.path()));
        QCOMPARE(m_session->prompts.fileCaptions.size(), 1);
        QCOMPARE(window.windowTitle(), QString("Flame Frequency - Boiler 1   S/N: Talvo1 - 123456  FW: 5.7"));
        QCOMPARE(window.position(), 0);
        QVERIFY(!window.playing());
        QCOMPARE(shownFrequency(), 20);
        QCOMPARE(window.texts().column.gain, std::string("Gain =    0.0            "));
        // The replay axis is fixed at -66 with 13 divisions, the same pair FftDialog shows for
        // hardware bytes 0x20 and 0x30.
        QCOMPARE(window.plot().axes().yMin, -66);
        QCOMPARE(window.plot().axes().yDivisions, 13);
        QCOMPARE(window.plot().axes().xDivisions, 10);
        QCOMPARE(window.plot().series().series(0).colour, 0x0000FFu);
        QCOMPARE(window.plot().series().series(0).points[3], (PlotPoint{6.0F, -10.0F}));
        QCOMPARE(button("replayPlay")->text(), QString("Play"));
        window.show();
        guitest::savePicture(window, "FlameFrequencyPlaybackDialog.png");
    }

    // For this five-frame file the slider is 100 x position / FRAMES: position 1 gives 20 and 2
    // gives 40. Back at 0 stays at 0, and Trip jumps to MARKER.
    void buttonsAndSliderMoveThroughTheFrames() {
        QVERIFY(m_window->openFile(m_path));
        const struct {
            const char* button;
            int position;
            int slider;
        } steps[] = {
            {"replayForward", 1, 20}, {"replayForward", 2, 40}, {"replayBack", 1, 20},
            {"replayReset", 0, 0},    {"replayBack", 0, 0},     {"replayTrip", MARKER, 40},
        };
        for (const auto& step : steps) {
            button(step.button)->click();
            QCOMPARE(m_window->position(), step.position);
            QCOMPARE(shownFrequency(), 20 + step.position);
            QCOMPARE(slider()->value(), step.slider);
        }
        // Seven forwards from position 2 stop at the last frame rather than running past it.
        for (int i = 0; i < FRAMES + 2; ++i) {
            button("replayForward")->click();
        }
        QCOMPARE(m_window->position(), FRAMES - 1);
        // trunc(5 x 60 / 100) = 3; the right end is the last frame.
        slider()->setValue(60);
        QCOMPARE(m_window->position(), 3);
        QCOMPARE(shownFrequency(), 23);
        // trunc(5 x 100 / 100) would be 5, one past the end, so the end of the slider is held to
        // FRAMES - 1.
        slider()->setValue(100);
        QCOMPARE(m_window->position(), FRAMES - 1);
    }

    // Playback starts at frame 1 and runs on the single-shot frame timer. It stops one step past
    // the last frame, and a new Play starts again from 0.
    void playsToTheEndThenStartsAgain() {
        QVERIFY(m_window->openFile(m_path));
        auto* timer = m_window->findChild<QTimer*>("replayFrameTimer");
        QVERIFY(timer->isSingleShot());
        button("replayForward")->click();
        button("replayPlay")->click();
        QVERIFY(m_window->playing());
        QCOMPARE(button("replayPlay")->text(), QString("Pause"));
        // Waits for the timer to play the remaining frames in the event loop.
        QTRY_VERIFY(!m_window->playing());
        // Stopped past the last frame, with the last frame shown.
        QCOMPARE(m_window->position(), FRAMES);
        QCOMPARE(shownFrequency(), 20 + FRAMES - 1);
        QCOMPARE(button("replayPlay")->text(), QString("Play"));
        QVERIFY(!timer->isActive());

        button("replayPlay")->click();
        QVERIFY(m_window->playing());
        // No events run between the two clicks, so the timer has not moved the position, and Pause
        // leaves it at 0.
        button("replayPlay")->click();
        QVERIFY(!m_window->playing());
        QVERIFY(!timer->isActive());
        QCOMPARE(m_window->position(), 0);
    }

    // A path that does not exist and a file of 1000 zero bytes, each with the caption and text of
    // the single notice it must bring.
    void refusedFilesAreNotOpened_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << true << "File Error"
                                 << "File Access Error";
        QTest::newRow("short") << QByteArray(1000, '\0') << false << ""
                               << "Error reading flame signal recording file";
    }
    void refusedFilesAreNotOpened() {
        QFETCH(QByteArray, content);
        QFETCH(bool, missing);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const QString path = m_session->file("bad.fsr");
        // For the missing row the path is never created.
        if (!missing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        m_session->prompts.files.push_back(path);
        // run() opens the file through the prompt itself; with a refused file it must show nothing
        // but the notice.
        FlameFrequencyPlaybackDialog::run(m_session->folder.path(), nullptr);
        QCOMPARE(m_session->notices.captions(), QStringList{caption});
        QCOMPARE(m_session->notices.texts(), QStringList{text});
        // No dialog was shown for a file that was refused.
        QVERIFY(m_session->prompts.dialogNames.isEmpty());
    }

private:
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(name); }
    QSlider* slider() const { return m_window->findChild<QSlider*>("replaySlider"); }
    // Truncates the x value of the frequency line's first point, so frame k gives 20 + k.
    int shownFrequency() const {
        return static_cast<int>(
            m_window->plot().series().series(core::analysis::SERIES_FREQUENCY).points[0].x);
    }

    std::optional<guitest::ScriptedSession> m_session;
    QString m_path;
    std::optional<FlameFrequencyPlaybackDialog> m_window;
};

GUITEST_MAIN(FlameFrequencyPlaybackDialogTest)
#include "FlameFrequencyPlaybackDialogTest.moc"
