#pragma once
// What a write to a scanner changes, in the names and value texts of the
// settings text, for the change record: a setpoint of a file as
// "Threshold (File A)", a common line by its label, and what the text does not
// show (the configuration bytes) as the bytes themselves.
#include "core/audit/ChangeRecord.h"
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/SettingsImage.h"

#include <optional>
#include <vector>

namespace core::settings {

// Every field that differs between the page the scanner held and the one
// written over it.
std::vector<audit::FieldChange> imageChanges(const SettingsImage& before, const SettingsImage& after);

// The fields an active-file block write changed: its file's setpoints, the
// active file and the smoothing value.
std::vector<audit::FieldChange> blockChanges(const ActiveFileBlock& before, const ActiveFileBlock& after);

// The scanner as an image read from it names it.
audit::ScannerRef scannerOf(const SettingsImage& image);

} // namespace core::settings
