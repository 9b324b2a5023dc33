#pragma once
// What a scanner icon tells the operator and writes into its windows' titles.
#include "core/Notice.h"
#include "core/protocol/IdentityPage.h"

#include <optional>
#include <string>
#include <string_view>

namespace core::network {

// Two icons talk to one address: the second one's registration was refused.
Notice addressConflictNotice(std::string_view scannerName, int address);

// The scanner chosen by serial number never confirmed its new address: Retry
// or Cancel the icon.
Notice noResponseNotice(std::string_view scannerName, int address, std::string_view serialText);

// An exchange has not ended for a long time: Yes exits the program.
Notice communicationDelayNotice();

// Titles of the icon's data windows: "Flame Frequency - " or "Flame Signal - "
// and the scanner name, then, once the identity page has been read,
// "   S/N: ", the icon title ("Talvo%s - %d") and "  FW: " with the firmware.
std::string spectrumWindowTitle(std::string_view scannerName,
                                const std::optional<core::protocol::IdentityPage>& identity);
std::string flameSignalWindowTitle(std::string_view scannerName,
                                   const std::optional<core::protocol::IdentityPage>& identity);

// "Detailed Status - " for the current status (letter 'E'), "View Scanner File
// - " for a setpoint file, then the scanner name.
std::string detailedStatusTitle(std::string_view scannerName, char viewedLetter);

} // namespace core::network
