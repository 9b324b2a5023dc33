#pragma once
// Remote File Select on scanners that offer input modes (dialog 230):
// disabled, two inputs (files B and C) or four (files A to D). It may open
// with nothing chosen; OK then leaves the scanner's setting as it is.
//
// Controls: "hint", "disabledChoice", "twoInputsChoice", "fourInputsChoice",
// "okButton", "cancelButton".
#include "core/settings/RemoteFileSelect.h"

#include <QDialog>

#include <optional>

class QRadioButton;

namespace gui::settings {

class RemoteInputsDia : public QDialog {
    Q_OBJECT
public:
    explicit RemoteInputsDia(std::optional<core::settings::RemoteFileSelectMode> preselection,
                             QWidget* parent = nullptr);

    std::optional<core::settings::RemoteFileSelectMode> mode() const;

private:
    QRadioButton* m_disabled;
    QRadioButton* m_twoInputs;
    QRadioButton* m_fourInputs;
};

} // namespace gui::settings
