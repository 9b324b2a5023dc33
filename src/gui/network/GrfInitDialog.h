#pragma once
// "Initializing": the small modeless window the network window shows while
// its icons make their first poll cycle, with the wait cursor over it.
#include <QDialog>

namespace gui::network {

class GrfInitDialog : public QDialog {
    Q_OBJECT
public:
    explicit GrfInitDialog(QWidget* parent = nullptr);

    // Shows it centred over `over`.
    void showCentredOn(const QWidget& over);
};

} // namespace gui::network
