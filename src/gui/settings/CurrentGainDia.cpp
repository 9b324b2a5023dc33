/*
 * Dialog for the 4-20 mA #1 gain: the field opens on the current value, and accept() keeps the
 * dialog open until the entry parses as a number within CURRENT1_GAIN_MIN to CURRENT1_GAIN_MAX,
 * storing it in m_value only then.
 */
#include "gui/settings/CurrentGainDia.h"

#include "core/settings/ConfigNotices.h"
#include "core/settings/SetpointLimits.h"
#include "gui/services/Notices.h"
#include "gui/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gui::settings {

using namespace core::settings;

CurrentGainDia::CurrentGainDia(double milliampsPerDb, QWidget* parent)
    : QDialog(parent), m_entry(new QLineEdit(QString::number(milliampsPerDb))), m_value(milliampsPerDb) {
    setObjectName("CurrentGainDia");
    setWindowTitle("Set 4-20 mA #1 Gain");
    m_entry->setObjectName("currentGain");
    auto* label = new QLabel("4-20 mA Gain");
    label->setBuddy(m_entry);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_entry);
    row->addWidget(new QLabel("(mA/dB   Above Threshold)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(widgets::okCancelButtons(*this));
    m_entry->selectAll();
    m_entry->setFocus();
}

void CurrentGainDia::accept() {
    bool number = false;
    const double value = m_entry->text().trimmed().toDouble(&number);
    // Spaces around the entry are trimmed first, so " 5 " is taken as 5, and the range is
    // inclusive: a value equal to either limit passes.
    if (!number || value < CURRENT1_GAIN_MIN || value > CURRENT1_GAIN_MAX) {
        const std::string complaint =
            number ? enterNumberBetween(CURRENT1_GAIN_MIN, CURRENT1_GAIN_MAX) : std::string(ENTER_A_NUMBER);
        services::tell(services::PROGRAM_TITLE, QString::fromStdString(complaint), core::NoticeIcon::Warning);
        m_entry->selectAll();
        m_entry->setFocus();
        return;
    }
    m_value = value;
    QDialog::accept();
}

} // namespace gui::settings
