/*
 * Holds either status-with-data reply in one 450-byte buffer together with the received length, so
 * a 192-byte reply leaves the tail zero. Views into the buffer need a live object. The status
 * record is copied out into its own StatusRecord.
 */
#include "core/protocol/StatusWithData.h"

#include <algorithm>

namespace core::protocol {

std::optional<StatusWithData> StatusWithData::fromBytes(std::span<const uint8_t> data) {
    if (data.size() != FILE_STATUS_SIZE && data.size() != SIGNAL_DATA_SIZE) {
        return std::nullopt;
    }
    StatusWithData record;
    std::copy(data.begin(), data.end(), record.buffer_.begin());
    record.size_ = data.size();
    return record;
}

std::span<const uint8_t, SPECTRUM_BINS> StatusWithData::spectrumBytes() const& {
    // Viewing the whole 450-byte array lets the offsets be checked at compile time; bytes 4 to 131
    // lie inside both reply sizes.
    return std::span<const uint8_t, SIGNAL_DATA_SIZE>(buffer_).subspan<DATA_SPECTRUM, SPECTRUM_BINS>();
}

std::array<int8_t, SPECTRUM_BINS> StatusWithData::spectrumDb() const {
    std::array<int8_t, SPECTRUM_BINS> bins{};
    // Each byte is read as signed, so 0xF6 becomes -10 dB.
    std::transform(spectrumBytes().begin(), spectrumBytes().end(), bins.begin(),
                   [](uint8_t b) { return static_cast<int8_t>(b); });
    return bins;
}

StatusRecord StatusWithData::status() const {
    StatusRecord record;
    std::copy_n(buffer_.begin() + DATA_STATUS, STATUS_RECORD_SIZE, record.bytes.begin());
    return record;
}

std::span<const uint8_t, DATA_FILE_RECORD_SIZE> StatusWithData::fileRecordBytes() const& {
    return std::span<const uint8_t, SIGNAL_DATA_SIZE>(buffer_)
        .subspan<DATA_FILE_RECORD, DATA_FILE_RECORD_SIZE>();
}

std::span<const uint8_t> StatusWithData::signalSamples() const& {
    if (!hasSignalData()) {
        return {};
    }
    // Bytes 192 to 447 of a 450-byte reply.
    return std::span<const uint8_t>(buffer_).subspan(DATA_SIGNAL, SIGNAL_SAMPLES);
}

} // namespace core::protocol
