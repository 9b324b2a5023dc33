/*
 * Reads the 44-byte status record's fields from a private copy of the scanner's bytes, which
 * fromBytes makes only when the length is exact. Multi-byte fields are read low byte first through
 * the byte-order helpers. Values shown to the user go through the conversion functions, which take
 * the raw codes together with the flag bits that pick the gain channel.
 */
#include "core/protocol/StatusRecord.h"

#include "core/io/ByteOrder.h"
#include "core/protocol/Conversions.h"
#include "core/protocol/FaultText.h"

#include <algorithm>

namespace core::protocol {

using core::io::getS16;

std::optional<StatusRecord> StatusRecord::fromBytes(std::span<const uint8_t> data) {
    if (data.size() != STATUS_RECORD_SIZE) {
        return std::nullopt;
    }
    StatusRecord record;
    std::copy(data.begin(), data.end(), record.bytes.begin());
    return record;
}

char StatusRecord::activeFileLetter() const {
    // Files 0 to 3 map to 'A' to 'D': file 2 gives 'C', and 4 or more gives '?'.
    return activeFile() <= 3 ? static_cast<char>('A' + activeFile()) : '?';
}

int16_t StatusRecord::flickerRaw() const {
    return getS16(bytes, STATUS_FLICKER);
}
double StatusRecord::flickerDb() const {
    return flickerSignalDb(flickerRaw());
}
int16_t StatusRecord::dcSignalRaw() const {
    return getS16(bytes, STATUS_DC_SIGNAL);
}
double StatusRecord::dcSignalDb() const {
    return core::protocol::dcSignalDb(dcSignalRaw());
}
int16_t StatusRecord::acSignalRaw() const {
    return getS16(bytes, STATUS_AC_SIGNAL);
}
double StatusRecord::acSignalDb() const {
    return core::protocol::acSignalDb(acSignalRaw());
}

double StatusRecord::gain() const {
    // The gain channel comes from bit 1 of the live flag byte 10, unlike maxAutoGain below.
    return gainFromCode(gainCode(), highGain());
}

double StatusRecord::thresholdDb() const {
    return core::protocol::thresholdDb(thresholdCode());
}
double StatusRecord::thresholdDisplayDb() const {
    return core::protocol::thresholdDisplayDb(thresholdCode());
}

int StatusRecord::signalScaleBottom() const {
    return core::protocol::signalScaleBottom(hardware());
}

uint32_t StatusRecord::faultWord() const {
    return core::io::getU32(bytes, STATUS_FAULT_WORD);
}
bool StatusRecord::criticalFault() const {
    // Each fault test reads all four bytes 12 to 15, so a mask may name bits above the fault byte.
    return (faultWord() & FAULT_CRITICAL) != 0;
}
bool StatusRecord::overTemperatureWarning() const {
    return (faultWord() & FAULT_OVER_TEMPERATURE) != 0;
}
bool StatusRecord::remoteFileSelectError() const {
    return (faultWord() & FAULT_REMOTE_FILE_SELECT) != 0;
}

std::string StatusRecord::temperatureText() const {
    return core::protocol::temperatureText(temperatureC());
}

double StatusRecord::inputVoltage() const {
    return core::protocol::inputVoltage(bytes[STATUS_INPUT_VOLTAGE]);
}
double StatusRecord::inputCurrent() const {
    return core::protocol::inputCurrent(reasonCode());
}

int16_t StatusRecord::shutterResults() const {
    return getS16(bytes, STATUS_SHUTTER_RESULTS);
}

double StatusRecord::maxAutoGain() const {
    // The high-gain choice comes from bit 6 of file flag byte 22, not from the live flag byte that
    // gain() uses.
    return maxAutoGainFromCode(maxAutoGainCode(), (fileFlags() & FILE_FLAG_HIGH_GAIN) != 0);
}

} // namespace core::protocol
