/*
 * Lays a StatusFields value into the fixed byte positions of the status record. The header bytes
 * name a read-status reply, the live fields go where the protocol headers place them, the closing
 * counters go at the positions set here, and the CRC comes last. Signed fields are written as
 * their two's-complement bit patterns.
 */
#include "sim/StatusEncoder.h"

#include "core/io/ByteOrder.h"
#include "core/link/Crc16.h"
#include "core/protocol/RequestTable.h"

namespace sim {

namespace {

using namespace core::protocol;

// The counters' positions; nothing on the program's side writes them.
constexpr std::size_t STATUS_MAX_SOLAR_GAIN = 30;
constexpr std::size_t STATUS_AVERAGE_FREQUENCY = 32;
constexpr std::size_t STATUS_SOLAR_COUNT = 34;
constexpr std::size_t STATUS_FLAME_COUNT = 35;
constexpr std::size_t STATUS_MAINS_COUNT = 36;
constexpr std::size_t STATUS_RAIL_COUNT = 37;
constexpr std::size_t STATUS_THRESHOLD_COUNT = 38;
constexpr std::size_t STATUS_TOTAL_FF_COUNT = 39;
constexpr std::size_t STATUS_COUNT_THRESHOLD = 40;
constexpr std::size_t STATUS_SENSOR_NOISE_COUNT = 41;

} // namespace

std::array<uint8_t, STATUS_RECORD_SIZE> encodeStatusRecord(const StatusFields& fields) {
    using core::io::putU16;
    // Value-initialised, so any byte no field writes stays zero.
    std::array<uint8_t, STATUS_RECORD_SIZE> record{};
    record[STATUS_ADDRESS] = fields.address;
    // Bytes 1 and 2 echo the read-status request, so the reply names what it answers.
    record[1] = FUNCTION_READ;
    record[2] = READ_STATUS;
    record[STATUS_ACTIVE_FILE] = fields.activeFile;
    // The cast keeps the bit pattern: a flicker of -3360 goes out as 0xF2E0.
    putU16(record, STATUS_FLICKER, static_cast<uint16_t>(fields.levels.flickerRaw));
    putU16(record, STATUS_DC_SIGNAL, static_cast<uint16_t>(fields.levels.dcRaw));
    record[STATUS_GAIN] = fields.gainCode;
    record[STATUS_THRESHOLD] = fields.thresholdCode;
    record[STATUS_FLAGS] = fields.flags;
    record[STATUS_HARDWARE] = fields.hardware;
    core::io::putU32(record, STATUS_FAULT_WORD, fields.faultWord);
    // A temperature of -5 C goes out as 251.
    record[STATUS_TEMPERATURE] = static_cast<uint8_t>(fields.temperature);
    record[STATUS_INPUT_VOLTAGE] = fields.inputVoltage;
    putU16(record, STATUS_AC_SIGNAL, static_cast<uint16_t>(fields.levels.acRaw));
    record[STATUS_FLICKER_FREQUENCY] = fields.flickerFrequency;
    record[STATUS_FLICKER_BANDWIDTH] = fields.flickerBandwidth;
    record[STATUS_FILE_FLAGS] = fields.fileFlags;
    putU16(record, STATUS_SHUTTER_RESULTS, static_cast<uint16_t>(fields.shutterResults));
    record[STATUS_SMOOTHING] = fields.smoothing;
    record[STATUS_MAX_AUTO_GAIN] = fields.maxAutoGain;
    record[STATUS_REASON] = fields.reason;

    // The two 16-bit counters take bytes 30 to 33; the eight one-byte counters fill 34 to 41.
    const ProcessCounters& counters = fields.counters;
    putU16(record, STATUS_MAX_SOLAR_GAIN, static_cast<uint16_t>(counters.maxSolarGain));
    putU16(record, STATUS_AVERAGE_FREQUENCY, static_cast<uint16_t>(counters.averageFrequency));
    record[STATUS_SOLAR_COUNT] = counters.solar;
    record[STATUS_FLAME_COUNT] = counters.flame;
    record[STATUS_MAINS_COUNT] = counters.mains;
    record[STATUS_RAIL_COUNT] = counters.rail;
    record[STATUS_THRESHOLD_COUNT] = counters.threshold;
    record[STATUS_TOTAL_FF_COUNT] = counters.totalFlameFailure;
    record[STATUS_COUNT_THRESHOLD] = counters.countThreshold;
    record[STATUS_SENSOR_NOISE_COUNT] = counters.sensorNoise;

    // Must come after every field, since a byte written later would no longer match the CRC.
    core::link::appendCrc(record);
    return record;
}

} // namespace sim
