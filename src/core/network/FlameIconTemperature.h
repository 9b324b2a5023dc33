#pragma once
// The temperature field of the bar icon: its text, whether its background is
// the warning yellow, and how fast it blinks on the scanners that run hot.
#include "core/protocol/StatusRecord.h"

#include <string>

namespace core::network {

// Blink periods: the background alternates between yellow and normal.
enum class TemperatureBlink { None = 0, Fast = 500, Slow = 2000 };

struct TemperatureDisplay {
    std::string text;
    bool yellow = false;
    TemperatureBlink blink = TemperatureBlink::None;

    bool operator==(const TemperatureDisplay&) const = default;
};

// Above this many degrees C the background is yellow on every model.
inline constexpr int TEMPERATURE_ALARM_C = 105;
// Models 3 and 3+: above 100 C fast blinking, from 96 to 100 C slow blinking.
inline constexpr int TEMPERATURE_HOT_C = 100;
inline constexpr int TEMPERATURE_WARM_C = 96;

// "OverTemp" on yellow while the scanner reports its over-temperature warning,
// otherwise "%d C  (%d F)". `blinkingModel`: the scanner is a model 3 or 3+.
TemperatureDisplay temperatureDisplay(const core::protocol::StatusRecord& status, bool blinkingModel);

} // namespace core::network
