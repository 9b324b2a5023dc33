#pragma once
// The list window of one network's log: the latest lines of the log as they
// are written, under column headings. Its network document creates it hidden
// and owns it; closing it only hides it, so the list keeps following the log.
#include <QDialog>
#include <QStringList>

class QAction;
class QListWidget;

namespace core::network {
class NetworkLog;
}

namespace gui::network {

class LogEditBoxDia : public QDialog {
    Q_OBJECT
public:
    explicit LogEditBoxDia(core::network::NetworkLog& log, QWidget* parent = nullptr);
    ~LogEditBoxDia() override;

    // "&Log Comm Errors": the network window writes communication errors to
    // the log as well. Off at first.
    bool logCommErrors() const;

    // The lines the list shows, oldest first.
    QStringList lines() const;

    // The Edit menu: "actionClearLogList", "actionLogCommErrors" (checkable),
    // "actionDisableLogFile".
    QAction* clearAction() const { return m_clear; }
    QAction* logCommErrorsAction() const { return m_logCommErrors; }

public slots:
    // Command 32878 "Log File": shows the window restored while the network
    // logs; otherwise tells the operator that the log is off.
    void showLog();

private:
    void followLog();
    void rebuildList();

    core::network::NetworkLog& m_log;
    QListWidget* m_list = nullptr;
    QAction* m_clear = nullptr;
    QAction* m_logCommErrors = nullptr;
};

} // namespace gui::network
