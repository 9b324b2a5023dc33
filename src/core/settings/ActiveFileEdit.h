#pragma once
// The live setpoint changes of the File Editor and the setup wizard. Each one
// is applied to a freshly read active-file block between preparing its header
// and checking it for the write; nothing else in the block changes, so the
// scanner gets back exactly what it sent apart from the one edited field.
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/SetpointLimits.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace core::settings {

inline constexpr uint8_t BLOCK_WRITE_MARKER = 0x0F;

// The four process-signal-logic checks as the flags byte holds them: true means
// that check is disabled.
struct SignalLogicSettings {
    bool mainsDisabled = false;
    bool railDisabled = false;
    bool solarDisabled = false;
    bool flameDisabled = false;

    bool operator==(const SignalLogicSettings&) const = default;
};

// The checks as a file's flags byte (or the status's copy of it) holds them.
SignalLogicSettings signalLogicOfFlags(uint8_t flags);

struct ManualGainEdit {
    uint8_t gainCode;
};
struct ThresholdEdit {
    uint8_t thresholdCode;
};
enum class GainConfiguration {
    Manual,
    Automatic,
    HighChannel,
    LowChannel,
    MultipleFuelsOff,
    MultipleFuelsOn
};
struct GainConfigurationEdit {
    GainConfiguration choice;
};
enum class SignalCheck { Flame, Mains, Solar, Rail, NoiseFilter };
// One signal-logic check or the sensor noise filter switched on or off.
struct SignalCheckEdit {
    SignalCheck check;
    bool enabled;
};
struct SignalLogicEdit {
    SignalLogicSettings settings;
};
struct FlickerFrequencyEdit {
    uint8_t hz;
};
struct FlickerBandwidthEdit {
    uint8_t hz;
};
struct SetActiveFileEdit {
    uint8_t file;
};
struct Current1GainEdit {
    uint8_t code;
};
struct ResponseTimesEdit {
    ResponseTimes times;
};
struct MaxAutoGainEdit {
    uint8_t code;
};
struct SmoothingEdit {
    uint8_t value;
};
// The gain the setup wizard settles on: manual gain with this code, and when
// the learning moved to the other channel, that channel too.
struct LearnedGainEdit {
    uint8_t gainCode;
    std::optional<bool> highGainChannel;
};
// A cancelled learning run puts back the file record it started from, undoing
// every gain and response-time change the run made.
struct SavedRecordEdit {
    FileRecord record;
};
struct LearnedSetpointsEdit {
    uint8_t thresholdCode;
    uint8_t frequency;
    uint8_t bandwidth;
    SignalLogicSettings logic;
};

using ActiveFileEdit = std::variant<ManualGainEdit, ThresholdEdit, GainConfigurationEdit, SignalCheckEdit,
                                    SignalLogicEdit, FlickerFrequencyEdit, FlickerBandwidthEdit,
                                    SetActiveFileEdit, Current1GainEdit, ResponseTimesEdit, MaxAutoGainEdit,
                                    SmoothingEdit, LearnedGainEdit, SavedRecordEdit, LearnedSetpointsEdit>;

struct EditResult {
    // False when the edit's value is outside its limits; the block is then
    // left as it was and must not be written.
    bool applied = true;
    // A manual gain switches multiple fuels off; the operator is told.
    bool multipleFuelsCleared = false;
};

// Header of a block to be written: address, 0x43, 0x01, active file, and the
// address and active file again at 17 and 18.
void prepareBlockHeader(ActiveFileBlock& block, uint8_t address, uint8_t activeFile);

EditResult applyEdit(ActiveFileBlock& block, const ActiveFileEdit& edit);

enum class BlockWriteCheck { Ready, LogicError };

// The last step before WriteFile: a block whose record marker is not 5, or
// whose file or active file is above 3, is refused ("Logic Error") and left
// untouched; otherwise the write marker is set.
BlockWriteCheck prepareBlockWrite(ActiveFileBlock& block);

} // namespace core::settings
