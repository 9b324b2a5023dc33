/*
 * Builds each reading from fixed working points plus uniform noise from the scanner's one
 * generator, so the order of calls shapes what a seed produces. The spectrum lays down a
 * background curve and mains lines, then either a burner's flat-topped band or a Gaussian peak at
 * the file's frequency. The flame signal is a sine whose phase carries over between calls, and the
 * levels are scaled into the record's raw units.
 */
#include "sim/SignalModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr double SAMPLE_RATE_HZ = 512.0;
constexpr double FLAME_PEAK_RISE_DB = 38.0;
constexpr double MIN_PEAK_WIDTH_HZ = 8.0;
constexpr int MAINS_BINS[] = {50, 60}; // 100 and 120 Hz
constexpr double MAINS_RISE_DB = 9.0;

constexpr double FLAME_ON_FLICKER_DB = -8.0;
constexpr double FLAME_OFF_FLICKER_DB = -45.0;
constexpr double FLAME_ON_DC_VOLTS = 2.5;
constexpr double FLAME_OFF_DC_VOLTS = 0.15;
constexpr double FLAME_ON_AC_VOLTS = 1.0;
constexpr double FLAME_OFF_AC_VOLTS = 0.04;
constexpr double AUTOMATIC_GAIN_CODE = 150.0;
constexpr double BURNER_BAND_HALF_WIDTH_HZ = 12.0;
constexpr double BURNER_EDGE_HZ = 6.0;
constexpr double BURNER_BACKGROUND_DB = 10.0;

int16_t clampS16(double value) {
    return static_cast<int16_t>(std::clamp(std::lround(value), 1L, 32767L));
}

} // namespace

// A seed of 0 is taken as 1, so the two give the same readings.
SignalModel::SignalModel(uint32_t seed) : generator_(seed == 0 ? 1 : seed) {}

double SignalModel::noise(double amplitude) {
    std::uniform_real_distribution<double> spread(-amplitude, amplitude);
    return spread(generator_);
}

Spectrum SignalModel::spectrum(bool flameOn, int flickerHz, int scaleBottomDb) {
    Spectrum bins{};
    // 40 Hz gives a peak width of about 13.3 Hz; anything below 24 Hz gets the 8 Hz floor.
    const double width = std::max(MIN_PEAK_WIDTH_HZ, static_cast<double>(flickerHz) / 3.0);
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const double hz = 2.0 * static_cast<double>(i);
        // Background light flickers most at the lowest frequencies.
        double level = scaleBottomDb + 5.0 + 10.0 * std::exp(-hz / 15.0);
        for (const int mains : MAINS_BINS) {
            if (static_cast<int>(i) == mains) {
                level += MAINS_RISE_DB;
            }
        }
        if (burner_) {
            // The other burners and the hot furnace wall flicker too, burner on
            // or off.
            level += BURNER_BACKGROUND_DB;
        }
        // A set burner replaces the file's peak, so flickerHz is then unused; with the flame off
        // no peak is added.
        if (flameOn && burner_) {
            level += burnerRiseDb(hz);
        } else if (flameOn) {
            const double distance = (hz - flickerHz) / width;
            level += FLAME_PEAK_RISE_DB * std::exp(-0.5 * distance * distance);
        }
        level += noise(1.5);
        // scaleBottomDb must be at most -1 for the clamp's bounds to be in order. At a bottom of
        // -60 with the flame on at 40 Hz, bin 20 sits near -54.3 + 38, about -16 dB before noise.
        bins[i] = static_cast<int8_t>(std::clamp(std::lround(level), static_cast<long>(scaleBottomDb), -1L));
    }
    return bins;
}

double SignalModel::burnerRiseDb(double hz) const {
    // Flat over the band, so that the learning's neighbour trial finds bins
    // that agree around the centre, then falling off on either side.
    const double outside = std::max(0.0, std::abs(hz - burner_->flickerHz) - BURNER_BAND_HALF_WIDTH_HZ);
    return burner_->riseDb * std::exp(-outside / BURNER_EDGE_HZ);
}

FlameSignal SignalModel::flameSignal(bool flameOn, int flickerHz) {
    FlameSignal samples{};
    const double step = 2.0 * std::numbers::pi * flickerHz / SAMPLE_RATE_HZ;
    for (auto& sample : samples) {
        // At 40 Hz the phase moves about 0.49 rad a sample, twenty cycles across the 256 samples.
        phase_ = std::fmod(phase_ + step, 2.0 * std::numbers::pi);
        const double value = flameOn ? 128.0 + 55.0 * std::sin(phase_) + noise(10.0) : 8.0 + noise(3.0);
        sample = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    return samples;
}

SignalLevels SignalModel::levels(bool flameOn) {
    SignalLevels levels;
    const double flickerDb = (flameOn ? FLAME_ON_FLICKER_DB : FLAME_OFF_FLICKER_DB) + noise(0.8);
    // With the flame on these come to about -3360 raw flicker, 511 raw DC and 2122 raw AC.
    levels.flickerRaw = static_cast<int16_t>(std::lround(flickerDb * 420.0));
    const double dcVolts = (flameOn ? FLAME_ON_DC_VOLTS : FLAME_OFF_DC_VOLTS) * (1.0 + noise(0.03));
    levels.dcRaw = clampS16(dcVolts * 204.6);
    const double acVolts = (flameOn ? FLAME_ON_AC_VOLTS : FLAME_OFF_AC_VOLTS) * (1.0 + noise(0.05));
    levels.acRaw = clampS16(acVolts * 32736.0 / 15.43);
    return levels;
}

uint8_t SignalModel::automaticGainCode() {
    return static_cast<uint8_t>(std::lround(AUTOMATIC_GAIN_CODE + noise(3.0)));
}

} // namespace sim
