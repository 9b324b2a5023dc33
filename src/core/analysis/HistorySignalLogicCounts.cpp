/*
 * Reads the process-signal-logic counters straight from status record byte offsets and formats
 * them as the window's ten labelled values, plus the noise-filter checkbox state.
 * signalLogicCounts decodes and signalLogicCountFields only formats, so a status record is first
 * turned into counts.
 */
#include "core/analysis/HistorySignalLogicCounts.h"

#include "core/io/ByteOrder.h"
#include "core/settings/FileRecord.h"

namespace core::analysis {

namespace {

// Offsets into the status record's bytes. The two 16-bit values take two bytes each (30-31 and
// 32-33); the rest are single bytes.
constexpr std::size_t MAX_SOLAR_GAIN = 30;
constexpr std::size_t AVERAGE_FREQ = 32;
constexpr std::size_t SOLAR_COUNT = 34;
constexpr std::size_t FLAME_COUNT = 35;
constexpr std::size_t MAINS_COUNT = 36;
constexpr std::size_t RAIL_COUNT = 37;
constexpr std::size_t THRESH_COUNT = 38;
constexpr std::size_t TOTAL_FF_COUNT = 39;
constexpr std::size_t COUNT_THRESHOLD = 40;
constexpr std::size_t SENSOR_NOISE_COUNT = 41;

// Byte 40 holds the threshold multiplied by this.
constexpr int COUNT_THRESHOLD_SCALE = 7;

} // namespace

SignalLogicCounts signalLogicCounts(const protocol::StatusRecord& status) {
    const auto& b = status.bytes;
    SignalLogicCounts counts;
    // Read as signed 16-bit, so values above 32767 in the raw pair come out negative.
    counts.averageFreq = io::getS16(b, AVERAGE_FREQ);
    counts.maxSolarGain = io::getS16(b, MAX_SOLAR_GAIN);
    counts.solarCount = b[SOLAR_COUNT];
    counts.flameCount = b[FLAME_COUNT];
    counts.mainsCount = b[MAINS_COUNT];
    counts.railCount = b[RAIL_COUNT];
    counts.threshCount = b[THRESH_COUNT];
    counts.sensorNoiseCount = b[SENSOR_NOISE_COUNT];
    counts.totalFfCount = b[TOTAL_FF_COUNT];
    // Integer division rounds down: a byte of 50 shows 7.
    counts.countThreshold = b[COUNT_THRESHOLD] / COUNT_THRESHOLD_SCALE;
    // Byte 22 is the active file's flag byte, laid out as in its file record.
    counts.noiseFilterOn = (status.fileFlags() & settings::FLAG_NOISE_FILTER_DISABLED) == 0;
    return counts;
}

// Average Freq comes first though its bytes follow Max Solar Gain's. The array order is the
// window's order, not the byte order.
std::array<SignalLogicCountField, 10> signalLogicCountFields(const SignalLogicCounts& counts) {
    return {{
        {"Average Freq", std::to_string(counts.averageFreq)},
        {"Max Solar Gain", std::to_string(counts.maxSolarGain)},
        {"Solar Count", std::to_string(counts.solarCount)},
        {"Flame Count", std::to_string(counts.flameCount)},
        {"Mains Count", std::to_string(counts.mainsCount)},
        {"Rail Count", std::to_string(counts.railCount)},
        {"Thresh Count", std::to_string(counts.threshCount)},
        {"Sensor Noise Count", std::to_string(counts.sensorNoiseCount)},
        {"Total FF Count", std::to_string(counts.totalFfCount)},
        {"Count Threshold", std::to_string(counts.countThreshold)},
    }};
}

} // namespace core::analysis
