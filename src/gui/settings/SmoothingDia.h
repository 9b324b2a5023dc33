#pragma once
// Set 4-20 mA #1 Smoothing Value (dialog 251): 0 (no smoothing) to 5.
//
// Controls: "smoothingSpin", "okButton", "cancelButton".
#include <QDialog>

#include <cstdint>

class QSpinBox;

namespace gui::settings {

class SmoothingDia : public QDialog {
    Q_OBJECT
public:
    explicit SmoothingDia(uint8_t current, QWidget* parent = nullptr);

    uint8_t value() const;

private:
    QSpinBox* m_spin;
};

} // namespace gui::settings
