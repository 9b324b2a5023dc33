#pragma once
// The notice after File > New that tells how scanners get into a new network,
// with a check box to stop showing it.
#include <QDialog>

class QCheckBox;

namespace gui::app {

class NewFileNoticeDia : public QDialog {
    Q_OBJECT
public:
    explicit NewFileNoticeDia(QWidget* parent = nullptr);
    bool dontShowAgain() const;

private:
    QCheckBox* m_dontShow;
};

} // namespace gui::app
