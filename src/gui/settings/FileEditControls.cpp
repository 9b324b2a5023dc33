/*
 * Builds the editor's gain, threshold and flicker controls and turns operator actions into edits
 * passed to m_request. showStatus stores each status in m_status and redraws the controls, except
 * while an edit is busy or a drag flag is set; the flags stay set from a slider press until
 * clearDragging. Slider edits go out on release or on a page or step action. Gain box clicks are
 * settled by gainBoxesAfterClick. Flicker clicks are gathered by a FlickerSpin and written from a
 * timer once a value is due. Box and spin clicks need a stored status.
 */
#include "gui/settings/FileEditControls.h"

#include "core/protocol/Conversions.h"
#include "core/settings/GainBoxes.h"
#include "core/settings/SetpointConversions.h"
#include "gui/services/Intervals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace gui::settings {

using core::settings::FlickerSetting;
using core::settings::GainBoxes;
using core::settings::GainConfiguration;

namespace {

// Where the threshold slider stands before the first status: at the bottom.
constexpr int THRESHOLD_OPENING_POSITION = 100;

// The four boxes are drawn from two status flags, automatic gain and high gain.
GainBoxes gainBoxesOf(const core::protocol::StatusRecord& status) {
    return {status.autoGain(), status.highGain()};
}

} // namespace

// m_scale is built from the bars' lower dB bound and converts threshold slider positions to dB and
// back.
FileEditControls::FileEditControls(int lowerAxisDb, EditRequest request, QWidget* parent)
    : QWidget(parent), m_request(std::move(request)), m_scale(lowerAxisDb),
      m_automatic(new QCheckBox("Automatic", this)), m_manual(new QCheckBox("Manual", this)),
      m_high(new QCheckBox("High", this)), m_low(new QCheckBox("Low", this)), m_gain(slider("gainSlider")),
      m_gainValue(new QLabel(this)), m_threshold(slider("thresholdSlider")),
      m_thresholdValue(new QLabel(this)), m_maxAutoGainBox(new QGroupBox("Max Auto Gain", this)),
      m_maxAutoGain(slider("maxAutoGainSlider")), m_frequencyValue(new QLabel(this)),
      m_bandwidthValue(new QLabel(this)), m_frequencyTimer(new QTimer(this)),
      m_bandwidthTimer(new QTimer(this)) {
    setObjectName("editControls");
    m_automatic->setObjectName("automatic");
    m_manual->setObjectName("manual");
    m_high->setObjectName("high");
    m_low->setObjectName("low");
    m_gainValue->setObjectName("gainValue");
    m_thresholdValue->setObjectName("thresholdDragValue");
    m_maxAutoGainBox->setObjectName("maxAutoGainBox");
    m_frequencyValue->setObjectName("frequencyValue");
    m_bandwidthValue->setObjectName("bandwidthValue");
    m_frequencyTimer->setObjectName("frequencyWrite");
    m_bandwidthTimer->setObjectName("bandwidthWrite");

    // clicked, not toggled, so only operator clicks send edits; the setChecked calls from
    // showStatus send none.
    connect(m_automatic, &QCheckBox::clicked, this,
            [this] { gainConfigurationClicked(GainConfiguration::Automatic); });
    connect(m_manual, &QCheckBox::clicked, this,
            [this] { gainConfigurationClicked(GainConfiguration::Manual); });
    connect(m_high, &QCheckBox::clicked, this,
            [this] { gainConfigurationClicked(GainConfiguration::HighChannel); });
    connect(m_low, &QCheckBox::clicked, this,
            [this] { gainConfigurationClicked(GainConfiguration::LowChannel); });

    // While a slider is held it shows what its release would write.
    connect(m_gain, &QSlider::sliderPressed, this, [this] { m_gainDragging = true; });
    // Moving the gain slider shows the amplification at the new position without writing anything.
    connect(m_gain, &QSlider::sliderMoved, this, &FileEditControls::showGainAtPosition);
    // Release writes the gain code for the slider's position.
    onRelease(m_gain, [this] {
        m_request(
            core::settings::ManualGainEdit{core::settings::gainCodeFromSliderPosition(m_gain->value())});
    });
    connect(m_threshold, &QSlider::sliderPressed, this, [this] { m_thresholdDragging = true; });
    // The dragged threshold shows in dB with one decimal. showStatus clears this label again.
    connect(m_threshold, &QSlider::sliderMoved, this, [this](int position) {
        m_thresholdValue->setText(QString::asprintf("%5.1f", m_scale.thresholdDbAtSliderPosition(position)));
    });
    onRelease(m_threshold, [this] {
        // The position is turned into dB on the bar scale, then into the scanner's threshold code.
        const double db = m_scale.thresholdDbAtSliderPosition(m_threshold->value());
        m_request(core::settings::ThresholdEdit{core::settings::thresholdCodeFromDb(db)});
    });
    connect(m_maxAutoGain, &QSlider::sliderPressed, this, [this] { m_maxAutoGainDragging = true; });
    // The limit is read on the gain's own scale.
    connect(m_maxAutoGain, &QSlider::sliderMoved, this, &FileEditControls::showGainAtPosition);
    onRelease(m_maxAutoGain, [this] {
        m_request(core::settings::MaxAutoGainEdit{
            core::settings::maxAutoGainCodeFromSliderPosition(m_maxAutoGain->value())});
    });

    // Quick clicks are gathered and written once the operator pauses.
    m_frequencyTimer->setInterval(services::intervals().editorSpinWrite);
    m_bandwidthTimer->setInterval(services::intervals().editorSpinWrite);
    connect(m_frequencyTimer, &QTimer::timeout, this, [this] { spinTick(FlickerSetting::Frequency); });
    connect(m_bandwidthTimer, &QTimer::timeout, this, [this] { spinTick(FlickerSetting::Bandwidth); });
    QToolButton* frequencyUp = spinButton("frequencyUp", Qt::UpArrow);
    QToolButton* frequencyDown = spinButton("frequencyDown", Qt::DownArrow);
    QToolButton* bandwidthUp = spinButton("bandwidthUp", Qt::UpArrow);
    QToolButton* bandwidthDown = spinButton("bandwidthDown", Qt::DownArrow);
    connect(frequencyUp, &QToolButton::clicked, this, [this] { spinClicked(FlickerSetting::Frequency, 1); });
    connect(frequencyDown, &QToolButton::clicked, this,
            [this] { spinClicked(FlickerSetting::Frequency, -1); });
    connect(bandwidthUp, &QToolButton::clicked, this, [this] { spinClicked(FlickerSetting::Bandwidth, 1); });
    connect(bandwidthDown, &QToolButton::clicked, this,
            [this] { spinClicked(FlickerSetting::Bandwidth, -1); });

    auto* gainGroup = new QGroupBox("Gain", this);
    auto* gainLayout = new QGridLayout(gainGroup);
    gainLayout->addWidget(m_automatic, 0, 0);
    gainLayout->addWidget(m_manual, 1, 0);
    gainLayout->addWidget(m_high, 0, 1);
    gainLayout->addWidget(m_low, 1, 1);
    gainLayout->addWidget(m_gain, 2, 0, Qt::AlignHCenter);
    gainLayout->addWidget(m_gainValue, 3, 0);
    auto* maxAutoGainLayout = new QVBoxLayout(m_maxAutoGainBox);
    maxAutoGainLayout->addWidget(m_maxAutoGain, 0, Qt::AlignHCenter);
    // The limit box spans rows 2 and 3 of column 1, beside the gain slider and its value.
    gainLayout->addWidget(m_maxAutoGainBox, 2, 1, 2, 1);

    auto* thresholdGroup = new QGroupBox("Threshold", this);
    auto* thresholdLayout = new QVBoxLayout(thresholdGroup);
    thresholdLayout->addWidget(m_threshold, 1, Qt::AlignHCenter);
    thresholdLayout->addWidget(m_thresholdValue);

    auto* flickerGroup = new QGroupBox("Flicker", this);
    auto* flickerLayout = new QGridLayout(flickerGroup);
    flickerLayout->addWidget(new QLabel("Frequency", this), 0, 0);
    flickerLayout->addWidget(m_frequencyValue, 0, 1);
    flickerLayout->addWidget(frequencyUp, 0, 2);
    flickerLayout->addWidget(frequencyDown, 0, 3);
    flickerLayout->addWidget(new QLabel("Bandwidth", this), 1, 0);
    flickerLayout->addWidget(m_bandwidthValue, 1, 1);
    flickerLayout->addWidget(bandwidthUp, 1, 2);
    flickerLayout->addWidget(bandwidthDown, 1, 3);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gainGroup, 0, 0);
    layout->addWidget(thresholdGroup, 0, 1);
    layout->addWidget(flickerGroup, 1, 0, 1, 2);
    // Hidden until a status, or a click, shows automatic gain on extended hardware.
    m_maxAutoGainBox->hide();
}

// Positions the threshold and limit sliders from the status the editor opened with. The boxes and
// values wait for showStatus.
void FileEditControls::showOpening(const core::protocol::StatusRecord& status) {
    m_threshold->setValue(THRESHOLD_OPENING_POSITION);
    // The starting limit position also depends on the high-gain file flag.
    m_maxAutoGain->setValue(core::settings::initialMaxAutoGainSliderPosition(
        status.maxAutoGainCode(), (status.fileFlags() & core::protocol::FILE_FLAG_HIGH_GAIN) != 0));
    m_maxAutoGainBox->setVisible(status.autoGain() && status.hasExtendedHardware());
}

void FileEditControls::showGainAtPosition(int position) {
    showGain(core::settings::gainCodeFromSliderPosition(position));
}

// The amplification depends on the stored status's high-gain flag. With no status yet, it is read
// as low gain.
void FileEditControls::showGain(uint8_t code) {
    m_gainValue->setText(QString::asprintf(
        "%5.1f", core::settings::manualGainAmplification(code, m_status && m_status->highGain())));
}

QSlider* FileEditControls::slider(const char* name) {
    auto* control = new QSlider(Qt::Vertical, this);
    control->setObjectName(name);
    // Every slider runs from 0 to 100.
    control->setRange(0, 100);
    // Position 0 is the top of the slider, as the scale is drawn.
    control->setInvertedAppearance(true);
    // Controls are inverted as well, so keys and the wheel move the handle the way the scale is
    // drawn.
    control->setInvertedControls(true);
    control->setMinimumHeight(120);
    return control;
}

// Writes on the release of a drag and on page or step actions from the groove or keys. SliderMove
// actions, and actions while the handle is held, are left to sliderReleased, so one drag writes
// once.
void FileEditControls::onRelease(QSlider* slider, const std::function<void()>& released) {
    connect(slider, &QSlider::sliderReleased, this, released);
    connect(slider, &QSlider::actionTriggered, this, [this, slider, released](int action) {
        if (action == QAbstractSlider::SliderMove || slider->isSliderDown()) {
            return;
        }
        // The action is reported before it moves the slider: the edit takes
        // the position it moves to.
        QTimer::singleShot(0, this, released);
    });
}

QToolButton* FileEditControls::spinButton(const char* name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    return button;
}

// True from a slider's press until clearDragging; a release does not reset it.
bool FileEditControls::dragging() const {
    return m_gainDragging || m_thresholdDragging || m_maxAutoGainDragging;
}

// This is the only place the three drag flags are reset.
void FileEditControls::clearDragging() {
    m_gainDragging = false;
    m_thresholdDragging = false;
    m_maxAutoGainDragging = false;
}

// Without a status, the click is undone by drawing all four boxes unchecked.
void FileEditControls::gainConfigurationClicked(GainConfiguration choice) {
    if (!m_status) {
        showGainConfiguration();
        return;
    }
    // The choice shows at once, until the scanner's next status confirms it
    // or a failed write puts the scanner's state back.
    const core::settings::GainClick click = core::settings::gainBoxesAfterClick(
        gainBoxesOf(*m_status), {m_automatic->isChecked(), m_high->isChecked()}, choice);
    showGainBoxes(click.shown);
    // The limit box follows the boxes as shown, not the status, so it appears or hides at once.
    m_maxAutoGainBox->setVisible(click.shown.automatic && m_status->hasExtendedHardware());
    if (click.write) {
        m_request(core::settings::GainConfigurationEdit{choice});
    }
}

void FileEditControls::showGainConfiguration() {
    if (m_status) {
        showGainBoxes(gainBoxesOf(*m_status));
    } else {
        for (QCheckBox* box : {m_automatic, m_manual, m_high, m_low}) {
            box->setChecked(false);
        }
    }
}

// Each pair stays exclusive: Manual is the opposite of Automatic, and Low the opposite of High.
void FileEditControls::showGainBoxes(const GainBoxes& boxes) {
    m_automatic->setChecked(boxes.automatic);
    m_manual->setChecked(!boxes.automatic);
    m_high->setChecked(boxes.high);
    m_low->setChecked(!boxes.high);
}

// The flicker values are redrawn unless a spin is pending, even during an edit or a drag. The rest
// waits until no edit is busy and no drag flag is set, so a status cannot snap a held slider back.
void FileEditControls::showStatus(const core::protocol::StatusRecord& status, bool editBusy) {
    m_status = status;
    if (!m_frequencySpin.isPending()) {
        m_frequencyValue->setText(QString::asprintf("%3d", status.flickerFrequency()));
    }
    if (!m_bandwidthSpin.isPending()) {
        m_bandwidthValue->setText(QString::asprintf("%3d", status.flickerBandwidth()));
    }
    if (editBusy || dragging()) {
        return;
    }
    m_maxAutoGainBox->setVisible(status.autoGain() && status.hasExtendedHardware());
    showGainConfiguration();
    // The manual gain slider is greyed while automatic gain is on.
    m_gain->setEnabled(!status.autoGain());
    m_gain->setValue(core::settings::gainSliderPosition(status.gainCode()));
    showGain(status.gainCode());
    m_threshold->setValue(
        m_scale.thresholdSliderPosition(core::protocol::thresholdDb(status.thresholdCode())));
    // The drag label is emptied; from here the slider's position alone shows the threshold.
    m_thresholdValue->clear();
    m_maxAutoGain->setValue(core::settings::maxAutoGainSliderPosition(status.maxAutoGainCode()));
}

// direction is +1 or -1 from the arrow buttons. Both current flicker values are passed, because
// the spin may need either one.
void FileEditControls::spinClicked(FlickerSetting setting, int direction) {
    if (!m_status) {
        return;
    }
    core::settings::FlickerSpin& spin =
        setting == FlickerSetting::Frequency ? m_frequencySpin : m_bandwidthSpin;
    const core::settings::FlickerSpin::Click click =
        spin.click(direction, m_status->flickerFrequency(), m_status->flickerBandwidth(),
                   core::settings::FlickerSpin::Clock::now());
    QLabel* value = setting == FlickerSetting::Frequency ? m_frequencyValue : m_bandwidthValue;
    value->setText(QString::asprintf("%3d", click.value));
    // Only the first click of a burst starts the timer, so later clicks do not push the write
    // back.
    if (click.first) {
        (setting == FlickerSetting::Frequency ? m_frequencyTimer : m_bandwidthTimer)->start();
    }
}

// takeDue reports whether the gathered value is ready. If it is not, the timer keeps running and
// the next tick asks again.
void FileEditControls::spinTick(FlickerSetting setting) {
    core::settings::FlickerSpin& spin =
        setting == FlickerSetting::Frequency ? m_frequencySpin : m_bandwidthSpin;
    const std::optional<uint8_t> due = spin.takeDue(core::settings::FlickerSpin::Clock::now());
    if (!due) {
        return;
    }
    (setting == FlickerSetting::Frequency ? m_frequencyTimer : m_bandwidthTimer)->stop();
    // The timer has already stopped, so a burst writes a single value.
    if (setting == FlickerSetting::Frequency) {
        m_request(core::settings::FlickerFrequencyEdit{*due});
    } else {
        m_request(core::settings::FlickerBandwidthEdit{*due});
    }
}

} // namespace gui::settings
