/*
 * Collects the strip chart's span from two radio-button groups: the count buttons carry the count
 * itself as their id, the unit buttons carry their index into UNITS, and the getters simply read
 * the checked ids. spanChosen and unitChosen react to clicks and move the other group off the
 * one-second combination.
 */
#include "gui/analysis/ConfigStripChartDia.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace gui::analysis {

namespace {

// Each count doubles as its button's id, so checkedId in span() returns the count directly.
constexpr std::array SPANS = {1, 10, 30, 60};

struct Unit {
    const char* caption; // as the dialog has always spelt it
    const char* name;    // as the network file stores it
    int seconds;
    const char* objectName;
};

// The position in this table is the unit button's id, which SECONDS and MINUTES below refer to, so
// reordering entries changes what those constants and the getters mean.
constexpr std::array<Unit, 4> UNITS = {{
    {"Sceonds", "Seconds", 1, "unitSeconds"},
    {"Minutes", "Minutes", 60, "unitMinutes"},
    {"Hours", "Hours", 3600, "unitHours"},
    {"Days", "Days", 86400, "unitDays"},
}};

constexpr int SECONDS = 0;
constexpr int MINUTES = 1;

} // namespace

ConfigStripChartDia::ConfigStripChartDia(QWidget* parent)
    : QDialog(parent), m_spans(new QButtonGroup(this)), m_units(new QButtonGroup(this)) {
    setObjectName("ConfigStripChartDia");
    setWindowTitle("Configure Strip Chart");

    auto* spanGroup = new QGroupBox("Total Display Time");
    auto* spanLayout = new QVBoxLayout(spanGroup);
    for (int span : SPANS) {
        auto* button = new QRadioButton(QString::number(span));
        button->setObjectName(QString("span%1").arg(span));
        m_spans->addButton(button, span);
        spanLayout->addWidget(button);
    }
    auto* unitGroup = new QGroupBox("Units");
    auto* unitLayout = new QVBoxLayout(unitGroup);
    for (int unit = 0; unit < static_cast<int>(UNITS.size()); ++unit) {
        // caption is what the button shows; name is what unitName returns.
        auto* button = new QRadioButton(UNITS[static_cast<std::size_t>(unit)].caption);
        button->setObjectName(UNITS[static_cast<std::size_t>(unit)].objectName);
        m_units->addButton(button, unit);
        unitLayout->addWidget(button);
    }
    // button(1) finds the button whose id is the count 1, not the second button, so the dialog
    // opens on 1 minute.
    m_spans->button(1)->setChecked(true);
    m_units->button(MINUTES)->setChecked(true);
    // idClicked fires on clicks only, not on setChecked, so the corrections made in spanChosen and
    // unitChosen do not trigger each other.
    connect(m_spans, &QButtonGroup::idClicked, this, &ConfigStripChartDia::spanChosen);
    connect(m_units, &QButtonGroup::idClicked, this, &ConfigStripChartDia::unitChosen);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* groups = new QHBoxLayout;
    groups->addWidget(spanGroup);
    groups->addWidget(unitGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

int ConfigStripChartDia::span() const {
    // The exclusive group starts with a checked button, so this never returns -1.
    return m_spans->checkedId();
}

int ConfigStripChartDia::unitSeconds() const {
    return UNITS[static_cast<std::size_t>(checkedUnit())].seconds;
}

QString ConfigStripChartDia::unitName() const {
    return UNITS[static_cast<std::size_t>(checkedUnit())].name;
}

void ConfigStripChartDia::spanChosen(int span) {
    // For example, with 10 seconds checked, clicking 1 turns the choice into 1 minute.
    if (span == 1 && checkedUnit() == SECONDS) {
        m_units->button(MINUTES)->setChecked(true);
    }
}

void ConfigStripChartDia::unitChosen(int unit) {
    // For example, with 1 minute checked, clicking Seconds turns the choice into 10 seconds.
    if (unit == SECONDS && span() == 1) {
        m_spans->button(10)->setChecked(true);
    }
}

int ConfigStripChartDia::checkedUnit() const {
    return m_units->checkedId();
}

} // namespace gui::analysis
