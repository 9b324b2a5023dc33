#pragma once
// The optical signals of one simulated scanner: a flicker spectrum with the
// flame's peak at the active file's frequency (and mains lines that are there
// whatever the flame does), the sampled flame signal, and the live levels of
// the status record. Each reading carries a little noise, so that successive
// polls differ the way a real flame's do; the noise comes from a generator
// seeded per scanner, so a run can be repeated exactly.
#include "core/protocol/StatusWithData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace sim {

using Spectrum = std::array<int8_t, core::protocol::SPECTRUM_BINS>;
using FlameSignal = std::array<uint8_t, core::protocol::SIGNAL_SAMPLES>;

struct SignalLevels {
    int16_t flickerRaw = 0; // dB x 420
    int16_t dcRaw = 0;      // volts x 204.6
    int16_t acRaw = 0;      // volts x 32736 / 15.43
};

// A burner chosen by steering: its flame flickers on a broad band around
// flickerHz, risen riseDb above the background, whatever file the scanner has
// active, the way a fuel's flame has its own flicker. A badly sighted scanner
// sees hardly any rise.
struct Burner {
    int flickerHz = 40;
    double riseDb = 24.0;
};
inline constexpr double POOR_BURNER_RISE_DB = 1.0;

class SignalModel {
public:
    explicit SignalModel(uint32_t seed);

    // Bin i covers 2 x i Hz; levels are signed dB between scaleBottomDb and -1,
    // so they never change sign (the learning averages the raw bytes).
    Spectrum spectrum(bool flameOn, int flickerHz, int scaleBottomDb);

    // With a burner, the spectrum's flame peak is the burner's; without one
    // (the default) it follows the active file's frequency.
    void setBurner(const std::optional<Burner>& burner) { burner_ = burner; }

    // 256 unsigned samples at 512 per second (0 = 0 V, 255 = 5 V).
    FlameSignal flameSignal(bool flameOn, int flickerHz);

    SignalLevels levels(bool flameOn);

    // The code the automatic gain has settled on, wandering a little around a
    // working point.
    uint8_t automaticGainCode();

private:
    double noise(double amplitude);

    double burnerRiseDb(double hz) const;

    std::minstd_rand generator_;
    std::optional<Burner> burner_;
    double phase_ = 0.0;
};

} // namespace sim
