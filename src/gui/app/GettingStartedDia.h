#pragma once
// The getting-started dialog shown at start: how to begin with a graphics
// file, and a check box to stop showing it.
#include <QDialog>

class QCheckBox;

namespace gui::app {

class GettingStartedDia : public QDialog {
    Q_OBJECT
public:
    explicit GettingStartedDia(QWidget* parent = nullptr);
    bool dontShowAgain() const;

private:
    QCheckBox* m_dontShow;
};

} // namespace gui::app
