/*
 * Connects the editor's history menu items to report handlers. Each handler reads the scanner's
 * settings image asynchronously and reacts in the read's callback with a notice, a modal dialog or
 * a write. m_identity is learned from an image and cached, either by the identity report or by
 * identityRefreshed; firmware() depends on it and chooses how First Outs runs. m_busy guards the
 * Faults report and the older First Out report against being triggered again while they are open,
 * and m_counts keeps a single counts window.
 */
#include "gui/settings/HistoryCommands.h"

#include "core/analysis/HistoryFirstOuts.h"
#include "core/analysis/HistoryNotices.h"
#include "core/analysis/HistoryServiceInfo.h"
#include "core/analysis/HistoryTemperature.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/SettingsText.h"
#include "gui/analysis/DisplayFaults.h"
#include "gui/analysis/FirstOutsDialog.h"
#include "gui/analysis/RuleCntDia.h"
#include "gui/analysis/TemperatureDialog.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/ConfigSteps.h"
#include "gui/settings/FileEditMenus.h"
#include "gui/settings/FirstOutClearing.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>

#include <ctime>
#include <utility>

namespace gui::settings {

using core::protocol::Attempts;
using core::settings::SettingsImage;
namespace history = core::analysis;

namespace {

// A second attempt follows a failed first one at once.
using core::protocol::TWO_AT_ONCE;
// One attempt with no retry, used by the temperature and faults reads.
constexpr Attempts ONE{1, std::chrono::milliseconds(0)};

// Shows a notice through the current Notices service and ignores the answer.
void tell(std::string_view caption, const std::string& text, core::NoticeIcon icon = core::NoticeIcon::None) {
    services::Notices::current().show({std::string(caption), text, icon});
}

} // namespace

HistoryCommands::HistoryCommands(HistoryContext context, FileEditMenus& menus, QObject* parent)
    : QObject(parent), m_context(std::move(context)) {
    setObjectName("historyCommands");
    connect(menus.history(HistoryCommand::Identity), &QAction::triggered, this, &HistoryCommands::identity);
    connect(menus.history(HistoryCommand::Temperature), &QAction::triggered, this,
            &HistoryCommands::temperature);
    connect(menus.history(HistoryCommand::Faults), &QAction::triggered, this, &HistoryCommands::faults);
    connect(menus.history(HistoryCommand::FirstOuts), &QAction::triggered, this, &HistoryCommands::firstOuts);
    connect(menus.history(HistoryCommand::SaveHistory), &QAction::triggered, this,
            &HistoryCommands::saveHistory);
    connect(menus.history(HistoryCommand::SignalLogicCounts), &QAction::triggered, this,
            &HistoryCommands::signalLogicCounts);
}

// With no identity learned yet, returns a default-constructed version.
core::protocol::FirmwareVersion HistoryCommands::firmware() const {
    // Not known yet: the older generation, which needs nothing from the image.
    return m_identity ? m_identity->firmware : core::protocol::FirmwareVersion{};
}

void HistoryCommands::identity() {
    // A failed read is reported to the operator only when the context's silent() returns false; a
    // successful read stores the identity before it is shown.
    readScannerImage(m_context.config, TWO_AT_ONCE, [this](std::optional<SettingsImage> image) {
        if (!image) {
            if (!m_context.silent()) {
                tellCommunicationsError();
            }
            return;
        }
        // Sets m_identity, which the next line dereferences.
        identityRefreshed(*image);
        tell(history::IDENTITY_CAPTION, m_identity->text);
    });
}

void HistoryCommands::identityRefreshed(const SettingsImage& image) {
    m_identity = history::scannerIdentity(image, m_context.config.address);
}

void HistoryCommands::temperature() {
    // The current temperature comes from the editor's status record, not from the image;
    // temperatureUsesDialog decides between a plain notice and the dialog.
    readScannerSettings(m_context.config, ONE, [this](const SettingsImage& image) {
        const std::string name = m_context.scannerName.toStdString();
        const auto readings = history::temperatureReadings(image, m_context.config.status().temperatureC());
        if (!history::temperatureUsesDialog(image)) {
            tell(history::TEMPERATURE_CAPTION, history::temperatureMessageText(name, readings));
            return;
        }
        // The dialog lives on the stack and stays alive until the modal exec returns.
        analysis::TemperatureDialog dialog(history::temperatureDialogTexts(name, readings),
                                           m_context.config.window);
        services::Prompts::current().exec(dialog);
    });
}

void HistoryCommands::faults() {
    // Every return path below, including the write's callback, clears m_busy again.
    if (m_busy) {
        return;
    }
    m_busy = true;
    readScannerImage(m_context.config, ONE, [this](std::optional<SettingsImage> image) {
        if (!image) {
            tellCommunicationsError();
            m_busy = false;
            return;
        }
        const uint32_t word = image->faultCode();
        if (word == 0) {
            tell("Faults", std::string(core::settings::NO_FAULTS_TEXT));
            m_busy = false;
            return;
        }
        analysis::DisplayFaults dialog(word, m_context.config.window);
        // Only the dialog's clear-faults result goes on to a write; any other result ends the
        // report.
        if (services::Prompts::current().exec(dialog) != analysis::CLEAR_FAULTS_RESULT) {
            m_busy = false;
            return;
        }
        // Both images are passed so the write can describe the change; the callback clears m_busy
        // whatever the result.
        const SettingsImage before = *image;
        core::settings::prepareClearFaultsWrite(*image);
        // The scanner's answer is not reported: the next Faults report shows
        // what it kept.
        writeScannerSettings(m_context.config, before, *image, "clear-faults", [this](bool) { m_busy = false; });
    });
}

void HistoryCommands::firstOuts() {
    // Firmware below 5.7 gets a text built from the status record's reason code and reads nothing
    // from the scanner; when no identity is known, the default version returned by firmware()
    // decides.
    if (!firmware().atLeast(5, 7)) {
        if (m_busy) {
            return;
        }
        // m_busy is true only while the notice is open, so a trigger that arrives during that time
        // returns at once.
        m_busy = true;
        tell(history::FIRST_OUT_CAPTION,
             history::legacyFirstOutMessage(m_context.config.status().reasonCode()));
        m_busy = false;
        return;
    }
    readScannerSettings(m_context.config, TWO_AT_ONCE,
                        [this](const SettingsImage& image) { showFirstOutsDialog(image); });
}

void HistoryCommands::showFirstOutsDialog(const SettingsImage& image) {
    const history::FirstOutsText text = history::firstOutsDialogText(image);
    if (text.notice) {
        services::Notices::current().show(*text.notice);
    }
    analysis::FirstOutsDialog dialog(QString::fromStdString(text.text), m_context.config.window);
    // The clearing object takes the dialog as its QObject parent, so it is destroyed when the
    // stack dialog goes out of scope after exec.
    new FirstOutClearing(m_context.config, image, dialog);
    services::Prompts::current().exec(dialog);
}

void HistoryCommands::saveHistory() {
    // If localtime_r fails, the proposed file name is built with an empty time text.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const std::string timeText =
        localtime_r(&now, &local) ? history::serviceInfoTimeText(local) : std::string();
    const std::string proposed = history::serviceInfoFileName(m_context.scannerName.toStdString(), timeText);
    const std::optional<QString> chosen = services::Prompts::current().saveFile(
        "Save Scanner History", "Text File (*.txt)", QString::fromStdString(proposed) + ".txt");
    if (!chosen) {
        return;
    }
    QString path = *chosen;
    // A chosen name with no suffix gets SERVICE_INFO_EXTENSION appended, so "report" becomes
    // "report." followed by that extension.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += "." + QString::fromUtf8(history::SERVICE_INFO_EXTENSION.data(),
                                        static_cast<int>(history::SERVICE_INFO_EXTENSION.size()));
    }
    // The path is captured by value because the read finishes after saveHistory has returned.
    readScannerImage(m_context.config, TWO_AT_ONCE, [this, path](std::optional<SettingsImage> image) {
        if (!image) {
            tell(history::COMM_NOTICE_CAPTION, std::string(history::SERVICE_INFO_COMM_ERROR_TEXT));
            return;
        }
        writeServiceInfo(path, *image);
    });
}

void HistoryCommands::writeServiceInfo(const QString& path, const SettingsImage& image) {
    // Identity is learned here from the image just read when no earlier report has learned it.
    if (!m_identity) {
        // Not refreshed yet: the image just read says the same.
        m_identity = history::scannerIdentity(image, m_context.config.address);
    }
    history::ServiceInfoInput input;
    input.scannerName = m_context.scannerName.toStdString();
    input.packedSerial = m_identity->packedSerial;
    input.firmware = m_identity->firmware;
    input.reasonCode = m_context.config.status().reasonCode();
    input.image = image;
    // An empty scannerLog function is treated the same as a log that returns nothing.
    input.collectedLog = m_context.scannerLog ? m_context.scannerLog() : std::nullopt;
    const history::ServiceInfo info = history::serviceInfo(input);
    if (info.notice) {
        services::Notices::current().show(*info.notice);
    }
    // When saving fails, two notices follow one after the other: the error with an error icon,
    // then the write-error text.
    if (!history::saveServiceInfo(path.toStdString(), info.text).ok) {
        tell(history::SERVICE_INFO_FILE_ERROR_CAPTION, std::string(history::SERVICE_INFO_FILE_ERROR_TEXT),
             core::NoticeIcon::Error);
        tell(history::SERVICE_INFO_WRITE_ERROR_CAPTION, std::string(history::SERVICE_INFO_WRITE_ERROR_TEXT));
    }
}

void HistoryCommands::signalLogicCounts() {
    // A counts window that still exists is brought to the front rather than duplicated; m_counts
    // is a QPointer, so it reads null once that window is destroyed.
    if (m_counts) {
        m_counts->raise();
        m_counts->activateWindow();
        return;
    }
    m_counts = new analysis::RuleCntDia(m_context.config.status, m_context.config.window);
    m_counts->show();
}

} // namespace gui::settings
