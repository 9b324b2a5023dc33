#pragma once
// The about box: the program's name and version, what it does, how to reach
// technical support, and a link to the support web page. Following the link
// is left to whoever shows the box (supportLinkActivated).
#include <QDialog>

namespace gui::widgets {

class AboutDia : public QDialog {
    Q_OBJECT
public:
    explicit AboutDia(const QString& supportAddress, QWidget* parent = nullptr);

signals:
    void supportLinkActivated();
};

} // namespace gui::widgets
