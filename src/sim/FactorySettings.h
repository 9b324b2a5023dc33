#pragma once
// The settings a simulated scanner leaves the factory with: four usable
// setpoint files, a clean fault and first-out store, and the product and board
// codes that match its model.
#include "core/settings/SettingsImage.h"
#include "sim/ScannerSetup.h"

namespace sim {

// The image with a valid CRC and the scanner's address in byte 0.
core::settings::SettingsImage factorySettings(const ScannerSetup& setup);

} // namespace sim
