#pragma once
// Asks for the bottom of a dB scale, -42 to -72 dB in steps of 6; the network
// window uses it for a scanner icon's signal bar. Cancel keeps the value the
// dialog was opened with.
#include <QDialog>

namespace gui::analysis {

class LowerAxisDia : public QDialog {
    Q_OBJECT
public:
    explicit LowerAxisDia(int value, QWidget* parent = nullptr);

    // The value chosen after OK, the opening value after Cancel.
    int value() const { return m_value; }

    void reject() override;

private:
    const int m_opening;
    int m_value;
};

} // namespace gui::analysis
