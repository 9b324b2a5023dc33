#pragma once
// The status-with-data replies: 192 bytes (ReadFileStatus) and 450 bytes
// (ReadSignalData). Both carry the flicker spectrum, the status record and the
// requested file's setpoints; the longer one adds the flame signal samples.
#include "core/protocol/StatusRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace core::protocol {

inline constexpr std::size_t FILE_STATUS_SIZE = 192;
inline constexpr std::size_t SIGNAL_DATA_SIZE = 450;

inline constexpr std::size_t DATA_FILE_INDEX = 2;
inline constexpr std::size_t DATA_SPECTRUM = 4;
inline constexpr std::size_t SPECTRUM_BINS = 128;
inline constexpr std::size_t DATA_STATUS = 132;
inline constexpr std::size_t DATA_FILE_RECORD = 176;
inline constexpr std::size_t DATA_FILE_RECORD_SIZE = 13;
inline constexpr std::size_t DATA_SIGNAL = 192;
inline constexpr std::size_t SIGNAL_SAMPLES = 256;

class StatusWithData {
public:
    // A record from exactly 192 or 450 bytes; anything else is refused.
    static std::optional<StatusWithData> fromBytes(std::span<const uint8_t> data);

    // All 192 or 450 bytes as received.
    // The views below are not offered on a temporary, whose bytes would be gone
    // before they are used.
    std::span<const uint8_t> bytes() const& { return std::span<const uint8_t>(buffer_).first(size_); }
    std::span<const uint8_t> bytes() const&& = delete;
    bool hasSignalData() const { return size_ == SIGNAL_DATA_SIZE; }

    // The file index of the request this answers.
    uint8_t fileIndex() const { return buffer_[DATA_FILE_INDEX]; }
    // True when that file is the scanner's active file.
    bool fileIsActive() const { return fileIndex() == status().activeFile(); }

    // 128 bins of 2 Hz, one signed dB byte each.
    std::span<const uint8_t, SPECTRUM_BINS> spectrumBytes() const&;
    std::span<const uint8_t, SPECTRUM_BINS> spectrumBytes() const&& = delete;
    std::array<int8_t, SPECTRUM_BINS> spectrumDb() const;

    StatusRecord status() const;

    // The FileRecord of the requested file.
    std::span<const uint8_t, DATA_FILE_RECORD_SIZE> fileRecordBytes() const&;
    std::span<const uint8_t, DATA_FILE_RECORD_SIZE> fileRecordBytes() const&& = delete;

    // The 256 flame signal samples of a 450-byte reply; empty for 192 bytes.
    std::span<const uint8_t> signalSamples() const&;
    std::span<const uint8_t> signalSamples() const&& = delete;

private:
    std::array<uint8_t, SIGNAL_DATA_SIZE> buffer_{};
    std::size_t size_ = FILE_STATUS_SIZE;
};

} // namespace core::protocol
