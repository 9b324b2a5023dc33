/*
 * Maps the output-configuration byte to the choices the output #2 and relay dialogs show, hides
 * the choices a model lacks, and writes a choice back into the image's byte before preparing the
 * write under SELECTOR_OUTPUTS. chooseRelay turns a relay button click into the configuration that
 * prepareRelayWrite then stores.
 */
#include "core/settings/OutputConfiguration.h"

#include "core/settings/ConfigWrite.h"

namespace core::settings {

namespace {
// Bits 0-3 hold the output #2 source; the bits above them are kept whenever the source is
// replaced.
constexpr uint8_t SOURCE_BITS = 0x0F;

// Sets the mask's bits when `on` and clears them otherwise; every other bit comes back unchanged.
uint8_t withBit(uint8_t value, uint8_t mask, bool on) {
    return static_cast<uint8_t>(on ? (value | mask) : (value & ~mask));
}
} // namespace

// Bits 4-7 play no part here: 0xE2 shows temperature just as 0x02 does, while 0x0A (bits 1 and 3)
// shows nothing.
std::optional<Output2Source> output2Preselection(uint8_t outputConfiguration) {
    if ((outputConfiguration & 0x05) != 0) {
        return std::nullopt;
    }
    const bool bit1 = (outputConfiguration & 0x02) != 0;
    if ((outputConfiguration & 0x08) != 0) {
        return bit1 ? std::nullopt : std::optional(Output2Source::ReplicateOutput1);
    }
    return bit1 ? Output2Source::Temperature : Output2Source::Gain;
}

bool output2SourceOffered(Output2Source source, int model) {
    return source != Output2Source::ReplicateOutput1 || model == 3 || model == 4;
}

// With no source the byte stays as read and only the write header is prepared.
void prepareOutput2MappingWrite(SettingsImage& image, std::optional<Output2Source> source) {
    if (source) {
        uint8_t bits = OUTPUT2_SOURCE_GAIN;
        if (*source == Output2Source::Temperature) {
            bits = OUTPUT2_SOURCE_TEMPERATURE;
        } else if (*source == Output2Source::ReplicateOutput1) {
            bits = OUTPUT2_SOURCE_REPLICATE;
        }
        // Masking with ~SOURCE_BITS before the OR keeps bits 4-7 and drops any source bit left
        // from before.
        image.setOutputConfiguration(
            static_cast<uint8_t>((image.outputConfiguration() & ~SOURCE_BITS) | bits));
    }
    prepareConfigWrite(image, SELECTOR_OUTPUTS);
}

RelayConfiguration relayConfiguration(const SettingsImage& image) {
    return {image.relayMimicsFlame(), image.relayReversesFlame(), image.relayOpenMeansNoFault()};
}

// The two flame-relay choices exclude each other: each clears the other's flag and keeps
// openMeansNoFault, while the two fault-relay choices clear both flame flags.
RelayConfiguration chooseRelay(RelayConfiguration current, RelayChoice choice) {
    switch (choice) {
    case RelayChoice::ClosedMeansNoFault:
        return {};
    case RelayChoice::OpenMeansNoFault:
        return {false, false, true};
    case RelayChoice::MimicFlame:
        return {true, false, current.openMeansNoFault};
    case RelayChoice::ReverseFlame:
        return {false, true, current.openMeansNoFault};
    }
    // Reached only for a value outside the four enumerators; the configuration stays as it was.
    return current;
}

// Once a flame flag is set, openMeansNoFault no longer picks the button, and both flame flags set
// together match no button.
std::optional<RelayChoice> shownRelayChoice(const RelayConfiguration& configuration, int model) {
    const bool flameRelay = configuration.mimicFlame || configuration.reverseFlame;
    if (!flameRelay) {
        return configuration.openMeansNoFault ? RelayChoice::OpenMeansNoFault
                                              : RelayChoice::ClosedMeansNoFault;
    }
    if (model == 4 || configuration.mimicFlame == configuration.reverseFlame) {
        return std::nullopt;
    }
    return configuration.mimicFlame ? RelayChoice::MimicFlame : RelayChoice::ReverseFlame;
}

bool relayChoiceOffered(RelayChoice choice, int model) {
    switch (choice) {
    case RelayChoice::ClosedMeansNoFault:
        return true;
    case RelayChoice::OpenMeansNoFault:
        return model != 1 && model != 2;
    case RelayChoice::MimicFlame:
        return model != 4;
    case RelayChoice::ReverseFlame:
        return model != 1 && model != 2 && model != 4;
    }
    return false;
}

// Only the three relay masks are touched, so the output #2 source bits read from the image
// survive.
void prepareRelayWrite(SettingsImage& image, const RelayConfiguration& configuration) {
    uint8_t value = image.outputConfiguration();
    value = withBit(value, RELAY_MIMIC_FLAME, configuration.mimicFlame);
    value = withBit(value, RELAY_REVERSE_FLAME, configuration.reverseFlame);
    value = withBit(value, RELAY_OPEN_MEANS_NO_FAULT, configuration.openMeansNoFault);
    image.setOutputConfiguration(value);
    prepareConfigWrite(image, SELECTOR_OUTPUTS);
}

} // namespace core::settings
