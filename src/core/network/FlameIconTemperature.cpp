#include "core/network/FlameIconTemperature.h"

namespace core::network {

TemperatureDisplay temperatureDisplay(const core::protocol::StatusRecord& status, bool blinkingModel) {
    TemperatureDisplay display;
    const bool overTemperature = status.overTemperatureWarning();
    display.text = overTemperature ? "OverTemp" : status.temperatureText();
    display.yellow = overTemperature;
    // The reading is a signed byte: a scanner at -10 C is cold, not alarming.
    const int celsius = status.temperatureC();
    if (celsius > TEMPERATURE_ALARM_C) {
        display.yellow = true;
    } else if (blinkingModel && celsius > TEMPERATURE_HOT_C) {
        display.blink = TemperatureBlink::Fast;
    } else if (blinkingModel && celsius >= TEMPERATURE_WARM_C) {
        display.blink = TemperatureBlink::Slow;
    }
    return display;
}

} // namespace core::network
