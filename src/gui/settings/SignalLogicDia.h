#pragma once
// Configure Process Signal Logic (dialog 238): the four checks of the active
// file, each enabled or not. Switching one off is a factory matter, and the
// operator is warned the moment he unchecks it.
//
// Controls: "mainsEnabled", "railEnabled", "solarEnabled", "flameEnabled",
// "okButton", "cancelButton".
#include "core/settings/ActiveFileEdit.h"

#include <QDialog>

class QCheckBox;

namespace gui::settings {

class SignalLogicDia : public QDialog {
    Q_OBJECT
public:
    explicit SignalLogicDia(const core::settings::SignalLogicSettings& current, QWidget* parent = nullptr);

    core::settings::SignalLogicSettings settings() const;

private:
    QCheckBox* m_mains;
    QCheckBox* m_rail;
    QCheckBox* m_solar;
    QCheckBox* m_flame;
};

} // namespace gui::settings
