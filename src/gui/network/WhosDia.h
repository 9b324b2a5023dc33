#pragma once
// Find Connected Scanners: asks every address of the line for its status
// through the application's message and lists what answers, with the serial
// number, model and name of each scanner found. The scan itself is
// core::network::ScanSession; this window shows it and carries out its
// exchanges from its timers, so the window stays responsive throughout.
#include "core/link/Exchange.h"
#include "core/network/NetworkRecord.h"
#include "core/network/ScanKnownNames.h"
#include "core/network/ScanSession.h"

#include <QDialog>
#include <QTimer>

#include <optional>
#include <span>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace core::link {
class CommPort;
}

namespace core::network {
struct ScanResults;
}

namespace gui::network {

class AppMessageSession;

class WhosDia : public QDialog {
    Q_OBJECT
public:
    // `session` holds the application's message, registered; `knownNames`
    // the names the open networks give to addresses. unattended: a Quick Scan
    // starts when the window opens and the window closes by itself once a
    // scanner is found or address 4 is passed; shortMode: it closes by itself
    // once address 9 is passed.
    WhosDia(AppMessageSession& session, core::network::ScanNames knownNames, bool unattended, bool shortMode,
            QWidget* parent = nullptr);

    const core::network::ScanSession& scan() const { return m_scan; }
    int foundCount() const { return m_scan.foundCount(); }
    // Every address's serial number and found name, into the application's
    // table.
    void copyResults(core::network::ScanResults& results) const;

    // Closing waits for the end of a found scanner's step in progress.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startScan(core::network::ScanMode mode);
    void stopScan();
    void step();
    void pollReply();
    void carryOut(core::network::ScanSend next);
    void sendWanted();
    void afterEvent();
    void refresh();

    AppMessageSession& m_session;
    core::network::ScanSession m_scan;
    core::link::Exchange m_exchange;
    // What the exchange in hand was sent for; None once it has been given up.
    core::network::ScanRequest m_inHand = core::network::ScanRequest::None;
    // The request to send once the message is free.
    std::optional<core::network::ScanSend> m_wanted;
    bool m_unattended;
    bool m_started = false;
    std::optional<int> m_closeAfterStep;
    std::size_t m_linesShown = 0;

    QTimer m_scanStepTimer;
    QTimer m_replyPoll;
    QLineEdit* m_testingAddress;
    QLineEdit* m_foundCount;
    QListWidget* m_list;
    QProgressBar* m_progress;
    QPushButton* m_thorough;
    QPushButton* m_quick;
    QPushButton* m_stop;
    QPushButton* m_close;
};

// Find Connected Scanners with the application's own message on `port`: sets
// the message up (ReadStatus, priority), runs the window modally through
// Prompts with the names of `networks` (the open network documents; only the
// first ten are read), tears the message down, and fills `results` with what
// the window found at each address. Returns the number of scanners found.
// When the message cannot be queued the window does not open, `results` is
// emptied and 0 is returned.
int runFindConnectedScanners(core::link::CommPort& port,
                             std::span<const core::network::NetworkRecord* const> networks, bool unattended,
                             bool shortMode, core::network::ScanResults& results, QWidget* parent = nullptr);

} // namespace gui::network
