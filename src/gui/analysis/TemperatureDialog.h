#pragma once
// The temperature report's dialog for models 3 and 3+ (`TemperatureDialog`,
// "Scanner Temperature Info"): the current and recorded temperatures, and
// below them the table of the scanner's temperature modes.
#include "core/analysis/HistoryTemperature.h"

#include <QDialog>

namespace gui::analysis {

class TemperatureDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemperatureDialog(const core::analysis::TemperatureDialogTexts& texts,
                               QWidget* parent = nullptr);
};

} // namespace gui::analysis
