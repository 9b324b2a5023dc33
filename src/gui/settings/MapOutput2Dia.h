#pragma once
// Map 4-20 mA #2 (dialog 231): which signal output #2 carries. It may open
// with nothing chosen (a stored pattern none of the three describes); OK then
// leaves the scanner's byte as it is.
//
// Controls: "gainSource", "temperatureSource", "replicateSource", "okButton",
// "cancelButton".
#include "core/settings/OutputConfiguration.h"

#include <QDialog>

#include <optional>

class QRadioButton;

namespace gui::settings {

class MapOutput2Dia : public QDialog {
    Q_OBJECT
public:
    MapOutput2Dia(std::optional<core::settings::Output2Source> preselection, int model,
                  QWidget* parent = nullptr);

    std::optional<core::settings::Output2Source> source() const;

private:
    QRadioButton* m_gain;
    QRadioButton* m_temperature;
    QRadioButton* m_replicate;
};

} // namespace gui::settings
