/*
 * Runs the File Editor's output commands over the editor's command context. Each command first
 * checks the link and, for most of them, the programming permission. Gain and smoothing hold the
 * active file block while their dialog is up and queue the edit for later. Calibration, the output
 * #2 map and the relays each read a settings image, change a copy through a dialog, and write it
 * back along with the unchanged copy.
 */
#include "gui/settings/OutputCommands.h"

#include "core/protocol/CommandSet.h"
#include "core/settings/ConfigNotices.h"
#include "core/settings/CurrentCalibration.h"
#include "core/settings/OutputConfiguration.h"
#include "core/settings/SetpointConversions.h"
#include "gui/services/Notices.h"
#include "gui/settings/CalibrateCurrentDia.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/ConfigSteps.h"
#include "gui/settings/CurrentGainDia.h"
#include "gui/settings/FileEditPermission.h"
#include "gui/settings/MapOutput2Dia.h"
#include "gui/settings/RelaysDia.h"
#include "gui/settings/SmoothingDia.h"

#include <utility>

namespace gui::settings {

using namespace core::settings;
using core::protocol::Attempts;

namespace {

// Smoothing came with this firmware; before it byte 58 was a temperature.
constexpr int SMOOTHING_FIRMWARE_MAJOR = 5;
constexpr int SMOOTHING_FIRMWARE_MINOR = 6;

// Shows a notice through the current Notices service and ignores the answer.
void tell(const core::Notice& notice) {
    services::Notices::current().show(notice);
}

} // namespace

OutputCommands::OutputCommands(ConfigCommandContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context)) {}

// The checks run in order (link, programming permission, busy edit), and the first one that fails
// ends the command silently.
void OutputCommands::setCurrent1Gain() {
    if (!m_context.linkUsable() || !m_context.permission->programmingCheck() || m_context.editBusy()) {
        return;
    }
    m_context.holdActiveBlock([this](const ActiveFileBlock& block) {
        // The dialog starts from the stored gain code converted to milliamps per dB, and an
        // accepted value is converted back into a code.
        CurrentGainDia dia(current1GainValue(block.fileRecord().current1Gain()), m_context.window);
        if (dialogAccepted(dia)) {
            // When current1GainCode yields nothing for the entered value, nothing is queued and
            // the scanner keeps its gain.
            if (const auto code = current1GainCode(dia.milliampsPerDb())) {
                // After the held block is let go, as its own read-and-write.
                QMetaObject::invokeMethod(
                    this, [this, code = *code] { m_context.startEdit(Current1GainEdit{code}); },
                    Qt::QueuedConnection);
            }
        }
        // The default choice carries no edit; the write, if any, comes only from the queued call.
        return HeldBlockChoice{};
    });
}

// Returns false while no settings image is held, so smoothing is refused with the firmware notice
// until one has been read.
bool OutputCommands::firmwareHasSmoothing() const {
    const auto& image = m_context.settings();
    return image && image->firmwareAtLeast(SMOOTHING_FIRMWARE_MAJOR, SMOOTHING_FIRMWARE_MINOR);
}

void OutputCommands::setSmoothing() {
    if (!m_context.linkUsable() || !m_context.permission->programmingCheck()) {
        return;
    }
    // Firmware is checked before editBusy, so an older scanner gets its notice even while an edit
    // runs.
    if (!firmwareHasSmoothing()) {
        tell(smoothingFirmwareNotice());
        return;
    }
    if (m_context.editBusy()) {
        return;
    }
    m_context.holdActiveBlock([this](const ActiveFileBlock& block) {
        SmoothingDia dia(block.smoothing(), m_context.window);
        if (dialogAccepted(dia)) {
            QMetaObject::invokeMethod(
                this,
                [this, value = dia.value()] {
                    // The queued call first reads the settings again with one attempt, and the
                    // edit starts from that read's callback; the image it gets is not used.
                    readScannerSettings(m_context, Attempts{1}, [this, value](const SettingsImage&) {
                        m_context.startEdit(SmoothingEdit{value});
                    });
                },
                Qt::QueuedConnection);
        }
        return HeldBlockChoice{};
    });
}

// Values outside 0..SMOOTHING_MAX get the invalid-value notice. A value of 0 is written on any
// firmware. A value of 3 on firmware older than the smoothing version returns with no notice.
void OutputCommands::setSmoothingValue(int value) {
    if (value < 0 || value > SMOOTHING_MAX) {
        tell(invalidSmoothingValueNotice());
        return;
    }
    if (value != 0 && !firmwareHasSmoothing()) {
        return;
    }
    m_context.startEdit(SmoothingEdit{static_cast<uint8_t>(value)});
}

// No editBusy check is made here. The test-current command goes out with one attempt and no
// setting changes, and the calibration dialog opens only after the scanner accepts it.
void OutputCommands::calibrate(CurrentOutput output) {
    if (!m_context.linkUsable() || !m_context.permission->programmingCheck()) {
        return;
    }
    // The test current changes no setting, but it is a command the scanner
    // acts on: recorded without changes.
    m_context.exchange->runWrite(core::protocol::CommandSet().testCurrentOutput(m_context.address, output),
                                 Attempts{1}, "test-output", {}, [this, output](bool accepted) {
                                if (!accepted) {
                                    tell(currentTestFailureNotice());
                                    return;
                                }
                                startCalibration(output);
                            });
}

void OutputCommands::startCalibration(CurrentOutput output) {
    CalibrateCurrentDia dia(output, m_context.window);
    if (!dialogAccepted(dia)) {
        return;
    }
    const auto calibration = calibrationFromReadings(milliampsFromText(dia.highReading().toStdString()),
                                                     milliampsFromText(dia.lowReading().toStdString()));
    // calibrationFromReadings yields nothing for readings it cannot turn into a calibration, and
    // then nothing is read or written.
    if (!calibration) {
        tell(calibrationLimitsNotice());
        return;
    }
    readScannerSettings(m_context, Attempts{},
                        [this, output, calibration = *calibration](SettingsImage image) {
                            // The image as read goes to writeScannerSettings as before, next to
                            // the image prepared from it.
                            const SettingsImage before = image;
                            prepareCalibrationWrite(image, output, calibration);
                            // The scanner's answer to a calibration is not reported.
                            writeScannerSettings(m_context, before, image, "calibrate", [](bool) {});
                        });
}

void OutputCommands::mapOutput2() {
    if (!m_context.linkUsable() || !m_context.permission->programmingCheck()) {
        return;
    }
    readScannerSettings(m_context, Attempts{}, [this](SettingsImage image) {
        MapOutput2Dia dia(output2Preselection(image.outputConfiguration()), image.model(), m_context.window);
        if (!dialogAccepted(dia)) {
            return;
        }
        const SettingsImage before = image;
        // source() is nullopt when the dialog closed with nothing chosen, and it is passed to
        // prepareOutput2MappingWrite as is.
        prepareOutput2MappingWrite(image, dia.source());
        writeOutputs(before, image, "map-output");
    });
}

// Shared by the output #2 map and the relays, so that a failed write shows the same notice for
// both.
void OutputCommands::writeOutputs(const SettingsImage& before, const SettingsImage& image, const char* action) {
    writeScannerSettings(m_context, before, image, action, [](bool written) {
        if (!written) {
            tell(eepromFailureNotice());
        }
    });
}

// This command asks for no programming permission. It is refused only by a dead link or by the
// status's flame-on flag.
void OutputCommands::configureRelays() {
    if (!m_context.linkUsable()) {
        return;
    }
    if (m_context.status().flameOn()) {
        tell(relayFlameOnNotice());
        return;
    }
    readScannerSettings(m_context, Attempts{}, [this](SettingsImage image) {
        RelaysDia dia(relayConfiguration(image), image.model(), m_context.window);
        if (!dialogAccepted(dia)) {
            return;
        }
        const SettingsImage before = image;
        prepareRelayWrite(image, dia.configuration());
        writeOutputs(before, image, "relays");
    });
}

} // namespace gui::settings
