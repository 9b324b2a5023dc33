#pragma once
// Byte 217 of the settings image: what 4-20 mA output #2 carries (bits 0-3)
// and how the secondary relay behaves (bits 5-7). Both are changed with a
// configuration write under SELECTOR_OUTPUTS.
#include "core/settings/SettingsImage.h"

#include <optional>

namespace core::settings {

enum class Output2Source { Gain, Temperature, ReplicateOutput1 };

// The choice to show for a stored byte: nothing when bit 0 or 2 is set, or
// bits 1 and 3 together; replicate for bit 3, temperature for bit 1, gain when
// bits 0-3 are clear.
std::optional<Output2Source> output2Preselection(uint8_t outputConfiguration);

// Replicating output #1 exists on models 3 and 4 only.
bool output2SourceOffered(Output2Source source, int model);

// Gain clears bits 0-3; temperature sets bit 1 and clears 0, 2, 3; replicate
// sets bit 3 and clears 0-2; no choice keeps the byte. Then the write header.
void prepareOutput2MappingWrite(SettingsImage& image, std::optional<Output2Source> source);

struct RelayConfiguration {
    bool mimicFlame = false;
    bool reverseFlame = false;
    bool openMeansNoFault = false;

    bool operator==(const RelayConfiguration&) const = default;
};

RelayConfiguration relayConfiguration(const SettingsImage& image);

// The four buttons of the relay dialog.
enum class RelayChoice { ClosedMeansNoFault, OpenMeansNoFault, MimicFlame, ReverseFlame };

// What a click on a button makes of the configuration.
RelayConfiguration chooseRelay(RelayConfiguration current, RelayChoice choice);
// The button shown checked for a configuration, if any. Model 4 scanners have
// a fault relay only, so the flame-relay choices are never shown there.
std::optional<RelayChoice> shownRelayChoice(const RelayConfiguration& configuration, int model);
// Models 1 and 2 cannot open the relay for no fault nor reverse the flame
// relay; model 4 has no redundant flame relay.
bool relayChoiceOffered(RelayChoice choice, int model);

// Bits 5, 6, 7 of byte 217 from the configuration, then the write header.
void prepareRelayWrite(SettingsImage& image, const RelayConfiguration& configuration);

} // namespace core::settings
