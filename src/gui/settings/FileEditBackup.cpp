/*
 * Runs save and restore of a scanner's settings as chains of callbacks. save() or restore() asks
 * for a path and sets m_busy and m_path, then starts a CommandExchange request after a short
 * single-shot delay. Each request's callback continues the chain, and every chain that starts ends
 * in endSave or endRestore, which clear that state and emit the finished signal. While m_busy is
 * set, further save and restore calls are ignored. Restore keeps the scanner's identity image in
 * m_scanner to check the file against and to prepare the write. print() stands apart and draws a
 * fixed page.
 */
#include "gui/settings/FileEditBackup.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/CommandSet.h"
#include "core/settings/BackupNotices.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/RestoreCheck.h"
#include "core/settings/SettingsChanges.h"
#include "core/settings/SettingsFile.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/services/QtText.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include <cmath>

namespace gui::settings {

using core::Notice;
using core::NoticeIcon;
using core::settings::SettingsImage;

namespace {

// The pause between choosing the file and the first request, in which the
// file dialog's window goes away.
constexpr int START_DELAY_MS = 50;
constexpr const char* FILTER = "SPT File (*.spt)";
constexpr const char* SAVE_CAPTION = "Scanner File Save";
constexpr const char* COPY_CAPTION = "File Copy";
constexpr const char* COPY_ALERT_CAPTION = "File Copy Alert";

// Converts the QString body to std::string. The button set defaults to Ok.
Notice notice(const char* caption, const QString& body, NoticeIcon icon,
              core::NoticeButtons buttons = core::NoticeButtons::Ok) {
    return {caption, body.toStdString(), icon, buttons};
}

// The shared communications-error notice carries only a caption and a text; icon and buttons are
// whatever Notice gives by default.
Notice communicationsError() {
    return {std::string(core::analysis::COMM_NOTICE_CAPTION),
            std::string(core::analysis::COMMUNICATIONS_ERROR_TEXT)};
}

} // namespace

FileEditBackup::FileEditBackup(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)),
      m_exchange(new CommandExchange(*m_context.procedure, this)) {}

// Shows the notice through the current Notices service and drops the answer. It is used only where
// no choice is asked.
void FileEditBackup::tell(const Notice& shown) {
    services::Notices::current().show(shown);
}

// ---- Save

void FileEditBackup::save() {
    // Refused while either chain runs, so m_path and m_exchange serve one chain at a time;
    // permitted() tells the operator its own reason.
    if (m_busy || !m_context.permitted()) {
        return;
    }
    const QString extension = services::qtText(core::settings::SETTINGS_FILE_EXTENSION);
    auto path = services::Prompts::current().saveFile("Save Scanner File", FILTER,
                                                      m_context.serialText() + "." + extension);
    if (!path) {
        return;
    }
    // A name typed without an extension gets the settings file's.
    if (QFileInfo(*path).suffix().isEmpty()) {
        *path += "." + extension;
    }
    // The suffix is compared after the append, so a name with another extension, e.g. "unit.txt",
    // is refused rather than saved as "unit.txt.<ext>". The suffix is lower-cased first.
    if (QFileInfo(*path).suffix().toLower() != services::qtText(core::settings::SETTINGS_FILE_EXTENSION)) {
        services::Notices::current().show(
            notice("File Name Error", services::qtText(core::settings::INVALID_FILE_NAME_TEXT), NoticeIcon::Error));
        return;
    }
    // Busy and path are set before the delay, so a save or restore asked for during the pause is
    // refused.
    m_busy = true;
    m_path = *path;
    QTimer::singleShot(START_DELAY_MS, this, &FileEditBackup::startSave);
}

void FileEditBackup::startSave() {
    const core::protocol::CommandSet commands;
    // commands is captured by value because the second request is built after startSave has
    // returned. Only the reply of the second identity read is used.
    m_exchange->run(commands.readIdentity(m_context.address), {2}, [this, commands](bool accepted) {
        if (!accepted) {
            tell(communicationsError());
            endSave(false);
            return;
        }
        // The image saved is the one read right before the write.
        m_exchange->run(commands.readIdentity(m_context.address), {1},
                        [this](bool again) { afterSecondRead(again); });
    });
}

// Every failure here ends with saveFinished(false).
void FileEditBackup::afterSecondRead(bool accepted) {
    if (!accepted) {
        tell(notice(SAVE_CAPTION, services::qtText(core::settings::SAVE_COMM_ERROR_TEXT), NoticeIcon::Warning));
        endSave(false);
        return;
    }
    // The second read's reply becomes the image written to m_path.
    const auto image = SettingsImage::fromBytes(m_exchange->reply());
    const auto written = core::settings::writeSettingsFile(m_path.toStdString(), *image);
    // On a write failure, the writer's own notice comes first when it has one, followed by the
    // general save-file warning.
    if (!written.ok()) {
        if (const auto fileNotice = written.notice()) {
            services::Notices::current().show(*fileNotice);
        }
        tell(notice(SAVE_CAPTION, services::qtText(core::settings::SAVE_FILE_ERROR_TEXT), NoticeIcon::Warning));
        endSave(false);
        return;
    }
    tell(notice(SAVE_CAPTION, services::qtText(core::settings::SAVED_TEXT) + m_path, NoticeIcon::None));
    endSave(true);
}

// The end of every save path. State is cleared before the signal, so a slot on saveFinished can
// start a new save or restore at once.
void FileEditBackup::endSave(bool saved) {
    m_busy = false;
    m_path.clear();
    emit saveFinished(saved);
}

// ---- Restore

void FileEditBackup::restore() {
    // Same guard as save(): one chain at a time.
    if (m_busy || !m_context.permitted()) {
        return;
    }
    const auto path = askRestoreFile();
    if (!path) {
        return;
    }
    m_busy = true;
    m_path = *path;
    QTimer::singleShot(START_DELAY_MS, this, &FileEditBackup::startRestore);
}

// Static, so the question can be asked outside a restore. An empty result makes restore() return
// with nothing started.
std::optional<QString> FileEditBackup::askRestoreFile() {
    return services::Prompts::current().openFile("Restore Scanner File", FILTER, "*.spt");
}

void FileEditBackup::startRestore() {
    m_exchange->run(core::protocol::CommandSet().readIdentity(m_context.address), {2},
                    [this](bool accepted) { afterScannerRead(accepted); });
}

// Checks run in order: the link, the file read, compatibility with the scanner's image, then the
// address. The first one that fails ends the restore with restoreFinished(false) and no Copy
// report.
void FileEditBackup::afterScannerRead(bool accepted) {
    if (!accepted) {
        tell(communicationsError());
        endRestore(false, {}, false);
        return;
    }
    // Kept in a member because writeRestore needs the scanner's image both to prepare the write
    // and to list the changes.
    m_scanner = SettingsImage::fromBytes(m_exchange->reply());
    SettingsImage file;
    const auto read = core::settings::readSettingsFile(m_path.toStdString(), file);
    if (!read.ok()) {
        // The reader's own notice says what went wrong.
        if (const auto fileNotice = read.notice()) {
            services::Notices::current().show(*fileNotice);
        }
        endRestore(false, {}, false);
        return;
    }
    if (!core::settings::restoreCompatible(file, *m_scanner)) {
        tell(core::settings::incompatibleFileNotice());
        endRestore(false, {}, false);
        return;
    }
    // A file from another address is written only after a Yes, which readdresses the image. For
    // example, with file address 5 and editor address 7, Yes sets 7 and the check below passes,
    // while No keeps 5 and the restore ends.
    if (file.address() != m_context.address) {
        const QString question = services::qtText(core::settings::OTHER_ADDRESS_QUESTION_START) + m_path +
                                 services::qtText(core::settings::OTHER_ADDRESS_QUESTION_END);
        if (services::Notices::current().show(
                notice(COPY_ALERT_CAPTION, question, NoticeIcon::Warning, core::NoticeButtons::YesNo)) ==
            core::NoticeAnswer::Yes) {
            file.setAddress(m_context.address);
        }
    }
    // The test-after-copy warning shows whether the operator answered Yes or No, and before the No
    // case is ended.
    tell(notice(COPY_ALERT_CAPTION, services::qtText(core::settings::TEST_AFTER_COPY_TEXT), NoticeIcon::Warning));
    if (file.address() != m_context.address) {
        // Answered No: nothing is written.
        endRestore(false, {}, false);
        return;
    }
    writeRestore(file);
}

// The image is taken by value and prepared against m_scanner before the frame is built. The frame
// therefore carries the prepared bytes, and the change list compares the scanner's image with
// them.
void FileEditBackup::writeRestore(SettingsImage file) {
    const core::protocol::CommandSet commands;
    core::settings::prepareRestoreWrite(file, *m_scanner);
    const core::protocol::RequestFrame frame =
        commands.writeConfigPage(m_context.address, file.bytes, core::settings::SELECTOR_COMMON_DATA);
    m_exchange->setWriteDescription(m_context.describeWrites);
    // The Copy report names the path either way. A refused write passes failed = true and so gets
    // the error icon.
    m_exchange->runWrite(frame, {1}, "restore", core::settings::imageChanges(*m_scanner, file), [this](bool accepted) {
        endRestore(accepted,
                   accepted ? m_path + services::qtText(core::settings::COPIED_TEXT)
                            : services::qtText(core::settings::NOT_COPIED_START) + m_path +
                                  services::qtText(core::settings::NOT_COPIED_END),
                   !accepted);
    });
}

// Early exits pass an empty report, so they show no Copy notice.
void FileEditBackup::endRestore(bool restored, const QString& report, bool failed) {
    if (!report.isEmpty()) {
        tell(notice(COPY_CAPTION, report, failed ? NoticeIcon::Error : NoticeIcon::Information));
    }
    m_busy = false;
    m_path.clear();
    emit restoreFinished(restored);
}

// ---- Print

void FileEditBackup::print() {
    // The page is laid out in device units: at the printer's full resolution
    // they are its dots, as the layout means. At the screen's resolution the
    // lower lines would fall off the page.
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling the printer choice prints nothing.
    if (!services::Prompts::current().choosePrinter(printer)) {
        return;
    }
    printer.setDocName("Printing Talvo Software Setup Window");
    QPainter painter;
    // If the painter cannot start on the printer, nothing is drawn.
    if (!painter.begin(&printer)) {
        return;
    }
    constexpr int LEFT = 300;
    for (int line = 1; line <= 4; ++line) {
        painter.drawText(LEFT, LEFT * line, QString("%1 Sent to the Printer").arg(line));
    }
    // The right end is 8.5 inches at the printer's resolution, less the margin. At 600 dpi that is
    // trunc(5100) - 300 = 4800, so the rule runs from x 300 to 4800 at y 1500, below the fourth
    // line.
    const int right = static_cast<int>(std::trunc(printer.resolution() * 8.5)) - LEFT;
    painter.drawLine(LEFT, 1500, right, 1500);
    painter.end();
}

} // namespace gui::settings
