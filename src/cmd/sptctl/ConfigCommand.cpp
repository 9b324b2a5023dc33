/*
 * Implements the config command: it reads one scanner's settings image and live status over the
 * serial line, and for one model code also the name the scanner keeps. The results are gathered
 * into a Configuration, which printJson or printText turns into a JSON object or aligned text
 * lines. Both printers decode the same fields with the same helpers, so the two outputs always
 * describe the same values. Exit 1 means the scanner or its name could not be read, and 0 means
 * the configuration was printed.
 */
#include "ConfigCommand.h"

#include "Arguments.h"
#include "Json.h"
#include "LinkSession.h"
#include "ScannerNow.h"

#include "core/protocol/CommandSet.h"
#include "core/protocol/DeviceReplies.h"
#include "core/settings/DeviceNotices.h"
#include "core/settings/OutputConfiguration.h"
#include "core/settings/RemoteFileSelect.h"
#include "core/settings/SetpointConversions.h"

#include <cstdio>
#include <iostream>

namespace sptctl {

using namespace core::settings;

namespace {

// The only model code for which runConfig asks for the name. Other models print no name line or
// name key.
constexpr int NAMED_MODEL = 4;

// Everything `config` shows, decoded once for both forms of output.
struct Configuration {
    // A reference, so the image must outlive the Configuration. runConfig takes it from the
    // scanner optional, which lives until the function returns.
    const SettingsImage& image;
    char activeFile;
    // The record of the active file. Response times, output gain, noise filter and signal-logic
    // flags come from it, not from the image as a whole.
    FileRecord file;
    // Left empty for models whose name is not read.
    std::optional<std::string> name;
};

std::string output2Text(uint8_t outputConfiguration) {
    const auto source = output2Preselection(outputConfiguration);
    if (!source) {
        // A bit pattern none of the dialog's choices stands for.
        return "none";
    }
    // Any value with no matching case falls through to "none" after the switch.
    switch (*source) {
    case Output2Source::Gain:
        return "gain";
    case Output2Source::Temperature:
        return "temperature";
    case Output2Source::ReplicateOutput1:
        return "replicate output #1";
    }
    // Reached only for a value outside the three enumerators.
    return "none";
}

std::string remoteFileSelectText(const SettingsImage& image) {
    const auto mode = remoteFileSelectPreselection(image);
    if (!mode) {
        // Four inputs without enabled: no mode of the dialog describes it.
        return "undefined";
    }
    switch (*mode) {
    case RemoteFileSelectMode::Disabled:
        return "disabled";
    case RemoteFileSelectMode::Enabled:
        return "enabled";
    case RemoteFileSelectMode::TwoInputs:
        return "2 inputs";
    case RemoteFileSelectMode::FourInputs:
        return "4 inputs";
    }
    // Reached only for a value outside the four enumerators.
    return "undefined";
}

// Raw slope and offset codes are written as they are stored, with no conversion to units.
JsonObject calibrationJson(const SettingsImage& image, CurrentOutput output) {
    JsonObject calibration;
    calibration.add("slopeCode", int(image.calibrationSlope(output)))
        .add("offsetCode", int(image.calibrationOffset(output)));
    return calibration;
}

void printJson(const Configuration& c) {
    const SettingsImage& image = c.image;
    const RelayConfiguration relay = relayConfiguration(image);
    JsonObject relayJson;
    relayJson.add("mimicFlame", relay.mimicFlame)
        .add("reverseFlame", relay.reverseFlame)
        .add("openMeansNoFault", relay.openMeansNoFault);
    // true: the check runs (its flag bit is clear).
    JsonObject logic;
    logic.add("mains", !c.file.mainsLogicDisabled())
        .add("rail", !c.file.railLogicDisabled())
        .add("solar", !c.file.solarLogicDisabled())
        .add("flame", !c.file.flameLogicDisabled());
    JsonObject out;
    out.add("address", int(image.address()))
        .add("serial", image.serialText())
        .add("firmware", image.firmwareDisplayText())
        .add("activeFile", std::string(1, c.activeFile))
        .add("fortSeconds", int(c.file.fort()))
        .add("mffrtSeconds", int(c.file.mffrt()))
        .add("tffrtSeconds", int(c.file.tffrt()))
        .add("output1GainMilliampsPerDb", current1GainValue(c.file.current1Gain()))
        .add("smoothingAvailable", image.smoothing().has_value());
    // The smoothing key is added only when the image has a value; smoothingAvailable above tells a
    // reader whether to expect it.
    if (const auto smoothing = image.smoothing()) {
        out.add("smoothing", int(*smoothing));
    }
    out.add("output1Calibration", calibrationJson(image, CurrentOutput::First))
        .add("output2Calibration", calibrationJson(image, CurrentOutput::Second))
        .add("output2Mapping", output2Text(image.outputConfiguration()))
        .add("multipleFuels", c.file.multipleFuels())
        .add("noiseFilter", !c.file.noiseFilterDisabled())
        .add("relay", relayJson)
        .add("signalLogic", logic)
        .add("remoteFileSelect", remoteFileSelectText(image))
        .add("bluetooth", image.hasBluetooth());
    // The name key is present only when a name was read, that is for NAMED_MODEL.
    if (c.name) {
        out.add("name", *c.name);
    }
    std::cout << out.text() << "\n";
}

std::string onOff(bool on) {
    return on ? "on" : "off";
}

// The flag is true when the check is off, so true prints "disabled".
std::string enabled(bool disabledFlag) {
    return disabledFlag ? "disabled" : "enabled";
}

void printText(const Configuration& c) {
    const SettingsImage& image = c.image;
    const RelayConfiguration relay = relayConfiguration(image);
    const auto calibration = [&image](CurrentOutput output) {
        return "slope code " + std::to_string(image.calibrationSlope(output)) + ", offset code " +
               std::to_string(image.calibrationOffset(output));
    };
    char gain[32];
    // One decimal place, so a gain of 2.5 prints "2.5 mA/dB". 32 bytes leave ample room for any
    // value this format produces.
    std::snprintf(gain, sizeof gain, "%.1f mA/dB", current1GainValue(c.file.current1Gain()));
    const auto smoothing = image.smoothing();
    std::cout << "Scanner " << int(image.address()) << ", SN " << image.serialText() << ", firmware "
              << image.firmwareDisplayText() << "\n"
              << "  Active file:            " << c.activeFile << "\n"
              << "  Response times:         FORT " << int(c.file.fort()) << " s, MFFRT "
              << int(c.file.mffrt()) << " s, TFFRT " << int(c.file.tffrt()) << " s\n"
              << "  4-20 mA #1 gain:        " << gain << "\n"
              << "  4-20 mA #1 smoothing:   " << (smoothing ? std::to_string(*smoothing) : "not available")
              << "\n"
              << "  4-20 mA #1 calibration: " << calibration(CurrentOutput::First) << "\n"
              << "  4-20 mA #2 calibration: " << calibration(CurrentOutput::Second) << "\n"
              << "  4-20 mA #2 mapping:     " << output2Text(image.outputConfiguration()) << "\n"
              << "  Multiple fuels:         " << onOff(c.file.multipleFuels()) << "\n"
              << "  Noise filter:           " << onOff(!c.file.noiseFilterDisabled()) << "\n"
              << "  Relay:                  mimic flame " << onOff(relay.mimicFlame) << ", reverse flame "
              << onOff(relay.reverseFlame) << ", open means no fault " << onOff(relay.openMeansNoFault)
              << "\n"
              << "  Signal logic:           mains " << enabled(c.file.mainsLogicDisabled()) << ", rail "
              << enabled(c.file.railLogicDisabled()) << ", solar " << enabled(c.file.solarLogicDisabled())
              << ", flame " << enabled(c.file.flameLogicDisabled()) << "\n"
              << "  Remote file select:     " << remoteFileSelectText(image) << "\n"
              << "  Bluetooth option:       " << (image.hasBluetooth() ? "yes" : "no") << "\n";
    if (c.name) {
        std::cout << "  Name on device:         " << *c.name << "\n";
    }
}

} // namespace

int runConfig(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {"--json"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\""};
    }
    LinkSession session(args.required("--port"));
    core::link::CommMessage& message = session.addMessage(address);
    // No message is printed at this level when the read fails; the command just ends with 1.
    const std::optional<ScannerNow> scanner = readScanner(session, message, address);
    if (!scanner) {
        return 1;
    }
    // The letter and the file record both come from the same status reply, so the letter shown
    // always names the record decoded.
    Configuration configuration{scanner->image, scanner->status.activeFileLetter(),
                                scanner->image.fileRecord(scanner->status.activeFile()), std::nullopt};
    if (scanner->image.model() == NAMED_MODEL) {
        // A failed request and a reply that cannot be decoded are treated alike: either way the
        // notice is printed and no configuration is shown.
        const auto reply = askScanner(session, message, core::protocol::CommandSet().readName(address));
        configuration.name = reply ? core::protocol::deviceNameFromReply(*reply) : std::nullopt;
        if (!configuration.name) {
            std::cerr << nameReadFailedNotice().text << "\n";
            return 1;
        }
    }
    // The same Configuration feeds both printers, so --json changes only the format, not what is
    // read.
    if (args.flag("--json")) {
        printJson(configuration);
    } else {
        printText(configuration);
    }
    return 0;
}

} // namespace sptctl
