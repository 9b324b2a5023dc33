/*
 * Builds the Calibrate 4-20 mA dialog: directions, two reading fields and OK/Cancel. Callers read
 * back the readings exactly as typed.
 */
#include "gui/settings/CalibrateCurrentDia.h"

#include "gui/widgets/DialogButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gui::settings {

namespace {

// Each reading field takes at most 16 characters.
constexpr int READING_LENGTH = 16;

// The field is created without a parent; the form layout makes it a child of the dialog.
QLineEdit* readingField(const char* name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaxLength(READING_LENGTH);
    return field;
}

} // namespace

CalibrateCurrentDia::CalibrateCurrentDia(core::settings::CurrentOutput output, QWidget* parent)
    : QDialog(parent), m_high(readingField("highReading")), m_low(readingField("lowReading")) {
    setObjectName("CalibrateCurrentDia");
    // Any output other than First gets the #2 title.
    setWindowTitle(output == core::settings::CurrentOutput::First ? "Calibrate 4-20 mA #1"
                                                                  : "Calibrate 4-20 mA #2");
    auto* directions = new QLabel("To calibrate the 4-20 mA circuit, insert a milliamp\n"
                                  "meter in series with the current loop circuit then\n"
                                  "follow steps 1-2 below.");
    directions->setObjectName("directions");
    auto* readings = new QFormLayout;
    readings->addRow("1) Enter high value in milliamps", m_high);
    readings->addRow("2) Enter low value in milliamps", m_low);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(directions);
    layout->addLayout(readings);
    // The OK button carries the label "Calibrate".
    layout->addWidget(widgets::okCancelButtons(*this, "Calibrate"));
    // The high value is entered first, as step 1 of the directions.
    m_high->setFocus();
}

// Returned without parsing; the command checks the limits.
QString CalibrateCurrentDia::highReading() const {
    return m_high->text();
}

QString CalibrateCurrentDia::lowReading() const {
    return m_low->text();
}

} // namespace gui::settings
