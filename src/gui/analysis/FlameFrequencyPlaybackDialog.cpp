/*
 * Replays a recording file frame by frame on a spectrum plot, with the frame's texts painted over
 * it. The dialog holds an optional ReplayPlayback that decides everything. The buttons, the slider
 * and the frame timer each call one of its methods and pass the returned step to apply. apply
 * draws the frame, moves the slider without feedback, starts or stops the single-shot timer and
 * relabels the play button. A file must be opened before any control has an effect, and run only
 * shows the window once one has been opened.
 */
#include "gui/analysis/FlameFrequencyPlaybackDialog.h"

#include "core/analysis/ReplayFile.h"
#include "core/analysis/ReplayFrameText.h"
#include "core/analysis/SpectrumSeries.h"
#include "gui/analysis/RecordingFiles.h"
#include "gui/analysis/SpectrumSeriesDrawing.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/services/QtText.h"
#include "gui/widgets/Plot.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace gui::analysis {

using namespace core::analysis;

namespace {

// The playback plot keeps the deepest scale whatever the recording's was.
const PlotAxes PLAYBACK_AXES{"Hz", "dB", SPECTRUM_MAX_HZ, 0, SPECTRUM_TOP_DB, -66, 10, 13};
// Room under the plot for the buttons and the slider.
constexpr int CONTROLS_HEIGHT = PLOT_ROOM_BELOW;
constexpr QSize PLAYBACK_WINDOW_SIZE(846, 585);

} // namespace

FlameFrequencyPlaybackDialog::FlameFrequencyPlaybackDialog(QWidget* parent)
    : QDialog(parent), m_plot(new widgets::Plot(PLAYBACK_AXES, this)),
      m_play(new QPushButton(services::qtText(REPLAY_PLAY_TEXT), this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_frameTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("FlameFrequencyPlaybackDialog"));
    setWindowTitle(services::qtText(REPLAY_WINDOW_CAPTION));
    resize(PLAYBACK_WINDOW_SIZE);
    m_plot->setObjectName(QStringLiteral("playbackPlot"));
    // The overlay paints whatever texts drawFrame last stored in m_texts.
    m_plot->setOverlay([this](QPainter& painter) {
        paintSpectrumTexts(painter, m_plot->width(), m_texts, m_plot->backgroundColour());
    });

    m_frameTimer->setObjectName(QStringLiteral("replayFrameTimer"));
    // Single-shot: each tick fires once and only comes again when the step it produced asks for
    // startTimer, so ReplayPlayback paces playback one frame at a time.
    m_frameTimer->setSingleShot(true);
    m_frameTimer->setInterval(services::intervals().replayFrame);
    // There is no m_playback check here because the timer is started only from apply, and apply
    // runs only once a playback exists.
    connect(m_frameTimer, &QTimer::timeout, this, [this] { apply(m_playback->timerFired()); });

    auto* controls = new QWidget(this);
    controls->setFixedHeight(CONTROLS_HEIGHT);
    auto* row = new QHBoxLayout(controls);
    // Wires a control button to a ReplayPlayback member function. Clicks made before any file is
    // open are ignored, and the returned step goes through apply like every other input.
    const auto button = [this, row](QPushButton* made, const char* name, auto press) {
        made->setObjectName(QString::fromUtf8(name));
        // Not auto-default, so pressing Enter in the dialog does not trigger a playback control.
        made->setAutoDefault(false);
        row->addWidget(made);
        connect(made, &QPushButton::clicked, this, [this, press] {
            if (m_playback) {
                apply(((*m_playback).*press)());
            }
        });
    };
    button(new QPushButton(QStringLiteral("Reset"), controls), "replayReset", &ReplayPlayback::resetPressed);
    button(new QPushButton(QStringLiteral("<-"), controls), "replayBack", &ReplayPlayback::backPressed);
    // m_play was built with the dialog as its parent so the initialiser could name it. Here it
    // moves into the control row with the other buttons.
    m_play->setParent(controls);
    button(m_play, "replayPlay", &ReplayPlayback::playPressed);
    button(new QPushButton(QStringLiteral("->"), controls), "replayForward", &ReplayPlayback::forwardPressed);
    button(new QPushButton(QStringLiteral("Trip"), controls), "replayTrip", &ReplayPlayback::tripPressed);
    m_slider->setParent(controls);
    m_slider->setObjectName(QStringLiteral("replaySlider"));
    m_slider->setRange(0, REPLAY_SLIDER_MAX);
    row->addWidget(m_slider, 1);
    // The window moves the slider itself under a blocker: only the operator's
    // moves arrive here.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_playback) {
            apply(m_playback->sliderMoved(value));
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_plot, 1);
    layout->addWidget(controls);
}

FlameFrequencyPlaybackDialog::~FlameFrequencyPlaybackDialog() = default;

bool FlameFrequencyPlaybackDialog::chooseFile(const QString& documentsFolder) {
    const std::optional<QString> path = services::Prompts::current().openFile(
        QStringLiteral("Open"), replayFileFilter(), recordingsFolder(documentsFolder));
    // The file is opened only when the prompt returned a path.
    return path && openFile(*path);
}

bool FlameFrequencyPlaybackDialog::openFile(const QString& path) {
    ReplayReadResult read = readReplayFile(path.toStdString());
    // An unreadable file gets an error notice, and a file that was read but not accepted gets a
    // plain notice with no caption. In both cases any current playback is left untouched.
    if (read.status == ReplayReadStatus::AccessError) {
        services::tell(services::qtText(REPLAY_ACCESS_ERROR_CAPTION), services::qtText(REPLAY_ACCESS_ERROR_TEXT),
                       core::NoticeIcon::Error);
        return false;
    }
    if (!read.ok()) {
        services::tell(QString(), services::qtText(REPLAY_REFUSED_TEXT));
        return false;
    }
    // The previous recording's pending tick is stopped before the playback is replaced, so it
    // cannot advance the new one.
    m_frameTimer->stop();
    m_playback.emplace(std::move(*read.image));
    setWindowTitle(QString::fromStdString(m_playback->image().title()));
    // opened() yields the first step for the new recording, which draws its starting frame and
    // sets the play label.
    apply(m_playback->opened());
    return true;
}

void FlameFrequencyPlaybackDialog::run(const QString& documentsFolder, QWidget* parent) {
    FlameFrequencyPlaybackDialog dialog(parent);
    // The window is shown modally only when a file was opened; a cancelled or refused choice ends
    // the command without showing it.
    if (dialog.chooseFile(documentsFolder)) {
        services::Prompts::current().exec(dialog);
    }
}

int FlameFrequencyPlaybackDialog::position() const {
    // Reports 0, and not playing, until a file is open.
    return m_playback ? m_playback->position() : 0;
}

bool FlameFrequencyPlaybackDialog::playing() const {
    return m_playback && m_playback->playing();
}

void FlameFrequencyPlaybackDialog::apply(const ReplayPlaybackStep& step) {
    if (step.drawFrame) {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(step.sliderPosition);
        drawFrame(*step.drawFrame);
    }
    // Without a timer request, the timer is stopped only once playback has halted; a step that
    // leaves playing on lets an already running tick carry on.
    if (step.startTimer) {
        m_frameTimer->start();
    } else if (!m_playback->playing()) {
        m_frameTimer->stop();
    }
    m_play->setText(services::qtText(m_playback->playButtonText()));
}

void FlameFrequencyPlaybackDialog::drawFrame(int index) {
    // Each recorded line is drawn as its own series and the spectrum is drawn last; the frame's
    // texts are then stored for the overlay.
    const RecordingFrame frame = m_playback->image().frame(index);
    widgets::Plot& plot = *m_plot;
    drawSpectrumSeries(plot, frame.line(RecordingLine::FlickerSignal), SERIES_FLICKER);
    drawSpectrumSeries(plot, frame.line(RecordingLine::Frequency), SERIES_FREQUENCY);
    drawSpectrumSeries(plot, frame.line(RecordingLine::UpperBandEdge), SERIES_UPPER_EDGE);
    drawSpectrumSeries(plot, frame.line(RecordingLine::LowerBandEdge), SERIES_LOWER_EDGE);
    drawSpectrumSeries(plot, frame.line(RecordingLine::Threshold), SERIES_THRESHOLD);
    drawSpectrumSeries(plot, frame.spectrum(), SERIES_SPECTRUM);
    const ReplayFrameText text = replayFrameText(frame);
    m_texts = {text.topLine, text.column};
    // Only the text band is marked for repainting, since that is where the overlay draws the new
    // texts.
    m_plot->update(spectrumTextBounds(m_plot->width()));
}

} // namespace gui::analysis
