/*
 * Builds a display-only status panel: signal bars and four dB value labels on the left; the flame
 * group with its animated picture, the passed and enabled signal-logic check boxes, the fault box
 * and the temperature on the right. showStatus turns each status record into dB values, smooths
 * the flicker value across calls through m_flickerDb, and refreshes every widget from that one
 * record. showNoCommunication changes only the picture, so the bars, labels and caption keep the
 * last record's values.
 */
#include "gui/settings/FileEditStatusView.h"

#include "core/protocol/Conversions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::settings {

namespace {

// Mains, Rail, Solar, Flame: the flag byte's "passed" bits, and the file flag
// bits that, when clear, enable each check.
constexpr const char* LOGIC_NAMES[4] = {"Mains", "Rail", "Solar", "Flame"};
// Indexed like LOGIC_NAMES and tested against status.flags(); for example Solar, index 2, is shown
// passed when bit 0x40 is set.
constexpr uint8_t PASSED_BITS[4] = {0x10, 0x08, 0x40, 0x20};
// Tested against status.fileFlags() with the sense reversed: a check shows as enabled while its
// bit is clear, so fileFlags 0x04 unticks Mains.
constexpr uint8_t DISABLED_BITS[4] = {0x04, 0x02, 0x10, 0x08};

// The label is owned by `parent` and gets an object name so it can be found by name; the monospace
// font keeps the "%5.1f" texts lined up in one column.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(QFont("Monospace"));
    return label;
}

} // namespace

// m_flameGroup is declared before m_picture, so it already exists when it is passed as the
// picture's parent in the initializer list.
FileEditStatusView::FileEditStatusView(int lowerAxisDb, const QPixmap& flameOff,
                                       const QPixmap& noCommunication, QWidget* parent)
    : QWidget(parent), m_bars(new SignalBars(lowerAxisDb, this)), m_dcValue(valueLabel("dcValue", this)),
      m_acValue(valueLabel("acValue", this)), m_flickerValue(valueLabel("flickerValue", this)),
      m_thresholdValue(valueLabel("thresholdValue", this)), m_flameGroup(new QGroupBox(this)),
      m_picture(new FlamePicture(flameOff, noCommunication, m_flameGroup)),
      m_fault(new QCheckBox("Fault", this)), m_temperature(new QLabel(this)) {
    setObjectName("statusView");
    m_flameGroup->setObjectName("flameGroup");
    m_fault->setObjectName("fault");
    // Disabled so the operator cannot tick it; only showStatus sets it.
    m_fault->setEnabled(false);
    m_temperature->setObjectName("temperature");

    auto* values = new QGridLayout;
    const std::pair<const char*, QLabel*> rows[] = {
        {"DC", m_dcValue}, {"AC", m_acValue}, {"Flicker", m_flickerValue}, {"Threshold", m_thresholdValue}};
    int row = 0;
    // Each pair becomes one grid row, with the caption in column 0 and its value label in column
    // 1.
    for (const auto& [text, label] : rows) {
        values->addWidget(new QLabel(text, this), row, 0);
        values->addWidget(label, row++, 1);
    }

    auto* flameLayout = new QVBoxLayout(m_flameGroup);
    flameLayout->addWidget(m_picture, 0, Qt::AlignCenter);

    auto* passedGroup = new QGroupBox("Signal Logic Passed", this);
    auto* enabledGroup = new QGroupBox("Signal Logic Enabled", this);
    auto* passedLayout = new QVBoxLayout(passedGroup);
    auto* enabledLayout = new QVBoxLayout(enabledGroup);
    for (int check = 0; check < 4; ++check) {
        m_passed[check] = new QCheckBox(LOGIC_NAMES[check], passedGroup);
        m_passed[check]->setObjectName(QString("passed") + LOGIC_NAMES[check]);
        m_enabled[check] = new QCheckBox(LOGIC_NAMES[check], enabledGroup);
        m_enabled[check]->setObjectName(QString("enabled") + LOGIC_NAMES[check]);
        // Shown, not changed here: the process signal logic has its own dialog.
        m_passed[check]->setEnabled(false);
        m_enabled[check]->setEnabled(false);
        passedLayout->addWidget(m_passed[check]);
        enabledLayout->addWidget(m_enabled[check]);
    }

    auto* right = new QVBoxLayout;
    right->addWidget(m_flameGroup);
    right->addWidget(passedGroup);
    right->addWidget(enabledGroup);
    right->addWidget(m_fault);
    right->addWidget(m_temperature);
    right->addStretch();
    auto* left = new QVBoxLayout;
    // Stretch 1 gives the bars the spare height, and the left column's stretch in the outer layout
    // gives it the spare width; the right column keeps its natural size.
    left->addWidget(m_bars, 1);
    left->addLayout(values);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

void FileEditStatusView::showStatus(const core::protocol::StatusRecord& status) {
    // The new reading gets 99% weight and the previous value 1%. For example, with a previous
    // value of 10.0 and flickerRaw 840: 840/420.0 = 2.0, times 0.99 = 1.98, plus 10.0 × 0.01 =
    // 0.1, gives 2.08.
    m_flickerDb = status.flickerRaw() / 420.0 * 0.99 + m_flickerDb * 0.01;
    SignalBars::Values values;
    values.flickerDb = m_flickerDb;
    values.thresholdDb = core::protocol::thresholdDb(status.thresholdCode());
    values.dcDb = core::protocol::dcSignalDb(status.dcSignalRaw());
    values.acDb = core::protocol::acSignalDb(status.acSignalRaw());
    // The flame state selects which flicker constant the bars receive along with the values.
    m_bars->setValues(values, status.flameOn() ? FLICKER_FLAME_ON : FLICKER_FLAME_OFF);
    // Right-aligned in a field five characters wide with one decimal, so 12.34 becomes " 12.3".
    m_dcValue->setText(QString::asprintf("%5.1f", values.dcDb));
    m_acValue->setText(QString::asprintf("%5.1f", values.acDb));
    m_flickerValue->setText(QString::asprintf("%5.1f", values.flickerDb));
    m_thresholdValue->setText(QString::asprintf("%5.1f", values.thresholdDb));

    setFlameCaption(status.flameOn() ? "Flame On" : "Flame Off");
    // setShown ignores a repeat of the current state, so a status arriving every poll does not
    // restart the flame animation.
    m_picture->setShown(status.flameOn() ? FlamePicture::Shown::Flame : FlamePicture::Shown::FlameOff);

    for (int check = 0; check < 4; ++check) {
        m_passed[check]->setChecked((status.flags() & PASSED_BITS[check]) != 0);
        m_enabled[check]->setChecked((status.fileFlags() & DISABLED_BITS[check]) == 0);
    }
    // Any nonzero fault word ticks the box; the box does not show which bits are set.
    m_fault->setChecked(status.faultWord() != 0);
    const int celsius = status.temperatureC();
    m_temperature->setText(QString::asprintf("Temperature: %d C  (%d F)", celsius,
                                             core::protocol::fahrenheitFromCelsius(celsius)));
}

// The caption is left as it was; a caller that wants another caption sets it with setFlameCaption.
void FileEditStatusView::showNoCommunication() {
    m_picture->setShown(FlamePicture::Shown::NoCommunication);
}

void FileEditStatusView::setFlameCaption(const QString& caption) {
    m_flameGroup->setTitle(caption);
}

} // namespace gui::settings
