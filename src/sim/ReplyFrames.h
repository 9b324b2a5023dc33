#pragma once
// Byte layouts of the replies that are more than one record: the status with
// spectrum (and flame signal) data, the flicker data, names and passcodes.
// Every frame comes out sealed with its CRC.
#include "core/protocol/StatusRecord.h"
#include "core/settings/FileRecord.h"
#include "sim/SignalModel.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

using Frame = std::vector<uint8_t>;

inline constexpr std::size_t NAME_SIZE = 128;
using DeviceName = std::array<uint8_t, NAME_SIZE>;
// Three numbers 0 to 99: the six digits two at a time, most significant first.
using Passcode = std::array<uint8_t, 3>;

// Writes the CRC of all bytes but the last two into those two.
Frame sealed(Frame frame);

// 192 bytes, or 450 with the flame signal samples.
Frame statusWithDataReply(uint8_t address, uint8_t file, const Spectrum& spectrum,
                          std::span<const uint8_t, core::protocol::STATUS_RECORD_SIZE> status,
                          const core::settings::FileRecord& record, const FlameSignal* signal);

// 134 bytes: the spectrum in bytes 3 to 130.
Frame flickerDataReply(uint8_t address, const Spectrum& spectrum);

// 133 bytes: the name in bytes 3 to 130, after the request's function and
// sub-code.
Frame nameReply(uint8_t address, uint8_t function, uint8_t subCode, const DeviceName& name);

// 8 bytes: the three digit pairs in bytes 3 to 5.
Frame passcodeReply(uint8_t address, uint8_t subCode, const Passcode& passcode);

} // namespace sim
