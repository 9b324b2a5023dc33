/*
 * Computes where a flicker spin click lands and gathers rapid clicks into one pending value. click
 * starts from the live value on the first click of a gathering and from the pending value
 * afterwards. takeDue hands the value over only after QUIET_TIME has passed since the last click,
 * then clears the pending state.
 */
#include "core/settings/FlickerSpin.h"

#include "core/settings/SetpointLimits.h"

#include <algorithm>

namespace core::settings {

namespace {
constexpr int STEP_HZ = 2;
} // namespace

int frequencyAfterClick(int start, int direction, int liveBandwidth) {
    int frequency = start + STEP_HZ * direction;
    const int half = liveBandwidth / 2;
    // The upper edge is pulled in first and the lower edge second, so when the band cannot fit,
    // the lower bound wins before the final clamp.
    if (frequency + half > FLICKER_FREQUENCY_MAX) {
        frequency = FLICKER_FREQUENCY_MAX - half;
    }
    if (frequency - half < FLICKER_FREQUENCY_MIN) {
        frequency = half + FLICKER_FREQUENCY_MIN;
    }
    // The final clamp keeps the result in the frequency range even when half the bandwidth exceeds
    // what the edge checks allow.
    return std::clamp(frequency, FLICKER_FREQUENCY_MIN, FLICKER_FREQUENCY_MAX);
}

int bandwidthAfterClick(int start, int direction, int liveFrequency) {
    int bandwidth = start + STEP_HZ * direction;
    if (liveFrequency + bandwidth / 2 > FLICKER_FREQUENCY_MAX) {
        // The bandwidth shrinks to twice the distance from the live frequency to the nearer limit,
        // then is clamped to the bandwidth range.
        bandwidth = 2 * FLICKER_FREQUENCY_MAX - 2 * liveFrequency;
    }
    if (liveFrequency - bandwidth / 2 < FLICKER_FREQUENCY_MIN) {
        bandwidth = 2 * liveFrequency - 2 * FLICKER_FREQUENCY_MIN;
    }
    return std::clamp(bandwidth, FLICKER_BANDWIDTH_MIN, FLICKER_BANDWIDTH_MAX);
}

FlickerSpin::Click FlickerSpin::click(int direction, int liveFrequency, int liveBandwidth,
                                      Clock::time_point now) {
    const bool first = !m_pending;
    if (m_setting == FlickerSetting::Frequency) {
        // While clicks are pending, the pending value is the start point, so several quick clicks
        // add up instead of each starting again from the unchanged live value.
        m_value = frequencyAfterClick(first ? liveFrequency : m_value, direction, liveBandwidth);
    } else {
        m_value = bandwidthAfterClick(first ? liveBandwidth : m_value, direction, liveFrequency);
    }
    m_pending = true;
    m_lastClick = now;
    return {m_value, first};
}

std::optional<uint8_t> FlickerSpin::takeDue(Clock::time_point now) {
    // Exactly QUIET_TIME after the last click is still too early, because the comparison is
    // strict.
    if (!m_pending || now - m_lastClick <= QUIET_TIME) {
        return std::nullopt;
    }
    m_pending = false;
    return static_cast<uint8_t>(m_value);
}

} // namespace core::settings
