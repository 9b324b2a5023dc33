/*
 * Builds the Configure Relays dialog. Four radio buttons are made in CHOICES order, and each is
 * enabled by relayChoiceOffered for the model. They are split into a fault box and a
 * redundant-flame box. Clicking a button folds that choice into m_configuration through
 * chooseRelay, and configuration() returns the result after OK. The button checked at the start
 * comes from shownRelayChoice.
 */
#include "gui/settings/RelaysDia.h"

#include "gui/widgets/DialogButtons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui::settings {

using core::settings::RelayChoice;

namespace {

constexpr int FAULT_RELAY_ONLY_MODEL = 4;

constexpr RelayChoice CHOICES[] = {RelayChoice::ClosedMeansNoFault, RelayChoice::OpenMeansNoFault,
                                   RelayChoice::MimicFlame, RelayChoice::ReverseFlame};

// Uses the enum's value as an array index. The enum's values must therefore be 0 to 3, matching
// the text table and m_buttons, which both have four entries.
std::size_t indexOf(RelayChoice choice) {
    return static_cast<std::size_t>(choice);
}

} // namespace

RelaysDia::RelaysDia(const core::settings::RelayConfiguration& current, int model, QWidget* parent)
    : QDialog(parent), m_configuration(current) {
    setObjectName("RelaysDia");
    setWindowTitle("Configure Relays");
    const struct {
        const char* text;
        const char* name;
    } buttons[] = {{"Relay Closed = No Fault (default)", "closedNoFault"},
                   {"Relay Open = No Fault", "openNoFault"},
                   {"Mimic Flame Relay's Open/Closed State", "mimicFlame"},
                   {"Reverse Flame Relay's Open/Closed State", "reverseFlame"}};
    // One group, so that exactly the configuration's button shows checked
    // across both boxes.
    auto* group = new QButtonGroup(this);
    for (RelayChoice choice : CHOICES) {
        auto* button = new QRadioButton(buttons[indexOf(choice)].text);
        button->setObjectName(buttons[indexOf(choice)].name);
        button->setEnabled(core::settings::relayChoiceOffered(choice, model));
        group->addButton(button);
        // Only a click changes m_configuration. The setChecked in showChoice emits no clicked
        // signal, so OK without a click returns the configuration that was passed in.
        connect(button, &QRadioButton::clicked, this, [this, choice] { this->choose(choice); });
        m_buttons[indexOf(choice)] = button;
    }

    auto* fault =
        new QGroupBox(model == FAULT_RELAY_ONLY_MODEL ? "Fault Relay" : "Secondary Relay as Fault Status");
    fault->setObjectName("faultGroup");
    auto* faultLayout = new QVBoxLayout(fault);
    faultLayout->addWidget(m_buttons[indexOf(RelayChoice::ClosedMeansNoFault)]);
    faultLayout->addWidget(m_buttons[indexOf(RelayChoice::OpenMeansNoFault)]);
    auto* flame = new QGroupBox("Secondary Relay as Redundant Flame Relay");
    flame->setObjectName("flameGroup");
    auto* flameLayout = new QVBoxLayout(flame);
    flameLayout->addWidget(m_buttons[indexOf(RelayChoice::MimicFlame)]);
    flameLayout->addWidget(m_buttons[indexOf(RelayChoice::ReverseFlame)]);
    // On the fault-relay-only model the flame box is both disabled and hidden, but its buttons
    // stay in the group and in m_buttons.
    if (model == FAULT_RELAY_ONLY_MODEL) {
        flame->setEnabled(false);
        flame->setVisible(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fault);
    layout->addWidget(flame);
    layout->addWidget(new QLabel("For complete details on relay behavior, refer to the Talvo manual."));
    layout->addWidget(widgets::okCancelButtons(*this));
    // This must come after all four buttons exist, because it indexes m_buttons.
    showChoice(model);
}

void RelaysDia::choose(RelayChoice choice) {
    m_configuration = core::settings::chooseRelay(m_configuration, choice);
}

void RelaysDia::showChoice(int model) {
    // When shownRelayChoice yields nothing, no button starts checked.
    if (const auto shown = core::settings::shownRelayChoice(m_configuration, model)) {
        m_buttons[indexOf(*shown)]->setChecked(true);
    }
}

} // namespace gui::settings
