/*
 * Runs one scanner's spectrum window: showReply turns each reply into a SpectrumUpdate, rescales
 * the dB axis when the hardware nibble changes, draws the series, repaints the texts' band only
 * when a text changed, and hands the frame to the recorder. The menu toggles the memorized overlay
 * and the failure thresholds, which drawSeries reads, and starts samples through the recorder.
 * Trip recordings are saved during the poll step, while sample recordings are offered afterwards
 * through a queued call.
 */
#include "gui/analysis/FftDialog.h"

#include "gui/analysis/FlameFrequencyPlaybackDialog.h"
#include "gui/analysis/RecordingFiles.h"
#include "gui/analysis/SpectrumSeriesDrawing.h"
#include "gui/services/Notices.h"
#include "gui/widgets/Plot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <ctime>

namespace gui::analysis {

using namespace core::analysis;

namespace {

// Dialog 148 is 282 x 175 dialog units.
constexpr QSize SPECTRUM_WINDOW_SIZE(846, 525);

PlotAxes spectrumAxes(int lowerAxis) {
    // 6 dB to a y division; the x divisions follow the y range's size.
    const int yDivisions = 2 - lowerAxis / 6;
    return {"Hz", "dB", SPECTRUM_MAX_HZ, 0, SPECTRUM_TOP_DB, lowerAxis, yDivisions - 3, yDivisions};
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's zeroed struct instead of a shared static one.
    localtime_r(&now, &local);
    return local;
}

} // namespace

FftDialog::FftDialog(FftDialogSetup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)),
      m_plot(new widgets::Plot(spectrumAxes(m_setup.lowerAxis), this)),
      m_recorderStatus(new QLabel(QStringLiteral("Recording..."), this)), m_lowerAxis(m_setup.lowerAxis) {
    setObjectName(QStringLiteral("FftDialog"));
    setWindowTitle(QString::fromUtf8(SPECTRUM_WINDOW_TITLE.data(),
                                     static_cast<qsizetype>(SPECTRUM_WINDOW_TITLE.size())) +
                   m_setup.scannerName);
    setModal(false);
    resize(SPECTRUM_WINDOW_SIZE);

    m_plot->setObjectName(QStringLiteral("spectrumPlot"));
    // The overlay paints the current m_texts on every repaint of the plot.
    m_plot->setOverlay([this](QPainter& painter) {
        paintSpectrumTexts(painter, m_plot->width(), m_texts, m_plot->backgroundColour());
    });
    m_recorderStatus->setObjectName(QStringLiteral("recorderStatus"));
    // Blinking must not move the plot: the label keeps its room while hidden.
    QSizePolicy policy = m_recorderStatus->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_recorderStatus->setSizePolicy(policy);
    m_recorderStatus->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_plot, 1);
    layout->addWidget(m_recorderStatus);
    buildMenu();
}

FftDialog::~FftDialog() = default;

void FftDialog::buildMenu() {
    auto* bar = new QMenuBar(this);
    // layout() exists only because the constructor created the layout before calling buildMenu.
    layout()->setMenuBar(bar);
    const auto command = [this](QMenu* menu, const char* text, const char* name, auto slot) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromUtf8(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("menuSpectrumView"));
    m_overlayAction = command(view, "Memorize/Overlay Spectrum", "actionMemorizeOverlaySpectrum",
                              &FftDialog::toggleOverlay);
    m_thresholdsAction = command(view, "Total Flame Failure Thresholds", "actionTotalFlameFailureThresholds",
                                 &FftDialog::toggleThresholds);
    command(view, "Take a Screenshot", "actionTakeScreenshot", &FftDialog::takeScreenshot);

    QMenu* recording = bar->addMenu(QStringLiteral("Recording"));
    recording->setObjectName(QStringLiteral("menuRecording"));
    // The check mark is set from what the recorder reports after toggling, not left to Qt's own
    // toggling of the action.
    m_tripAction = command(recording, "Automatically save recording of flame-off trips", "actionRecordTrips",
                           [this] { m_tripAction->setChecked(m_recorder.toggleTripCapture()); });
    command(recording, "Record short sample (30 seconds of playback)", "actionRecordShortSample",
            [this] { startSample(SampleLength::Short); });
    command(recording, "Record long sample (60 seconds of playback)", "actionRecordLongSample",
            [this] { startSample(SampleLength::Long); });
    command(recording, "View Flame Frequency Replay File (.fsr)", "actionViewReplayFile",
            [this] { FlameFrequencyPlaybackDialog::run(m_setup.documentsFolder, this); });

    for (QAction* checked : {m_overlayAction, m_thresholdsAction, m_tripAction}) {
        checked->setCheckable(true);
    }
}

void FftDialog::showReply(const core::protocol::StatusWithData& reply) {
    const SpectrumUpdate update = spectrumUpdate(reply);
    // The axis is rescaled before drawing, so the new series are drawn against the new dB range.
    rescale(update.readings.hardwareNibble);
    // The spectrum memorized is the one from the first reply after the overlay was switched on.
    if (m_captureNext) {
        m_memorized = update.series.spectrum;
        m_captureNext = false;
    }
    drawSeries(update);

    const SpectrumTexts texts{update.topLine, update.column};
    // The texts are compared field by field, and the band is repainted only if at least one of
    // them differs.
    if (texts.topLine != m_texts.topLine || texts.column.gain != m_texts.column.gain ||
        texts.column.flickerFrequency != m_texts.column.flickerFrequency ||
        texts.column.threshold != m_texts.column.threshold ||
        texts.column.bandwidth != m_texts.column.bandwidth || texts.column.file != m_texts.column.file) {
        m_texts = texts;
        // Only the texts' band is painted again; the axes stay as they are.
        m_plot->update(spectrumTextBounds(m_plot->width()));
    }
    record(update);
}

void FftDialog::rescale(int hardwareNibble) {
    // The optional starts empty, so the first reply always goes through; later replies with the
    // same nibble return here.
    if (m_hardwareNibble == hardwareNibble) {
        return;
    }
    m_hardwareNibble = hardwareNibble;
    const int lowerAxis = spectrumLowerAxis(hardwareNibble);
    // Two nibbles that map to the same lower axis leave the y range alone, and so does a first
    // reply whose axis matches the one the window opened with.
    if (lowerAxis != m_lowerAxis) {
        m_lowerAxis = lowerAxis;
        const PlotAxes axes = spectrumAxes(lowerAxis);
        m_plot->setYRange(axes.yMax, axes.yMin, axes.yDivisions);
    }
}

void FftDialog::drawSeries(const SpectrumUpdate& update) {
    const SpectrumSeries& series = update.series;
    widgets::Plot& plot = *m_plot;
    // The failure series are drawn only while thresholds are switched on.
    if (m_thresholds) {
        drawSpectrumSeries(plot, series.failureLevel, SERIES_FAILURE_LEVEL);
        drawSpectrumSeries(plot, series.failureEdge, SERIES_FAILURE_EDGE);
    }
    // The setpoint lines are always shown: the window has no command to hide them.
    drawSpectrumSeries(plot, series.flicker, SERIES_FLICKER);
    drawSpectrumSeries(plot, series.frequency, SERIES_FREQUENCY);
    drawSpectrumSeries(plot, series.upperEdge, SERIES_UPPER_EDGE);
    drawSpectrumSeries(plot, series.lowerEdge, SERIES_LOWER_EDGE);
    drawSpectrumSeries(plot, series.threshold, SERIES_THRESHOLD);
    drawSpectrumSeries(plot, series.spectrum, SERIES_SPECTRUM);
    // Both conditions are needed: the overlay can be on before any spectrum has been captured.
    if (m_overlay && m_memorized) {
        drawSpectrumSeries(plot, *m_memorized, SERIES_MEMORIZED);
    }
}

void FftDialog::record(const SpectrumUpdate& update) {
    const std::string title = windowTitle().toStdString();
    // Without a callback the recorder gets an empty first-out text.
    const std::string firstOut = m_setup.firstOutText ? m_setup.firstOutText() : std::string();
    const std::tm now = m_setup.localTime ? m_setup.localTime() : localNow();
    const RecorderUpdate input{update.readings.flameOn, title, m_lowerAxis, now, firstOut};
    RecorderOutput output = m_recorder.addFrame(update.frame(), input);
    // A trip recording is saved right away within this poll step, without asking the operator.
    if (output.trip) {
        saveTripRecording(m_setup.documentsFolder, *output.trip);
    }
    if (output.sample) {
        // The save dialog waits for the operator: it opens after this poll
        // step, so that the icon's cycle is not held inside it.
        QMetaObject::invokeMethod(
            this,
            [this, sample = std::move(*output.sample)] {
                offerSampleRecording(m_setup.documentsFolder, sample);
            },
            Qt::QueuedConnection);
    }
    const RecorderStatus status = m_recorder.status();
    m_recorderStatus->setText(
        QString::fromUtf8(status.text.data(), static_cast<qsizetype>(status.text.size())));
    m_recorderStatus->setVisible(status.visible);
    // The trip action is re-synced from the recorder at every frame.
    m_tripAction->setChecked(m_recorder.tripCaptureChecked());
}

void FftDialog::toggleOverlay() {
    if (m_overlay) {
        // The memorized series is erased when the overlay is turned off; m_memorized itself is
        // kept, but turning the overlay on again replaces it with the next reply before it is
        // drawn.
        m_plot->eraseSeries(static_cast<int>(RECORDING_SPECTRUM_POINTS), SERIES_MEMORIZED);
    }
    m_overlay = !m_overlay;
    // What is memorized is the next spectrum, not the one on the screen.
    m_captureNext = m_overlay;
    m_overlayAction->setChecked(m_overlay);
}

void FftDialog::toggleThresholds() {
    if (m_thresholds) {
        // Each threshold series is erased with a count of 2.
        m_plot->eraseSeries(2, SERIES_FAILURE_LEVEL);
        m_plot->eraseSeries(2, SERIES_FAILURE_EDGE);
    }
    m_thresholds = !m_thresholds;
    m_thresholdsAction->setChecked(m_thresholds);
}

void FftDialog::takeScreenshot() {
    // grab() renders the dialog together with its child widgets, including the menu bar and the
    // recorder label.
    QGuiApplication::clipboard()->setImage(grab().toImage());
    services::tell(QStringLiteral("Success"), QStringLiteral("Image copied to clipboard"));
}

void FftDialog::startSample(SampleLength length) {
    // When the recorder refuses the new sample, the operator gets SAMPLE_IN_PROGRESS_TEXT.
    if (!m_recorder.startSample(length)) {
        const std::string_view text = SAMPLE_IN_PROGRESS_TEXT;
        services::tell(QString(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void FftDialog::reject() {
    // closed is emitted before the dialog hides, so the icon stops feeding it first.
    emit closed();
    QDialog::reject();
}

} // namespace gui::analysis
