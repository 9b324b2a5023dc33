#include "core/analysis/SpectrumReadings.h"

#include "core/protocol/Conversions.h"

#include <algorithm>
#include <cmath>

namespace core::analysis {

namespace {

constexpr float FLICKER_SCALE = 420.0F;
constexpr int THRESHOLD_ZERO_CODE = 232;
constexpr double THRESHOLD_STEP_DB = 0.25;
constexpr float GAIN_AT_CODE_ZERO = 11.15F;
constexpr float GAIN_STEP = 0.045F;

} // namespace

SpectrumReadings spectrumReadings(const core::protocol::StatusWithData& reply) {
    SpectrumReadings readings;
    const auto levels = reply.spectrumDb();
    std::transform(levels.begin(), levels.end(), readings.levels.begin(),
                   [](int8_t level) { return static_cast<float>(level); });

    const core::protocol::StatusRecord status = reply.status();
    readings.flameOn = status.flameOn();
    // The detailed status's conversions, so that both windows show one value
    // for one reading, a reading of 0 or below included (it has no
    // logarithm). Kept as a float, as the window shows it; whether the
    // quotient is taken in float or double changes no digit shown for any
    // positive reading.
    readings.dcDb = static_cast<float>(status.dcSignalDb());
    readings.acDb = static_cast<float>(status.acSignalDb());
    readings.flickerDb = static_cast<float>(status.flickerRaw()) / FLICKER_SCALE;
    readings.thresholdDb = static_cast<int16_t>(
        std::trunc((static_cast<int>(status.thresholdCode()) - THRESHOLD_ZERO_CODE) * THRESHOLD_STEP_DB));
    readings.frequencyHz = status.flickerFrequency();
    readings.bandwidthHz = status.flickerBandwidth();

    const float perChannel = status.highGain() ? 1000.0F / 10.0F : 100.0F / 10.0F;
    const float gain = (GAIN_AT_CODE_ZERO - GAIN_STEP * static_cast<float>(status.gainCode())) * perChannel;
    readings.gain = std::clamp(gain, 0.0F, GAIN_LIMIT);
    readings.autoGain = status.autoGain();
    readings.fileLetter = static_cast<char>('A' + status.activeFile());
    readings.hardwareNibble = status.hardwareGeneration();
    return readings;
}

int spectrumLowerAxis(int hardwareNibble) {
    // The window's scale is the icon's bar scale of the same hardware.
    return core::protocol::signalScaleBottom(static_cast<uint8_t>(std::clamp(hardwareNibble, 0, 15) << 4));
}

int totalFlameFailureLevel(int hardwareNibble) {
    switch (hardwareNibble) {
    case 0:
        return -36;
    case 1:
        return -48;
    default:
        return -54;
    }
}

} // namespace core::analysis
