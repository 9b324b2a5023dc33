#pragma once
// Compare with Scanner File's answer when the scanner no longer holds what a
// settings file holds: each differing line of the settings text, the file's
// beside the scanner's.
//
// Controls: "differenceTable" (columns "File" and "Scanner"), "okButton".
#include "core/settings/SettingsDiff.h"

#include <QDialog>
#include <QString>

#include <vector>

namespace gui::settings {

class CompareScannerFileDia : public QDialog {
    Q_OBJECT
public:
    CompareScannerFileDia(const QString& path,
                          const std::vector<core::settings::SettingsDifference>& differences,
                          QWidget* parent = nullptr);
};

} // namespace gui::settings
