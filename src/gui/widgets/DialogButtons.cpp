/*
 * Adds OK and Cancel to a button box owned by the dialog and wires them to accept and reject; the
 * caller still has to place the box in a layout.
 */
#include "gui/widgets/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace gui::widgets {

QDialogButtonBox* okCancelButtons(QDialog& dialog, const QString& okText) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("okButton");
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    // An empty okText keeps the platform's own OK label.
    if (!okText.isEmpty()) {
        ok->setText(okText);
    }
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace gui::widgets
