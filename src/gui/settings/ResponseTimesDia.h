#pragma once
// Configure Flame Scanner Response Times (dialog 159): the three response
// times of the active file, each on a spin limited to what the scanner takes,
// and the Help that explains them.
//
// Controls: "fortSpin", "mffrtSpin", "tffrtSpin", "helpButton", "okButton",
// "cancelButton".
#include "core/settings/SetpointLimits.h"

#include <QDialog>

class QSpinBox;

namespace gui::settings {

class ResponseTimesDia : public QDialog {
    Q_OBJECT
public:
    explicit ResponseTimesDia(const core::settings::ResponseTimes& current, QWidget* parent = nullptr);

    core::settings::ResponseTimes times() const;

private:
    QSpinBox* m_fort;
    QSpinBox* m_mffrt;
    QSpinBox* m_tffrt;
};

} // namespace gui::settings
