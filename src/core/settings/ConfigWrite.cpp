/*
 * Builds the write header shared by every configuration write, and prepares two specific writes:
 * Clear Faults and Clear First Outs. Each prepare function changes its own fields first and calls
 * prepareConfigWrite last, so the header always carries that operation's selector.
 */
#include "core/settings/ConfigWrite.h"

#include "core/protocol/RequestTable.h"

#include <algorithm>

namespace core::settings {

namespace {
constexpr uint32_t FAULT_CRITICAL_ERROR = 1u << 7;
constexpr uint32_t FAULT_TEMPERATURE_LOCKOUT = 1u << 31;
} // namespace

void prepareConfigWrite(SettingsImage& image, uint16_t selector) {
    image.setFunction(protocol::FUNCTION_WRITE_CONFIG_PAGE);
    image.bytes[SettingsImage::HEADER2] = 0x00;
    image.setSelector(selector);
    image.setWriteMarker(CONFIG_WRITE_MARKER);
}

// Example: faults 0x80000081 keep the lock-out bit and bit 7, giving 0x80000080. Faults 0x00000081
// have no lock-out bit, so they become 0.
void prepareClearFaultsWrite(SettingsImage& image) {
    const uint32_t faults = image.faultCode();
    uint32_t kept = faults & FAULT_TEMPERATURE_LOCKOUT;
    if (kept != 0) {
        // Bit 7 survives only together with the lock-out bit. Without the lock-out it is cleared
        // like every other bit.
        kept |= faults & FAULT_CRITICAL_ERROR;
    }
    image.setFaultCode(kept);
    prepareConfigWrite(image, SELECTOR_COMMON_DATA);
}

void prepareClearFirstOutsWrite(SettingsImage& image) {
    // Both the pointer and every byte of the record span are zeroed, so the scanner gets an empty
    // first-out list under SELECTOR_FIRST_OUTS.
    image.setFirstOutPointer(0);
    std::ranges::fill(image.firstOutRecords(), uint8_t{0});
    prepareConfigWrite(image, SELECTOR_FIRST_OUTS);
}

} // namespace core::settings
