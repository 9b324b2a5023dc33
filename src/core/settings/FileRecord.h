#pragma once
// The setpoints of one file (A to D) as the scanner stores them: 13 bytes that
// sit four times inside the settings image and once inside the active-file
// block. The scanner's own layout is kept byte for byte; bytes 7 and 8 carry no
// meaning for us and travel unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace core::settings {

// Byte 1 of every valid record; a block whose record lacks it is never written.
inline constexpr uint8_t RECORD_MARKER = 5;

// Bits of the flags byte. The signal-logic and noise-filter bits say "disabled",
// so a clear bit means that check is active.
inline constexpr uint8_t FLAG_AUTOMATIC_GAIN = 0x01;
inline constexpr uint8_t FLAG_RAIL_LOGIC_DISABLED = 0x02;
inline constexpr uint8_t FLAG_MAINS_LOGIC_DISABLED = 0x04;
inline constexpr uint8_t FLAG_FLAME_LOGIC_DISABLED = 0x08;
inline constexpr uint8_t FLAG_SOLAR_LOGIC_DISABLED = 0x10;
inline constexpr uint8_t FLAG_MULTIPLE_FUELS = 0x20;
inline constexpr uint8_t FLAG_HIGH_GAIN_CHANNEL = 0x40;
inline constexpr uint8_t FLAG_NOISE_FILTER_DISABLED = 0x80;

struct FileRecord {
    static constexpr std::size_t SIZE = 13;

    static constexpr std::size_t THRESHOLD = 0;
    static constexpr std::size_t MARKER = 1;
    static constexpr std::size_t FLICKER_FREQUENCY = 2;
    static constexpr std::size_t FLICKER_BANDWIDTH = 3;
    static constexpr std::size_t MANUAL_GAIN = 4;
    static constexpr std::size_t FLAGS = 5;
    static constexpr std::size_t CURRENT1_GAIN = 6;
    static constexpr std::size_t MAX_AUTO_GAIN = 9;
    static constexpr std::size_t MFFRT = 10;
    static constexpr std::size_t FORT = 11;
    static constexpr std::size_t TFFRT = 12;

    std::array<uint8_t, SIZE> bytes{};

    static FileRecord fromBytes(std::span<const uint8_t, SIZE> source);

    // Threshold code: dB = (code - 232) / 4.
    uint8_t threshold() const { return bytes[THRESHOLD]; }
    void setThreshold(uint8_t code) { bytes[THRESHOLD] = code; }

    uint8_t marker() const { return bytes[MARKER]; }
    void setMarker(uint8_t value) { bytes[MARKER] = value; }

    // Centre and width of the flicker band, Hz.
    uint8_t flickerFrequency() const { return bytes[FLICKER_FREQUENCY]; }
    void setFlickerFrequency(uint8_t hz) { bytes[FLICKER_FREQUENCY] = hz; }
    uint8_t flickerBandwidth() const { return bytes[FLICKER_BANDWIDTH]; }
    void setFlickerBandwidth(uint8_t hz) { bytes[FLICKER_BANDWIDTH] = hz; }

    // Gain code on the manual-gain scale.
    uint8_t manualGain() const { return bytes[MANUAL_GAIN]; }
    void setManualGain(uint8_t code) { bytes[MANUAL_GAIN] = code; }

    uint8_t flags() const { return bytes[FLAGS]; }
    void setFlags(uint8_t value) { bytes[FLAGS] = value; }
    bool flag(uint8_t mask) const { return (bytes[FLAGS] & mask) != 0; }
    void setFlag(uint8_t mask, bool on);

    bool automaticGain() const { return flag(FLAG_AUTOMATIC_GAIN); }
    bool railLogicDisabled() const { return flag(FLAG_RAIL_LOGIC_DISABLED); }
    bool mainsLogicDisabled() const { return flag(FLAG_MAINS_LOGIC_DISABLED); }
    bool flameLogicDisabled() const { return flag(FLAG_FLAME_LOGIC_DISABLED); }
    bool solarLogicDisabled() const { return flag(FLAG_SOLAR_LOGIC_DISABLED); }
    bool multipleFuels() const { return flag(FLAG_MULTIPLE_FUELS); }
    bool highGainChannel() const { return flag(FLAG_HIGH_GAIN_CHANNEL); }
    bool noiseFilterDisabled() const { return flag(FLAG_NOISE_FILTER_DISABLED); }

    // 4-20 mA #1 gain: mA per dB above threshold, times 10.
    uint8_t current1Gain() const { return bytes[CURRENT1_GAIN]; }
    void setCurrent1Gain(uint8_t code) { bytes[CURRENT1_GAIN] = code; }

    // Maximum auto gain code m = (276 - g) mod 256.
    uint8_t maxAutoGain() const { return bytes[MAX_AUTO_GAIN]; }
    void setMaxAutoGain(uint8_t code) { bytes[MAX_AUTO_GAIN] = code; }

    // Response times, whole seconds.
    uint8_t mffrt() const { return bytes[MFFRT]; }
    void setMffrt(uint8_t seconds) { bytes[MFFRT] = seconds; }
    uint8_t fort() const { return bytes[FORT]; }
    void setFort(uint8_t seconds) { bytes[FORT] = seconds; }
    uint8_t tffrt() const { return bytes[TFFRT]; }
    void setTffrt(uint8_t seconds) { bytes[TFFRT] = seconds; }

    bool operator==(const FileRecord&) const = default;
};

static_assert(sizeof(FileRecord) == FileRecord::SIZE);

} // namespace core::settings
