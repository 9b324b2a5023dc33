#include "gui/network/LogEditBoxDia.h"

#include "core/network/NetworkLog.h"
#include "core/network/NoticeTexts.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/services/Notices.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

namespace gui::network {

namespace {

constexpr const char* UNNAMED_CAPTION = "Log File";

// The entries are laid out in fixed columns (address 27 characters, name 25,
// date and time 28, state 22); in a fixed-pitch font the headings can stand
// exactly over them.
QString columnHeadings() {
    return QStringLiteral("Address ").leftJustified(27) + QStringLiteral("Name").leftJustified(25) +
           QStringLiteral("Date").leftJustified(12) + QStringLiteral("Time").leftJustified(16) +
           QStringLiteral("Status").leftJustified(22) +
           QStringLiteral("First out - (reason for scanner trip)");
}

QString lineText(const std::string& line) {
    return network::networkText(line);
}

} // namespace

LogEditBoxDia::LogEditBoxDia(core::network::NetworkLog& log, QWidget* parent) : QDialog(parent), m_log(log) {
    setObjectName("LogEditBoxDia");
    setWindowTitle(UNNAMED_CAPTION);
    setModal(false);
    setSizeGripEnabled(true);

    auto* menuBar = new QMenuBar(this);
    QMenu* edit = menuBar->addMenu(tr("Edit"));
    m_clear = edit->addAction(tr("&Clear Log List"));
    m_clear->setObjectName("actionClearLogList");
    m_logCommErrors = edit->addAction(tr("&Log Comm Errors"));
    m_logCommErrors->setObjectName("actionLogCommErrors");
    m_logCommErrors->setCheckable(true);
    // Switching the log off for a running network has never been offered; the
    // item is shown greyed so that it does not pretend to.
    QAction* disable = edit->addAction(tr("&Disable Log File"));
    disable->setObjectName("actionDisableLogFile");
    disable->setEnabled(false);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* headings = new QLabel(columnHeadings(), this);
    headings->setObjectName("columnHeadings");
    headings->setFont(fixed);

    m_list = new QListWidget(this);
    m_list->setObjectName("logList");
    m_list->setFont(fixed);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    layout->addWidget(headings);
    layout->addWidget(m_list);
    resize(760, 360);

    connect(m_clear, &QAction::triggered, this, [this] {
        m_log.list().clear();
        m_list->clear();
    });

    m_log.setListChanged([this] { followLog(); });
    rebuildList();
}

LogEditBoxDia::~LogEditBoxDia() {
    m_log.setListChanged({});
}

bool LogEditBoxDia::logCommErrors() const {
    return m_logCommErrors->isChecked();
}

QStringList LogEditBoxDia::lines() const {
    QStringList shown;
    shown.reserve(m_list->count());
    for (int row = 0; row < m_list->count(); ++row) {
        shown << m_list->item(row)->text();
    }
    return shown;
}

void LogEditBoxDia::showLog() {
    if (!m_log.enabled()) {
        services::Notices::current().show(core::network::logNotEnabledNotice());
        return;
    }
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
}

// The log calls this after each line it added and after a start, which
// empties the list and adds the created line. The widget follows with the one
// change instead of being refilled, since a busy network adds many lines a
// second to a full list.
void LogEditBoxDia::followLog() {
    const QString title =
        m_log.logPath().empty() ? QString(UNNAMED_CAPTION) : QString::fromStdString(m_log.logPath().string());
    if (windowTitle() != title) {
        setWindowTitle(title);
    }

    const auto& logLines = m_log.list().lines();
    const auto shown = static_cast<std::size_t>(m_list->count());
    if (logLines.size() == 1) {
        m_list->clear();
        m_list->addItem(lineText(logLines.back()));
    } else if (shown + 1 == logLines.size()) {
        m_list->addItem(lineText(logLines.back()));
    } else if (shown == logLines.size() && shown == core::network::LogLineList::MAX_LINES) {
        delete m_list->takeItem(0);
        m_list->addItem(lineText(logLines.back()));
    } else {
        rebuildList();
    }
}

void LogEditBoxDia::rebuildList() {
    m_list->clear();
    for (const std::string& line : m_log.list().lines()) {
        m_list->addItem(lineText(line));
    }
}

} // namespace gui::network
