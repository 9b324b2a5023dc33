#pragma once
// What the spectrum window reads from one 192-byte status-with-data reply:
// the 128 spectrum levels and the live readings, each a 32-bit float as the
// window shows it, and the scale the scanner's hardware byte asks for.
#include "core/protocol/StatusWithData.h"

#include <array>
#include <cstdint>

namespace core::analysis {

// The spectrum's top, dB; the bottom follows the hardware.
inline constexpr int SPECTRUM_TOP_DB = 12;
inline constexpr int SPECTRUM_MAX_HZ = 250;
// Two hertz per bin, from 0 Hz.
inline constexpr int SPECTRUM_BIN_HZ = 2;
inline constexpr float GAIN_LIMIT = 1000.0F;

struct SpectrumReadings {
    std::array<float, core::protocol::SPECTRUM_BINS> levels{}; // dB of each 2 Hz bin
    bool flameOn = false;
    float dcDb = 0.0F;
    float acDb = 0.0F;
    float flickerDb = 0.0F; // the flicker signal s
    int16_t thresholdDb = 0;
    int frequencyHz = 0;
    int bandwidthHz = 0;
    float gain = 0.0F; // limited to 0 .. 1000
    bool autoGain = false;
    char fileLetter = 'A';
    int hardwareNibble = 0; // high four bits of status byte 11
};

SpectrumReadings spectrumReadings(const core::protocol::StatusWithData& reply);

// Bottom of the dB scale for a hardware nibble: -42, -54, or -66 for 2 and above.
int spectrumLowerAxis(int hardwareNibble);

// The total-flame-failure level: -36, -48 or -54 dB for a nibble of 0, 1 or 2.
// Later hardware shares the -66 dB scale of nibble 2, so it shares its level too.
int totalFlameFailureLevel(int hardwareNibble);

} // namespace core::analysis
