/*
 * Turns reason codes into first-out codes, writes first-out records into the settings image's
 * ring, and counts flame-outs by cause.
 */
#include "sim/FirstOutStore.h"

#include "core/io/ByteOrder.h"

#include <array>

namespace sim {

namespace {

using core::settings::SettingsImage;

// Indexed by reason code 0 to 8; 0 (nothing named) counts as a total flame loss.
constexpr std::array<uint8_t, 9> firstOutCodes{0x20, 0x00, 0x20, 0x31, 0x42, 0x52, 0x61, 0x70, 0x80};

// Stops at 255 instead of wrapping to 0.
void increment(uint8_t& counter) {
    if (counter < 255) {
        ++counter;
    }
}

} // namespace

uint8_t firstOutCodeForReason(uint8_t reason) {
    // A reason beyond the table is given the code for reason 2.
    return reason < firstOutCodes.size() ? firstOutCodes[reason] : firstOutCodes[REASON_SIGNAL_BELOW_MINIMUM];
}

void appendFirstOut(SettingsImage& image, uint8_t code, uint32_t faultWord) {
    const std::size_t pointer = image.firstOutPointer();
    // With pointer 24, slot 24 is written and the pointer becomes 25; the next call sees 25 as out
    // of range and writes slot 0.
    const std::size_t slot = pointer < SettingsImage::FIRST_OUT_RECORD_COUNT ? pointer : 0;
    const auto records = image.firstOutRecords();
    const std::size_t offset = slot * SettingsImage::FIRST_OUT_RECORD_SIZE;
    // Each record is the code byte followed by the four-byte fault word.
    records[offset] = code;
    core::io::putU32(records, offset + 1, faultWord);
    image.setFirstOutPointer(static_cast<uint8_t>(slot + 1));
}

void countFlameOut(ProcessCounters& counters, uint8_t reason) {
    switch (reason) {
    case 3:
        increment(counters.rail);
        break;
    case 4:
        increment(counters.mains);
        break;
    case 5:
        increment(counters.flame);
        break;
    case 6:
        increment(counters.solar);
        break;
    case 7:
        increment(counters.threshold);
        break;
    case REASON_NOISE_FILTER:
        increment(counters.sensorNoise);
        break;
    // Reasons 0, 1, 2 and any unknown reason count as a total flame failure.
    default:
        increment(counters.totalFlameFailure);
        break;
    }
}

} // namespace sim
