/*
 * Builds the process signal logic dialog from the active file's settings, with one labelled check
 * box per signal in a grid, and turns the boxes back into settings when asked. The settings hold
 * "disabled" flags while the boxes show "enabled", so the constructor and settings() both invert
 * the state.
 */
#include "gui/settings/SignalLogicDia.h"

#include "core/settings/ConfigNotices.h"
#include "gui/services/Notices.h"
#include "gui/widgets/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::settings {

SignalLogicDia::SignalLogicDia(const core::settings::SignalLogicSettings& current, QWidget* parent)
    : QDialog(parent), m_mains(new QCheckBox("Enabled")), m_rail(new QCheckBox("Enabled")),
      m_solar(new QCheckBox("Enabled")), m_flame(new QCheckBox("Enabled")) {
    setObjectName("SignalLogicDia");
    setWindowTitle("Configure Process Signal Logic");
    const struct {
        const char* text;
        const char* name;
        QCheckBox* box;
        bool disabled;
    } checks[] = {{"Mains", "mainsEnabled", m_mains, current.mainsDisabled},
                  {"Rail", "railEnabled", m_rail, current.railDisabled},
                  {"Solar", "solarEnabled", m_solar, current.solarDisabled},
                  {"Flame", "flameEnabled", m_flame, current.flameDisabled}};

    auto* group = new QGroupBox("Process Signal Logic");
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const auto& check : checks) {
        check.box->setObjectName(check.name);
        // Checked means enabled, so the stored disabled flag is negated.
        check.box->setChecked(!check.disabled);
        // clicked is emitted for the operator's clicks but not for setChecked above, so the
        // warning appears only when he unchecks a box, every time he does.
        connect(check.box, &QCheckBox::clicked, this, [](bool checked) {
            if (!checked) {
                services::Notices::current().show(core::settings::signalLogicWarningNotice());
            }
        });
        grid->addWidget(new QLabel(check.text), row, 0);
        grid->addWidget(check.box, row, 1);
        ++row;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(widgets::okCancelButtons(*this));
}

core::settings::SignalLogicSettings SignalLogicDia::settings() const {
    // Each box is negated back into a disabled flag, in the order mains, rail, solar, flame.
    return {!m_mains->isChecked(), !m_rail->isChecked(), !m_solar->isChecked(), !m_flame->isChecked()};
}

} // namespace gui::settings
