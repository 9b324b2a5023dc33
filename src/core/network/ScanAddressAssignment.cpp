/*
 * Turns a serial number typed as six digits into the three bytes the broadcast address assignment
 * carries, words the assignment's outcome for the operator, and writes the assignment to the
 * change record as a change of "Scanner Address".
 */
#include "core/network/ScanAddressAssignment.h"

#include "core/audit/ChangeRecorder.h"
#include "core/link/CommMessage.h"

#include <algorithm>

namespace core::network {

std::optional<std::array<uint8_t, 3>> packSerialDigits(std::string_view text) {
    // The text must be exactly SERIAL_DIGITS (6) characters, and all of them '0' to '9'.
    if (text.size() != SERIAL_DIGITS ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::array<uint8_t, 3> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        // The low nibble of an ASCII digit is its value, so each pair becomes one byte. For
        // example, "123456" packs to 0x12, 0x34, 0x56.
        packed[i] = static_cast<uint8_t>(((text[2 * i] & 0x0F) << 4) | (text[2 * i + 1] & 0x0F));
    }
    return packed;
}

std::string assignmentReport(int32_t status, std::string_view serialText, int address) {
    const std::string serial(serialText);
    switch (status) {
    case core::link::COMM_DONE:
        return "Scanner " + serial + " is now programmed for address " + std::to_string(address);
    case core::link::COMM_SHORT_REPLY:
        return "TIMEOUT ERROR - Scanner " + serial + " is not responding. Please try again.";
    case core::link::COMM_CRC_ERROR:
        return "CRC ERROR - Scanner " + serial + " returned a CRC error";
    // COMM_NONE and every other status share this text.
    default:
        return "COMM ERROR";
    }
}

void recordAssignment(const std::string& action, const std::string& port, std::string_view serialText, int address,
                      bool confirmed) {
    audit::WriteReport write = audit::writeAt(address, action);
    write.port = port;
    write.scanner.serial = std::string(serialText);
    // The old value is UNKNOWN_VALUE, because the change record cannot tell what address the
    // scanner had before.
    write.changes = {{"Scanner Address", audit::UNKNOWN_VALUE, std::to_string(address)}};
    write.outcome = confirmed ? audit::WriteOutcome::Confirmed : audit::WriteOutcome::Failed;
    audit::recordWrite(write);
}

} // namespace core::network
