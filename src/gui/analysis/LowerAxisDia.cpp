/*
 * Offers six fixed lower-axis levels as exclusive radio buttons and keeps the clicked one in
 * m_value. OK accepts with that value, while Cancel or closing the window restores the value the
 * dialog opened with.
 */
#include "gui/analysis/LowerAxisDia.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui::analysis {

namespace {
constexpr int LOWER_AXIS_VALUES[] = {-42, -48, -54, -60, -66, -72};
}

LowerAxisDia::LowerAxisDia(int value, QWidget* parent) : QDialog(parent), m_opening(value), m_value(value) {
    setObjectName("LowerAxisDia");
    setWindowTitle("Lower Axis Value");
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QButtonGroup(this);
    for (int choice : LOWER_AXIS_VALUES) {
        auto* button = new QRadioButton(QString("%1 dB").arg(choice));
        // "lowerAxis42" for -42 dB
        button->setObjectName(QString("lowerAxis%1").arg(-choice));
        // A value that is not in the list leaves every button unchecked, and m_value keeps that
        // value until a button is clicked.
        button->setChecked(choice == value);
        choices->addButton(button);
        connect(button, &QRadioButton::clicked, this, [this, choice] { m_value = choice; });
        layout->addWidget(button);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void LowerAxisDia::reject() {
    // Restores the value before the base reject, so after a cancel m_value is the opening value
    // whatever was clicked.
    m_value = m_opening;
    QDialog::reject();
}

} // namespace gui::analysis
