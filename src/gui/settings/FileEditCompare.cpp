/*
 * Compares a chosen settings file with the scanner's current settings in two steps. compare()
 * reads the file into m_file and m_path, sets m_busy and starts an identity read. afterScannerRead
 * builds the scanner's image from the reply and shows either an agreement notice or the
 * differences window. Once the read has started, every path clears m_busy and emits
 * compareFinished.
 */
#include "gui/settings/FileEditCompare.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/CommandSet.h"
#include "core/settings/SettingsDiff.h"
#include "core/settings/SettingsFile.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/settings/CommandExchange.h"
#include "gui/settings/CompareScannerFileDia.h"

namespace gui::settings {

using core::settings::SettingsImage;

FileEditCompare::FileEditCompare(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)),
      m_exchange(new CommandExchange(*m_context.procedure, this)) {
    setObjectName("fileEditCompare");
}

void FileEditCompare::compare() {
    // Ignored while a compare runs or the editor is not idle, so only one request at a time uses
    // m_exchange.
    if (m_busy || !m_context.idle()) {
        return;
    }
    // The caption is passed with its data and explicit size rather than as a C string.
    const auto path = services::Prompts::current().openFile(
        QString::fromUtf8(core::settings::COMPARE_CAPTION.data(),
                          static_cast<qsizetype>(core::settings::COMPARE_CAPTION.size())),
        "SPT File (*.spt)", "*.spt");
    if (!path) {
        return;
    }
    // The file is read before the line is touched, and a backup whose CRC
    // does not check is refused as a restore refuses it: what it holds is not
    // known to be what was saved.
    SettingsImage file;
    const auto read = core::settings::readSettingsFile(path->toStdString(), file);
    if (!read.ok()) {
        if (const auto notice = read.notice()) {
            services::Notices::current().show(*notice);
        }
        return;
    }
    m_busy = true;
    m_path = *path;
    // The file's image is kept because the scanner's reply arrives later, in afterScannerRead.
    m_file = file;
    m_exchange->run(core::protocol::CommandSet().readIdentity(m_context.address), {2},
                    [this](bool accepted) { afterScannerRead(accepted); });
}

void FileEditCompare::afterScannerRead(bool accepted) {
    // finish runs on every outcome, so compareFinished follows a failed read as well as a shown
    // result.
    const auto finish = [this] {
        m_busy = false;
        emit compareFinished();
    };
    // A rejected exchange and a reply that fromBytes cannot turn into an image are both reported
    // as a communications error.
    const std::optional<SettingsImage> scanner =
        accepted ? SettingsImage::fromBytes(m_exchange->reply()) : std::nullopt;
    if (!scanner) {
        services::Notices::current().show({std::string(core::analysis::COMM_NOTICE_CAPTION),
                                           std::string(core::analysis::COMMUNICATIONS_ERROR_TEXT)});
        finish();
        return;
    }
    // The file's image is passed first and the scanner's second.
    const auto differences = core::settings::settingsDifferences(m_file, *scanner);
    if (differences.empty()) {
        services::Notices::current().show({std::string(core::settings::COMPARE_CAPTION),
                                           core::settings::agreeText(m_path.toStdString()),
                                           core::NoticeIcon::Information});
    } else {
        // The window lives on the stack and runs through the Prompts service. finish is reached
        // only after it closes.
        CompareScannerFileDia dialog(m_path, differences, m_context.window);
        services::Prompts::current().exec(dialog);
    }
    finish();
}

} // namespace gui::settings
