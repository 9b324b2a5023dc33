#pragma once
// Calibrate 4-20 mA #1 or #2 (dialog 181): the milliamp meter's readings while
// the scanner drives its test current, high end first. The readings are taken
// as typed; the limits are the command's to check.
//
// Controls: "highReading", "lowReading", "okButton" ("Calibrate"),
// "cancelButton".
#include "core/settings/SettingsImage.h"

#include <QDialog>

class QLineEdit;

namespace gui::settings {

class CalibrateCurrentDia : public QDialog {
    Q_OBJECT
public:
    explicit CalibrateCurrentDia(core::settings::CurrentOutput output, QWidget* parent = nullptr);

    QString highReading() const;
    QString lowReading() const;

private:
    QLineEdit* m_high;
    QLineEdit* m_low;
};

} // namespace gui::settings
