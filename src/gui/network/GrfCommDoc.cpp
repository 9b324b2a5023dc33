/*
 * Connects a core::network::NetworkDocument to the GUI document framework. Load, store, New and
 * the two ways of closing each call the engine and then turn its results into notices, prompts,
 * path and modified-flag changes. A recordChanged signal lets views repaint. The document owns a
 * parentless log list window, reached through the "Log File" action, and a maker for the services
 * each view receives. networkText decodes the engine's 8-bit texts for display.
 */
#include "gui/network/GrfCommDoc.h"

#include "gui/network/GrfCommView.h"
#include "gui/network/LogEditBoxDia.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QStringDecoder>

namespace gui::network {

namespace {

constexpr const char* LOG_SAVE_AS_CAPTION = "Save Log File As ...";
constexpr const char* LOG_FILTER = "Log Files (*.log)";

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The Save As offer of a closing log; a name typed without an extension gets
// the log's.
std::optional<std::filesystem::path> askLogSaveAs(const std::filesystem::path& logPath) {
    // When the operator cancels the dialog, the function returns nullopt, and closed() then
    // finishes the log where it is.
    std::optional<QString> chosen = services::Prompts::current().saveFile(
        LOG_SAVE_AS_CAPTION, LOG_FILTER, QString::fromStdString(logPath.string()));
    if (!chosen) {
        return std::nullopt;
    }
    // A name without a suffix gets ".log", so "night" becomes "night.log". A name that already has
    // a suffix, such as "night.txt", is kept as typed.
    if (QFileInfo(*chosen).suffix().isEmpty()) {
        *chosen += ".log";
    }
    return localPath(*chosen);
}

} // namespace

QString networkText(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The decoder is stateless and decodes the whole view in one call. If any byte sequence is
    // invalid, the whole text is read as Latin-1 instead. For example, a lone byte 0xE9 fails
    // UTF-8 and becomes "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    return utf8.hasError() ? QString::fromLatin1(view) : text;
}

GrfCommDoc::GrfCommDoc(NetworkServicesMaker services, QObject* parent)
    : services::Document(parent), m_services(std::move(services)) {
    // The log window is created without a parent. The destructor deletes it, and the QPointer
    // member becomes null if something else destroys it first.
    m_logWindow = new LogEditBoxDia(m_network.log());
    m_logFileAction = new QAction(tr("Log File"), this);
    m_logFileAction->setObjectName("actionLogFile");
    // The action belongs to the document, so it lives as long as the document. Qt drops this
    // connection when the log window is destroyed.
    connect(m_logFileAction, &QAction::triggered, m_logWindow, &LogEditBoxDia::showLog);
}

GrfCommDoc::~GrfCommDoc() {
    // The window may have been handed to a parent window that went first.
    delete m_logWindow.data();
}

services::DocumentTemplate GrfCommDoc::documentTemplate(NetworkServicesMaker services) {
    return {"Graphics",
            "Graphics File",
            "SPT Graphics Files (*.Grf)",
            NETWORK_EXTENSION,
            "GrfComm.Document",
            "GrfCom Document",
            [services] { return std::make_unique<GrfCommDoc>(services); }};
}

bool GrfCommDoc::createNew() {
    m_network.createNew();
    m_repairs.clear();
    // A new network starts unmodified with no repairs, and recordChanged lets any open view
    // repaint.
    setModified(false);
    emit recordChanged();
    return true;
}

bool GrfCommDoc::load(const QString& path) {
    const core::network::DocumentLoad loaded = m_network.load(localPath(path));
    // A refused file leaves the document's path and state untouched and returns false after the
    // error notice.
    if (loaded.status == core::network::LoadStatus::Refused) {
        services::tell(services::OPEN_ERROR_CAPTION, fromStd(loaded.error), core::NoticeIcon::Error);
        return false;
    }
    setPath(path);
    m_repairs.clear();
    for (const std::string& repair : loaded.repairs) {
        m_repairs << fromStd(repair);
    }
    // Each repair the loader made becomes one entry of m_repairs. If any exist, the document opens
    // as modified, so closing asks whether to save the corrected file.
    setModified(!m_repairs.isEmpty());
    emit recordChanged();
    // A file without the network mark still opens and returns true. Its notice is shown after the
    // record has been announced.
    if (loaded.status == core::network::LoadStatus::NotGraphicsFile) {
        services::Notices::current().show(core::network::notGraphicsFileNotice());
    }
    showLogStart(loaded.log);
    return true;
}

bool GrfCommDoc::store(const QString& path) {
    const core::network::DocumentStore stored = m_network.store(localPath(path));
    // On failure the path and the modified flag stay as they were, so the document remains
    // unsaved.
    if (!stored.file.ok) {
        services::tell(services::SAVE_ERROR_CAPTION, fromStd(stored.file.error), core::NoticeIcon::Error);
        return false;
    }
    setPath(path);
    setModified(false);
    showLogStart(stored.log);
    return true;
}

bool GrfCommDoc::canClose() {
    // Always returns true: the notice about unsaved learning only informs and never stops the
    // close.
    if (const auto notice = m_network.saveCheck()) {
        services::Notices::current().show(*notice);
    }
    return true;
}

void GrfCommDoc::closed() {
    std::optional<std::filesystem::path> saveAs;
    // The Save As question is asked only while the log is running.
    if (m_network.log().running()) {
        saveAs = askLogSaveAs(m_network.log().logPath());
    }
    const core::io::FileResult finished = m_network.close(saveAs);
    if (!finished.ok) {
        services::tell("Log File Notice", fromStd(finished.error), core::NoticeIcon::Warning);
    }
    hideLogWindow();
}

void GrfCommDoc::closedWithoutQuestions() {
    const core::io::FileResult finished = m_network.close(std::nullopt);
    if (!finished.ok) {
        // Nobody is there to read a notice at a logout; the session's log is.
        qWarning("sptcomm: %s", finished.error.c_str());
    }
    hideLogWindow();
}

void GrfCommDoc::hideLogWindow() {
    if (m_logWindow) {
        m_logWindow->hide();
    }
}

QWidget* GrfCommDoc::createView(QWidget* parent) {
    // When no maker was given, the view gets default-constructed NetworkServices.
    return new GrfCommView(*this, m_services ? m_services() : NetworkServices{}, parent);
}

void GrfCommDoc::setLogEnabled(bool on) {
    m_network.log().setEnabled(on);
}

bool GrfCommDoc::logEnabled() const {
    return m_network.log().enabled();
}

void GrfCommDoc::startLog() {
    showLogStart(m_network.startLog());
}

void GrfCommDoc::recordEdited() {
    setModified(true);
    emit recordChanged();
}

std::string GrfCommDoc::lastLogLine() const {
    return m_network.log().lastLine();
}

std::string GrfCommDoc::collectLogLines(std::string_view text) const {
    return m_network.log().list().collect(text);
}

LogEditBoxDia* GrfCommDoc::logWindow() const {
    return m_logWindow.data();
}

bool GrfCommDoc::logCommErrors() const {
    // Returns false once the log window is gone.
    return m_logWindow && m_logWindow->logCommErrors();
}

void GrfCommDoc::showLogStart(const core::network::LogStartResult& result) {
    if (result.notice) {
        services::Notices::current().show(*result.notice);
    }
}

} // namespace gui::network
