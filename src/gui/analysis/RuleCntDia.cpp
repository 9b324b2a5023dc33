/*
 * Shows the signal-logic counters as read-only line edits, one per field from
 * core::analysis::signalLogicCountFields, with the noise-filter check box beside the sensor-noise
 * row. The constructor builds the form and calls refresh once; the timer then calls refresh again
 * at each interval. refresh fetches the status record through the StatusSource callback each time
 * rather than keeping a copy, so the callback must stay callable for as long as the dialog lives.
 */
#include "gui/analysis/RuleCntDia.h"

#include "core/analysis/HistoryNotices.h"
#include "core/analysis/HistorySignalLogicCounts.h"
#include "gui/services/Intervals.h"
#include "gui/services/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace gui::analysis {

namespace {

// Object names of the boxes, in the order of the counts' fields.
constexpr const char* BOX_NAMES[] = {"averageFreq",  "maxSolarGain",  "solarCount",  "flameCount",
                                     "mainsCount",   "railCount",     "threshCount", "sensorNoiseCount",
                                     "totalFfCount", "countThreshold"};

} // namespace

RuleCntDia::RuleCntDia(StatusSource status, QWidget* parent)
    : QDialog(parent), m_status(std::move(status)), m_noiseFilter(new QCheckBox(this)),
      m_timer(new QTimer(this)) {
    setObjectName("RuleCntDia");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(services::qtText(core::analysis::SIGNAL_LOGIC_COUNTS_CAPTION));
    auto* form = new QFormLayout;
    // The fields of empty counts are used here only for their labels. Their number indexes both
    // m_boxes and BOX_NAMES, so the list must not exceed ten entries.
    const auto fields = core::analysis::signalLogicCountFields({});
    for (std::size_t i = 0; i < fields.size(); ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(BOX_NAMES[i]);
        m_boxes[i]->setReadOnly(true);
        QWidget* field = m_boxes[i];
        // The row is found by its label text. If that label changes, the check box is placed in no
        // row.
        if (fields[i].label == "Sensor Noise Count") {
            auto* row = new QHBoxLayout;
            row->addWidget(m_boxes[i]);
            row->addWidget(m_noiseFilter);
            auto* holder = new QWidget(this);
            holder->setLayout(row);
            // Zero margins keep the nested row aligned with the plain fields above and below it.
            row->setContentsMargins(0, 0, 0, 0);
            field = holder;
        }
        form->addRow(services::qtText(fields[i].label), field);
    }
    m_noiseFilter->setObjectName("noiseFilterOn");
    // The scanner's setting, not the operator's: a click is undone at once.
    connect(m_noiseFilter, &QCheckBox::clicked, this, &RuleCntDia::refresh);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    // OK closes rather than accepts. With WA_DeleteOnClose the dialog is then deleted, and its
    // child timer with it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    m_timer->setObjectName("countsRefresh");
    connect(m_timer, &QTimer::timeout, this, &RuleCntDia::refresh);
    m_timer->start(services::intervals().signalLogicCounts);
    // Fills the boxes at once; otherwise they would stay empty until the first timeout.
    refresh();
}

void RuleCntDia::refresh() {
    // The status is read anew on each call, so the boxes show whatever the source holds at this
    // moment.
    const core::analysis::SignalLogicCounts counts = core::analysis::signalLogicCounts(m_status());
    const auto fields = core::analysis::signalLogicCountFields(counts);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        m_boxes[i]->setText(QString::fromStdString(fields[i].text));
    }
    // The box always ends up matching the scanner's flag, whatever the operator clicked.
    m_noiseFilter->setChecked(counts.noiseFilterOn);
}

} // namespace gui::analysis
