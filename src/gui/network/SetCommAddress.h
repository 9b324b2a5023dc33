#pragma once
// Set Scanner Address: gives the scanner that carries a serial number an
// address, by a broadcast assignment through the application's message. Any
// number of assignments per opening; each is reported once its outcome is in.
#include "core/link/Exchange.h"

#include <QDialog>
#include <QTimer>

#include <optional>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace core::link {
class CommPort;
}

namespace gui::network {

class AppMessageSession;

class SetCommAddress : public QDialog {
    Q_OBJECT
public:
    explicit SetCommAddress(AppMessageSession& session, QWidget* parent = nullptr);

    // True after an assignment the scanner confirmed; a later attempt clears
    // it again.
    bool assigned() const { return m_assigned; }
    // True from "Set Address" until the report.
    bool sending() const { return m_exchange.busy(); }

    // Closing waits for the report of an assignment on its way.
    void done(int result) override;

private:
    void addressMoved(int address);
    void setAddress();
    void confirmAndClose();
    void lookAtOutcome();
    void report(int32_t status);
    void refresh();

    AppMessageSession& m_session;
    core::link::Exchange m_exchange;
    bool m_assigned = false;
    std::optional<int> m_closeAfterReport;
    // The assignment on its way: what the report names.
    QString m_sentSerial;
    int m_sentAddress = 0;

    QTimer m_addressReportTimer;
    QTimer m_outcomePoll;
    QSpinBox* m_address;
    QLineEdit* m_serial;
    QPushButton* m_set;
    QPushButton* m_ok;
};

// Set Scanner Address with the application's own message on `port`: sets the
// message up (AssignAddress, priority), runs the window modally through
// Prompts and tears the message down. Returns the window's assigned flag;
// false without opening it when the message cannot be queued.
bool runSetScannerAddress(core::link::CommPort& port, QWidget* parent = nullptr);

} // namespace gui::network
