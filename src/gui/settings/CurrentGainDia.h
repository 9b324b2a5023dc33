#pragma once
// Set 4-20 mA #1 Gain (dialog 158): mA per dB above the threshold, 0 to 10.
// OK checks the entry as a number field does: outside the range the operator
// is told so and the field keeps the focus.
//
// Controls: "currentGain", "okButton", "cancelButton".
#include <QDialog>

class QLineEdit;

namespace gui::settings {

class CurrentGainDia : public QDialog {
    Q_OBJECT
public:
    explicit CurrentGainDia(double milliampsPerDb, QWidget* parent = nullptr);

    // The accepted entry.
    double milliampsPerDb() const { return m_value; }

    void accept() override;

private:
    QLineEdit* m_entry;
    double m_value = 0;
};

} // namespace gui::settings
