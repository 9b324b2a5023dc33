/*
 * Builds reply frames with fixed byte layouts. Each builder makes a frame of its final size,
 * including two trailing bytes for the CRC, then fills in the address, function, sub-code and
 * payload at fixed offsets. Finally it hands the frame to sealed, which passes it to appendCrc.
 */
#include "sim/ReplyFrames.h"

#include "core/link/Crc16.h"
#include "core/protocol/RequestTable.h"
#include "core/protocol/StatusWithData.h"

#include <algorithm>

namespace sim {

namespace {

using namespace core::protocol;

constexpr std::size_t FLICKER_DATA_SIZE = 134;
constexpr std::size_t FLICKER_DATA_BINS = 3;
constexpr std::size_t CRC_SIZE = 2;

// Each signed dB value is stored as its two's-complement byte, so -3 becomes 0xFD. The frame must
// have room for the whole spectrum from offset on.
void putSpectrum(Frame& frame, std::size_t offset, const Spectrum& spectrum) {
    std::ranges::transform(spectrum, frame.begin() + static_cast<std::ptrdiff_t>(offset),
                           [](int8_t db) { return static_cast<uint8_t>(db); });
}

// No bounds check: the caller sizes the frame so that offset plus the byte count fits.
void put(Frame& frame, std::size_t offset, std::span<const uint8_t> bytes) {
    std::ranges::copy(bytes, frame.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Header, payload and room for the CRC.
Frame headed(std::initializer_list<uint8_t> header, std::span<const uint8_t> payload) {
    // Passcode replies come to 3 + 3 + 2 = 8 bytes, and name replies to 3 + 128 + 2 = 133.
    Frame frame(header);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.resize(frame.size() + CRC_SIZE);
    return sealed(std::move(frame));
}

} // namespace

Frame sealed(Frame frame) {
    core::link::appendCrc(frame);
    return frame;
}

Frame statusWithDataReply(uint8_t address, uint8_t file, const Spectrum& spectrum,
                          std::span<const uint8_t, STATUS_RECORD_SIZE> status,
                          const core::settings::FileRecord& record, const FlameSignal* signal) {
    // The frame size depends on whether a flame signal is given; the zero fill leaves every byte
    // that is not written explicitly at 0.
    Frame frame(signal != nullptr ? SIGNAL_DATA_SIZE : FILE_STATUS_SIZE, 0);
    frame[0] = address;
    frame[1] = FUNCTION_READ;
    frame[DATA_FILE_INDEX] = file;
    putSpectrum(frame, DATA_SPECTRUM, spectrum);
    put(frame, DATA_STATUS, status);
    put(frame, DATA_FILE_RECORD, record.bytes);
    if (signal != nullptr) {
        put(frame, DATA_SIGNAL, *signal);
    }
    return sealed(std::move(frame));
}

Frame flickerDataReply(uint8_t address, const Spectrum& spectrum) {
    Frame frame(FLICKER_DATA_SIZE, 0);
    frame[0] = address;
    frame[1] = FUNCTION_READ;
    frame[2] = READ_FLICKER_DATA;
    // The flicker spectrum starts right after the three header bytes.
    putSpectrum(frame, FLICKER_DATA_BINS, spectrum);
    return sealed(std::move(frame));
}

Frame nameReply(uint8_t address, uint8_t function, uint8_t subCode, const DeviceName& name) {
    return headed({address, function, subCode}, name);
}

Frame passcodeReply(uint8_t address, uint8_t subCode, const Passcode& passcode) {
    return headed({address, FUNCTION_READ, subCode}, passcode);
}

} // namespace sim
