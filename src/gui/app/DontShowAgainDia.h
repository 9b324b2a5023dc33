#pragma once
// A notice the operator may switch off: a text, a "Don't show this message
// again" check box whose state the caller stores, and OK. The getting-started
// dialog and the new-file notice are two of them.
#include <QDialog>

class QCheckBox;

namespace gui::app {

class DontShowAgainDia : public QDialog {
    Q_OBJECT
public:
    DontShowAgainDia(const QString& objectName, const QString& caption, const QString& text,
                     QWidget* parent = nullptr);
    bool dontShowAgain() const;

    // Dialog 250, shown at start.
    static DontShowAgainDia* gettingStarted(QWidget* parent);
    // Dialog 247, shown after File > New.
    static DontShowAgainDia* newFileNotice(QWidget* parent);

private:
    QCheckBox* m_dontShow;
};

} // namespace gui::app
