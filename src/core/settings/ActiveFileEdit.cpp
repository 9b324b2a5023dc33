/*
 * Turns each kind of live setpoint edit into changes on a block's file record, or on the block
 * bytes beside it, and gets a block ready for WriteFile. applyEdit copies the record out, lets
 * EditApplier change that copy through std::visit, and copies it back only when the edit was
 * accepted. Edits that refuse their value return before touching anything, so a refused edit
 * leaves the whole block as read. In ActiveFileEditRun the order is prepareBlockHeader, then
 * applyEdit, then prepareBlockWrite.
 */
#include "core/settings/ActiveFileEdit.h"

#include "core/protocol/RequestTable.h"

namespace core::settings {

namespace {

// Returns 0 only for a value outside the listed enumerators; every listed check has its own
// disabled bit.
uint8_t checkFlag(SignalCheck check) {
    switch (check) {
    case SignalCheck::Flame:
        return FLAG_FLAME_LOGIC_DISABLED;
    case SignalCheck::Mains:
        return FLAG_MAINS_LOGIC_DISABLED;
    case SignalCheck::Solar:
        return FLAG_SOLAR_LOGIC_DISABLED;
    case SignalCheck::Rail:
        return FLAG_RAIL_LOGIC_DISABLED;
    case SignalCheck::NoiseFilter:
        return FLAG_NOISE_FILTER_DISABLED;
    }
    return 0;
}

// All four logic bits are written at once, so any check left false in the settings is switched
// back on, whatever the record held before.
void setSignalLogic(FileRecord& record, const SignalLogicSettings& logic) {
    record.setFlag(FLAG_FLAME_LOGIC_DISABLED, logic.flameDisabled);
    record.setFlag(FLAG_RAIL_LOGIC_DISABLED, logic.railDisabled);
    record.setFlag(FLAG_SOLAR_LOGIC_DISABLED, logic.solarDisabled);
    record.setFlag(FLAG_MAINS_LOGIC_DISABLED, logic.mainsDisabled);
}

// Each choice sets or clears exactly one flag and leaves the other two as they were; for example
// HighChannel does not change automatic gain or multiple fuels.
void setGainConfiguration(FileRecord& record, GainConfiguration choice) {
    switch (choice) {
    case GainConfiguration::Manual:
        record.setFlag(FLAG_AUTOMATIC_GAIN, false);
        break;
    case GainConfiguration::Automatic:
        record.setFlag(FLAG_AUTOMATIC_GAIN, true);
        break;
    case GainConfiguration::HighChannel:
        record.setFlag(FLAG_HIGH_GAIN_CHANNEL, true);
        break;
    case GainConfiguration::LowChannel:
        record.setFlag(FLAG_HIGH_GAIN_CHANNEL, false);
        break;
    case GainConfiguration::MultipleFuelsOff:
        record.setFlag(FLAG_MULTIPLE_FUELS, false);
        break;
    case GainConfiguration::MultipleFuelsOn:
        record.setFlag(FLAG_MULTIPLE_FUELS, true);
        break;
    }
}

// Applies one edit to the record part of the block, or to the block fields
// beside it.
struct EditApplier {
    // Changed in place only for fields that sit outside the record (active file, smoothing);
    // record edits go to the copy below.
    ActiveFileBlock& block;
    // A copy of the block's record; applyEdit writes it back only when the edit reports applied.
    FileRecord record;

    // Manual gain always switches multiple fuels off; the earlier flag is reported so the operator
    // is told only when it was actually on (flag set before gives {true, true}, clear gives {true,
    // false}).
    EditResult operator()(const ManualGainEdit& edit) {
        record.setManualGain(edit.gainCode);
        const bool hadMultipleFuels = record.multipleFuels();
        record.setFlag(FLAG_MULTIPLE_FUELS, false);
        return {true, hadMultipleFuels};
    }
    EditResult operator()(const ThresholdEdit& edit) {
        record.setThreshold(edit.thresholdCode);
        return {};
    }
    EditResult operator()(const GainConfigurationEdit& edit) {
        setGainConfiguration(record, edit.choice);
        return {};
    }
    EditResult operator()(const SignalCheckEdit& edit) {
        // The flag bits mark disabled checks, so enabled true clears the bit and enabled false
        // sets it.
        record.setFlag(checkFlag(edit.check), !edit.enabled);
        return {};
    }
    EditResult operator()(const SignalLogicEdit& edit) {
        setSignalLogic(record, edit.settings);
        return {};
    }
    EditResult operator()(const FlickerFrequencyEdit& edit) {
        record.setFlickerFrequency(edit.hz);
        return {};
    }
    EditResult operator()(const FlickerBandwidthEdit& edit) {
        record.setFlickerBandwidth(edit.hz);
        return {};
    }
    // The file number is checked before the block is touched, so a refused value leaves the active
    // file byte as read.
    EditResult operator()(const SetActiveFileEdit& edit) {
        if (edit.file > LAST_FILE) {
            return {false, false};
        }
        block.setActiveFile(edit.file);
        return {};
    }
    EditResult operator()(const Current1GainEdit& edit) {
        record.setCurrent1Gain(edit.code);
        return {};
    }
    EditResult operator()(const ResponseTimesEdit& edit) {
        // All three times are checked together first, so none of them is written unless every one
        // is valid.
        if (!responseTimesValid(edit.times)) {
            return {false, false};
        }
        record.setMffrt(edit.times.mffrt);
        record.setFort(edit.times.fort);
        record.setTffrt(edit.times.tffrt);
        return {};
    }
    EditResult operator()(const MaxAutoGainEdit& edit) {
        record.setMaxAutoGain(edit.code);
        return {};
    }
    EditResult operator()(const SmoothingEdit& edit) {
        // Same pattern as the active file: the limit is checked before the block byte changes.
        if (edit.value > SMOOTHING_MAX) {
            return {false, false};
        }
        block.setSmoothing(edit.value);
        return {};
    }
    // Unlike ManualGainEdit, multiple fuels is left alone; automatic gain is always turned off,
    // and the channel flag changes only when the learning reported a channel.
    EditResult operator()(const LearnedGainEdit& edit) {
        record.setManualGain(edit.gainCode);
        record.setFlag(FLAG_AUTOMATIC_GAIN, false);
        if (edit.highGainChannel) {
            record.setFlag(FLAG_HIGH_GAIN_CHANNEL, *edit.highGainChannel);
        }
        return {};
    }
    EditResult operator()(const SavedRecordEdit& edit) {
        // Replaces the whole record, flags and marker included, so the block gets back exactly the
        // record the learning run started from.
        record = edit.record;
        return {};
    }
    EditResult operator()(const LearnedSetpointsEdit& edit) {
        record.setThreshold(edit.thresholdCode);
        record.setFlickerFrequency(edit.frequency);
        record.setFlickerBandwidth(edit.bandwidth);
        setSignalLogic(record, edit.logic);
        return {};
    }
};

} // namespace

// Each field is true when its bit is set; the values in the braces follow the struct's field order
// mains, rail, solar, flame. For example flags holding only FLAG_RAIL_LOGIC_DISABLED give
// railDisabled true and the other three false.
SignalLogicSettings signalLogicOfFlags(uint8_t flags) {
    const auto disabled = [flags](uint8_t flag) { return (flags & flag) != 0; };
    return {disabled(FLAG_MAINS_LOGIC_DISABLED), disabled(FLAG_RAIL_LOGIC_DISABLED),
            disabled(FLAG_SOLAR_LOGIC_DISABLED), disabled(FLAG_FLAME_LOGIC_DISABLED)};
}

// Overwrites the header the scanner sent, so a read block can go straight back as a write; the
// address and active file are written twice because the block carries them at two places.
void prepareBlockHeader(ActiveFileBlock& block, uint8_t address, uint8_t activeFile) {
    block.setAddress(address);
    block.setFunction(protocol::FUNCTION_WRITE_FILE);
    // The write carries the same sub-code as the read of the block.
    block.setSubCode(protocol::READ_FILE);
    block.setFile(activeFile);
    block.setScannerAddress(address);
    block.setActiveFile(activeFile);
}

EditResult applyEdit(ActiveFileBlock& block, const ActiveFileEdit& edit) {
    // The applier gets a copy of the record, so a refused record edit never reaches the block.
    EditApplier applier{block, block.fileRecord()};
    const EditResult result = std::visit(applier, edit);
    // Copying back only on success keeps a refused edit from leaving a half-changed record in the
    // block.
    if (result.applied) {
        block.setFileRecord(applier.record);
    }
    return result;
}

BlockWriteCheck prepareBlockWrite(ActiveFileBlock& block) {
    // The checks run before the marker is set, and they also catch a file or active file that the
    // header or a SetActiveFileEdit put above LAST_FILE.
    if (block.fileRecord().marker() != RECORD_MARKER || block.file() > LAST_FILE ||
        block.activeFile() > LAST_FILE) {
        return BlockWriteCheck::LogicError;
    }
    block.setWriteMarker(BLOCK_WRITE_MARKER);
    return BlockWriteCheck::Ready;
}

} // namespace core::settings
