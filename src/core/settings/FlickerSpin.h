#pragma once
// The flicker frequency and bandwidth spin buttons. A click moves the value by
// 2 Hz while keeping the whole band (frequency +- bandwidth / 2) inside
// 6..254 Hz; clicks in quick succession are gathered and written once, when
// the operator has stopped clicking for a second.
#include <chrono>
#include <cstdint>
#include <optional>

namespace core::settings {

// Frequency after one click (direction +1 up, -1 down) from `start`, with the
// band half-width taken from the live bandwidth.
int frequencyAfterClick(int start, int direction, int liveBandwidth);

// Bandwidth after one click from `start`, around the live frequency.
int bandwidthAfterClick(int start, int direction, int liveFrequency);

enum class FlickerSetting { Frequency, Bandwidth };

// The clicks of one spin button that are not yet written.
class FlickerSpin {
public:
    using Clock = std::chrono::steady_clock;
    // The write follows when more than this has passed since the last click.
    static constexpr std::chrono::milliseconds QUIET_TIME{1000};

    explicit FlickerSpin(FlickerSetting setting) : m_setting(setting) {}

    struct Click {
        int value;
        // The first click of a gathering; the caller starts its write timer.
        bool first;
    };

    // One click: starts from the live value unless clicks are pending, and
    // moves by the rule of the setting against the live frequency/bandwidth.
    Click click(int direction, int liveFrequency, int liveBandwidth, Clock::time_point now);

    // While pending, the display shows the pending value, not the live one.
    bool isPending() const { return m_pending; }
    int pendingValue() const { return m_value; }

    // The value to write once the quiet time has passed; the next click then
    // starts from the live value again.
    std::optional<uint8_t> takeDue(Clock::time_point now);

    // Forgets pending clicks without writing them.
    void reset() { m_pending = false; }

private:
    FlickerSetting m_setting;
    bool m_pending = false;
    int m_value = 0;
    Clock::time_point m_lastClick{};
};

} // namespace core::settings
