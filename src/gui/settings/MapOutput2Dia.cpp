/*
 * Builds the Map 4-20 mA #2 dialog and reads the user's choice back. Three radio buttons sit in
 * one exclusive group. The constructor checks the button that matches the stored source, and
 * source() turns whichever button is checked back into an Output2Source. The replicate button is
 * enabled only when the model offers that source, and the labels and group box only show the
 * conversion formulas.
 */
#include "gui/settings/MapOutput2Dia.h"

#include "gui/widgets/DialogButtons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui::settings {

using core::settings::Output2Source;

namespace {

// Makes an unchecked, named radio button, so that the constructor can create all three buttons in
// its initializer list before the body groups them.
QRadioButton* sourceButton(const char* text, const char* name) {
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    return button;
}

} // namespace

MapOutput2Dia::MapOutput2Dia(std::optional<Output2Source> preselection, int model, QWidget* parent)
    : QDialog(parent), m_gain(sourceButton("Gain", "gainSource")),
      m_temperature(
          sourceButton("Temperature (internal) = mA x 10.0 - 80.0   (degrees C)", "temperatureSource")),
      m_replicate(sourceButton("Replicate Output#1 on Output#2", "replicateSource")) {
    setObjectName("MapOutput2Dia");
    setWindowTitle("Map 4-20 mA #2");
    // The group keeps at most one of the three buttons checked, even though a label sits between
    // gain and temperature in the layout.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {m_gain, m_temperature, m_replicate}) {
        group->addButton(button);
    }
    // The enabled state is set before the preselection, and setChecked still checks a disabled
    // button, so a stored replicate source shows as chosen even on a model that does not offer it.
    m_replicate->setEnabled(core::settings::output2SourceOffered(Output2Source::ReplicateOutput1, model));
    // With no preselection, no button is checked, and source() returns nullopt until the user
    // clicks one.
    if (preselection) {
        (*preselection == Output2Source::Gain          ? m_gain
         : *preselection == Output2Source::Temperature ? m_temperature
                                                       : m_replicate)
            ->setChecked(true);
    }

    auto* example = new QGroupBox("If Temperature is selected and the milliamp reading is = 10.5 mA");
    auto* exampleLayout = new QVBoxLayout(example);
    exampleLayout->addWidget(new QLabel("Temperature = 10.5 * 10 - 80 = 25 (degrees C)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Map a signal to 4-20 mA #2 (proportional)"));
    layout->addWidget(m_gain);
    layout->addWidget(
        new QLabel("Low Gain  = mA x 6.4 - 27.3 \nHigh Gain = mA x 64.0 - 273 (amplification)"));
    layout->addWidget(m_temperature);
    layout->addWidget(m_replicate);
    layout->addWidget(example);
    layout->addWidget(widgets::okCancelButtons(*this));
}

// Returns nullopt when nothing is checked, and mapOutput2 passes that on unchanged.
std::optional<Output2Source> MapOutput2Dia::source() const {
    if (m_gain->isChecked()) {
        return Output2Source::Gain;
    }
    if (m_temperature->isChecked()) {
        return Output2Source::Temperature;
    }
    if (m_replicate->isChecked()) {
        return Output2Source::ReplicateOutput1;
    }
    return std::nullopt;
}

} // namespace gui::settings
