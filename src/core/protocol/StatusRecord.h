#pragma once
// The 44-byte live status record: the reply to ReadStatus, and bytes 132 to 175
// of the status-with-data replies. Kept as the scanner's own bytes; the
// accessors read the documented positions and apply the display conversions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core::protocol {

inline constexpr std::size_t STATUS_RECORD_SIZE = 44;

// Byte positions inside the record (multi-byte values low byte first).
inline constexpr std::size_t STATUS_ADDRESS = 0;
inline constexpr std::size_t STATUS_ACTIVE_FILE = 3;
inline constexpr std::size_t STATUS_FLICKER = 4;
inline constexpr std::size_t STATUS_DC_SIGNAL = 6;
inline constexpr std::size_t STATUS_GAIN = 8;
inline constexpr std::size_t STATUS_THRESHOLD = 9;
inline constexpr std::size_t STATUS_FLAGS = 10;
inline constexpr std::size_t STATUS_HARDWARE = 11;
inline constexpr std::size_t STATUS_FAULT_WORD = 12;
inline constexpr std::size_t STATUS_TEMPERATURE = 16;
inline constexpr std::size_t STATUS_INPUT_VOLTAGE = 17;
inline constexpr std::size_t STATUS_AC_SIGNAL = 18;
inline constexpr std::size_t STATUS_FLICKER_FREQUENCY = 20;
inline constexpr std::size_t STATUS_FLICKER_BANDWIDTH = 21;
inline constexpr std::size_t STATUS_FILE_FLAGS = 22;
inline constexpr std::size_t STATUS_SHUTTER_RESULTS = 24;
inline constexpr std::size_t STATUS_SMOOTHING = 26;
inline constexpr std::size_t STATUS_MAX_AUTO_GAIN = 28;
inline constexpr std::size_t STATUS_REASON = 29;

// Bits of the flag byte (10).
inline constexpr uint8_t STATUS_FLAG_FLAME_ON = 0x01;
inline constexpr uint8_t STATUS_FLAG_HIGH_GAIN = 0x02;
inline constexpr uint8_t STATUS_FLAG_AUTO_GAIN = 0x04;
inline constexpr uint8_t STATUS_FLAG_RAIL_PASSED = 0x08;
inline constexpr uint8_t STATUS_FLAG_MAINS_PASSED = 0x10;
inline constexpr uint8_t STATUS_FLAG_FLAME_PASSED = 0x20;
inline constexpr uint8_t STATUS_FLAG_SOLAR_PASSED = 0x40;

// Bit 6 of the file flag byte (22): the active file uses the high-gain channel.
inline constexpr uint8_t FILE_FLAG_HIGH_GAIN = 0x40;

// A hardware byte of 16 or more: maximum automatic gain, the second 4-20 mA
// output, the noise filter and the relays exist.
inline constexpr uint8_t EXTENDED_HARDWARE = 16;

struct StatusRecord {
    std::array<uint8_t, STATUS_RECORD_SIZE> bytes{};

    // A record from exactly 44 bytes; anything else is not a status record.
    static std::optional<StatusRecord> fromBytes(std::span<const uint8_t> data);

    uint8_t address() const { return bytes[STATUS_ADDRESS]; }

    uint8_t activeFile() const { return bytes[STATUS_ACTIVE_FILE]; }
    // 'A' to 'D' for files 0 to 3, '?' for anything else.
    char activeFileLetter() const;

    int16_t flickerRaw() const;
    double flickerDb() const;
    int16_t dcSignalRaw() const;
    double dcSignalDb() const;
    int16_t acSignalRaw() const;
    double acSignalDb() const;

    uint8_t gainCode() const { return bytes[STATUS_GAIN]; }
    // Current gain, on the channel that the flag byte names.
    double gain() const;

    uint8_t thresholdCode() const { return bytes[STATUS_THRESHOLD]; }
    double thresholdDb() const;
    double thresholdDisplayDb() const;

    uint8_t flags() const { return bytes[STATUS_FLAGS]; }
    bool flameOn() const { return (flags() & STATUS_FLAG_FLAME_ON) != 0; }
    bool highGain() const { return (flags() & STATUS_FLAG_HIGH_GAIN) != 0; }
    bool autoGain() const { return (flags() & STATUS_FLAG_AUTO_GAIN) != 0; }
    bool railLogicPassed() const { return (flags() & STATUS_FLAG_RAIL_PASSED) != 0; }
    bool mainsLogicPassed() const { return (flags() & STATUS_FLAG_MAINS_PASSED) != 0; }
    bool flameLogicPassed() const { return (flags() & STATUS_FLAG_FLAME_PASSED) != 0; }
    bool solarLogicPassed() const { return (flags() & STATUS_FLAG_SOLAR_PASSED) != 0; }

    uint8_t hardware() const { return bytes[STATUS_HARDWARE]; }
    // High nibble of the hardware byte.
    int hardwareGeneration() const { return hardware() >> 4; }
    // -42, -54 or -66 dB.
    int signalScaleBottom() const;
    bool hasExtendedHardware() const { return hardware() >= EXTENDED_HARDWARE; }

    uint32_t faultWord() const;
    // Bits 0 to 7 of the fault word: the scanner's own failures, without the
    // warnings and outside errors of the higher bytes.
    uint8_t faultByte() const { return bytes[STATUS_FAULT_WORD]; }
    bool criticalFault() const;
    bool overTemperatureWarning() const;
    bool remoteFileSelectError() const;

    int temperatureC() const { return static_cast<int8_t>(bytes[STATUS_TEMPERATURE]); }
    // "%d C  (%d F)".
    std::string temperatureText() const;

    // Model 3+ only; meaningless on older scanners.
    double inputVoltage() const;
    double inputCurrent() const;

    uint8_t flickerFrequency() const { return bytes[STATUS_FLICKER_FREQUENCY]; }
    uint8_t flickerBandwidth() const { return bytes[STATUS_FLICKER_BANDWIDTH]; }
    uint8_t fileFlags() const { return bytes[STATUS_FILE_FLAGS]; }
    int16_t shutterResults() const;
    // Firmware 5.6 or later.
    uint8_t smoothing() const { return bytes[STATUS_SMOOTHING]; }

    uint8_t maxAutoGainCode() const { return bytes[STATUS_MAX_AUTO_GAIN]; }
    // On the channel that the file flag byte (bit 6) names.
    double maxAutoGain() const;

    uint8_t reasonCode() const { return bytes[STATUS_REASON]; }
};

} // namespace core::protocol
