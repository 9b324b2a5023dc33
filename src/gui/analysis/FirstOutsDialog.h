#pragma once
// The first-out report's dialog (`FirstOutsDialog`, "First Out Messages") for
// firmware 5.7 and later: the scanner's reasons for its previous flame-outs,
// newest first. "Clear First Out Messages" is carried out by the File Editor,
// which talks to the scanner; the dialog only asks for it and shows the end.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace gui::analysis {

class FirstOutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstOutsDialog(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    // The clearing has ended, whatever its outcome: the box is emptied.
    void clearingEnded();

signals:
    void clearRequested();

private:
    QPlainTextEdit* m_text;
    QPushButton* m_clear;
};

} // namespace gui::analysis
