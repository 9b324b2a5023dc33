#pragma once
// The progress window of Replace Scanner (dialog 255): modeless and a window
// of its own, so that it stays live while the main window is disabled.
//
// Controls: "replaceStatus", the status line.
#include <QDialog>

class QLabel;

namespace gui::network {

class ReplaceScannerDialog : public QDialog {
    Q_OBJECT
public:
    ReplaceScannerDialog();

    QString status() const;
    void setStatus(const QString& status);

protected:
    // The procedure ends it; the operator cancels through its questions.
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_status;
};

} // namespace gui::network
