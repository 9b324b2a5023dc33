#pragma once
// Configure Relays (dialog 235): what the secondary relay does, as fault relay
// or as redundant flame relay. The choices follow the scanner's model: models
// 1 and 2 cannot open the relay for no fault nor reverse the flame relay, and
// a model 4 has a fault relay only.
//
// Controls: "faultGroup" with "closedNoFault", "openNoFault"; "flameGroup"
// with "mimicFlame", "reverseFlame"; "okButton", "cancelButton".
#include "core/settings/OutputConfiguration.h"

#include <QDialog>

#include <array>

class QRadioButton;

namespace gui::settings {

class RelaysDia : public QDialog {
    Q_OBJECT
public:
    RelaysDia(const core::settings::RelayConfiguration& current, int model, QWidget* parent = nullptr);

    const core::settings::RelayConfiguration& configuration() const { return m_configuration; }

private:
    void choose(core::settings::RelayChoice choice);
    void showChoice(int model);

    core::settings::RelayConfiguration m_configuration;
    std::array<QRadioButton*, 4> m_buttons{};
};

} // namespace gui::settings
