/*
 * Smoothing value dialog: a spin box that starts at the file's value and is limited to 0 through
 * SMOOTHING_MAX. The caller reads value() after OK.
 */
#include "gui/settings/SmoothingDia.h"

#include "core/settings/SetpointLimits.h"
#include "gui/widgets/DialogButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gui::settings {

SmoothingDia::SmoothingDia(uint8_t current, QWidget* parent) : QDialog(parent), m_spin(new QSpinBox) {
    setObjectName("SmoothingDia");
    setWindowTitle("Set 4-20 mA #1 Smoothing Value");
    m_spin->setObjectName("smoothingSpin");
    // The range keeps value() within 0 to SMOOTHING_MAX, which makes the narrowing cast in value()
    // lossless while that limit is below 256.
    m_spin->setRange(0, core::settings::SMOOTHING_MAX);
    m_spin->setValue(current);
    auto* label = new QLabel("Smoothing Value");
    label->setBuddy(m_spin);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_spin);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(new QLabel("A value of 0 disables signal smoothing."));
    layout->addWidget(widgets::okCancelButtons(*this));
}

uint8_t SmoothingDia::value() const {
    return static_cast<uint8_t>(m_spin->value());
}

} // namespace gui::settings
