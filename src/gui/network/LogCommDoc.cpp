/*
 * Serves a network log opened from disk as a read-only document. load() refuses a log a network
 * still uses and keeps the file open in m_file for as long as the document lives. store() copies
 * that open file's bytes atomically to the new path and then reads from the copy, and text() reads
 * the file's tail for the view.
 */
#include "gui/network/LogCommDoc.h"

#include "core/io/AtomicFile.h"
#include "core/network/NetworkLog.h"
#include "core/network/NoticeTexts.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/LogScrollView.h"
#include "gui/services/Notices.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace gui::network {

services::DocumentTemplate LogCommDoc::documentTemplate() {
    return {"Log", "Log File", "Log Files (*.Log)", ".Log", "LogComm.Document", "LogCom Document", [] {
                return std::make_unique<LogCommDoc>();
            }};
}

bool LogCommDoc::createNew() {
    services::Notices::current().show(core::network::newLogRefusedNotice());
    return false;
}

bool LogCommDoc::load(const QString& path) {
    const std::filesystem::path file(path.toStdString());
    // Checked before the file is opened, so a log in use is never held open here.
    if (core::network::logFileInUse(file)) {
        services::Notices::current().show(core::network::logInUseNotice(file));
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        services::tell(services::OPEN_ERROR_CAPTION, QString("%1\n%2").arg(path, m_file.errorString()),
                       core::NoticeIcon::Error);
        return false;
    }
    setPath(path);
    return true;
}

bool LogCommDoc::store(const QString& path) {
    // Saving onto the file already open has nothing to copy and counts as success.
    if (QFileInfo(path) == QFileInfo(m_file)) {
        return true;
    }
    if (!m_file.seek(0)) {
        services::tell(services::SAVE_ERROR_CAPTION, QString("%1\n%2").arg(m_file.fileName(), m_file.errorString()),
                       core::NoticeIcon::Error);
        return false;
    }
    // The whole log is read into memory and copied once more into the byte vector before it is
    // written.
    const QByteArray content = m_file.readAll();
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    const core::io::FileResult written = core::io::writeFileAtomically(path.toStdString(), bytes);
    if (!written.ok) {
        services::tell(services::SAVE_ERROR_CAPTION, QString::fromStdString(written.error), core::NoticeIcon::Error);
        return false;
    }
    // The document is the copy from now on, as a saved document is.
    m_file.close();
    m_file.setFileName(path);
    // A failed reopen is reported, but the copy has been written, so store() still succeeds and
    // the path moves to it.
    if (!m_file.open(QIODevice::ReadOnly)) {
        services::tell(services::OPEN_ERROR_CAPTION, QString("%1\n%2").arg(path, m_file.errorString()),
                       core::NoticeIcon::Error);
    }
    setPath(path);
    return true;
}

QWidget* LogCommDoc::createView(QWidget* parent) {
    return new LogScrollView(*this, parent);
}

QString LogCommDoc::text() {
    // For a 10 MiB log the read starts 2 MiB in; for a 1 MiB log it starts at 0.
    const qint64 start = std::max<qint64>(m_file.size() - MAX_SHOWN_BYTES, 0);
    if (!m_file.seek(start)) {
        return {};
    }
    if (start > 0) {
        // Drops the partial line at the start of the tail, so the text begins on a line boundary
        // and may be shorter than MAX_SHOWN_BYTES.
        m_file.readLine();
    }
    const QByteArray content = m_file.readAll();
    return network::networkText({content.constData(), static_cast<std::size_t>(content.size())});
}

} // namespace gui::network
