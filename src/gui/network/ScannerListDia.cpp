/*
 * Builds one of three multi-select list dialogs from its kind. textOf picks the object name,
 * caption and heading. The constructor fills the list, keeping each line's value beside its text,
 * and adds the kind's buttons. Every accepting button goes through closeWith, so choice() tells
 * which one closed the dialog. After exec, selectedValues reads back the values of the selected
 * rows. Cancel rejects and leaves the choice at Cancel.
 */
#include "gui/network/ScannerListDia.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::network {

namespace {

// Shared by the Delete and Icons kinds; the Groups kind has its own one-column heading.
constexpr const char* SCANNER_HEADING = "   Scanner Name              Scanner Address";

struct KindText {
    const char* objectName;
    const char* caption;
    const char* heading;
};

KindText textOf(ScannerListDia::Kind kind) {
    switch (kind) {
    case ScannerListDia::Kind::Delete:
        return {"AddDelete", "Delete Scanner Icon", SCANNER_HEADING};
    case ScannerListDia::Kind::Icons:
        return {"SelectScanners", "Enable/Disable Scanner Icons", SCANNER_HEADING};
    case ScannerListDia::Kind::Groups:
        // Groups leaves the switch for the return below, which also serves any value outside the
        // enum.
        break;
    }
    return {"SelectScannerGroups", "Enable/Disable Scanner Groups", "Scanner Group"};
}

QPushButton* button(QDialogButtonBox& box, const QString& text, const char* objectName,
                    QDialogButtonBox::ButtonRole role) {
    auto* made = new QPushButton(text);
    made->setObjectName(objectName);
    // With auto-default off, a button does not become the default by taking focus; only Delete is
    // made default explicitly.
    made->setAutoDefault(false);
    box.addButton(made, role);
    return made;
}

} // namespace

ScannerListDia::ScannerListDia(Kind kind, const QList<std::pair<QString, QVariant>>& lines, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget) {
    const KindText text = textOf(kind);
    setObjectName(text.objectName);
    setWindowTitle(text.caption);

    auto* heading = new QLabel(text.heading);
    heading->setObjectName("headingLabel");
    m_list->setObjectName("scannerList");
    // MultiSelection lets each click toggle one row without modifier keys.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const auto& [line, value] : lines) {
        auto* item = new QListWidgetItem(line, m_list);
        // The value rides under Qt::UserRole and is what selectedValues returns, not the shown
        // text.
        item->setData(Qt::UserRole, value);
    }

    auto* buttons = new QDialogButtonBox;
    if (kind == Kind::Delete) {
        QPushButton* remove = button(*buttons, "Delete", "deleteButton", QDialogButtonBox::AcceptRole);
        remove->setDefault(true);
        connect(remove, &QPushButton::clicked, this, [this] { closeWith(Choice::Delete); });
    } else {
        // Select All and Deselect All act on the list only and keep the dialog open.
        connect(button(*buttons, "Select All", "selectAllButton", QDialogButtonBox::ActionRole),
                &QPushButton::clicked, m_list, &QListWidget::selectAll);
        connect(button(*buttons, "Deselect All", "deselectAllButton", QDialogButtonBox::ActionRole),
                &QPushButton::clicked, m_list, &QListWidget::clearSelection);
        connect(button(*buttons, "Enable Selected", "enableButton", QDialogButtonBox::AcceptRole),
                &QPushButton::clicked, this, [this] { closeWith(Choice::Enable); });
        connect(button(*buttons, "Disable Selected", "disableButton", QDialogButtonBox::AcceptRole),
                &QPushButton::clicked, this, [this] { closeWith(Choice::Disable); });
    }
    // Cancel rejects without closeWith, so choice() stays Cancel.
    connect(button(*buttons, "Cancel", "cancelButton", QDialogButtonBox::RejectRole), &QPushButton::clicked,
            this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(520, 360);
}

// The choice is stored before accept() ends exec, so it is already set when the caller reads it.
void ScannerListDia::closeWith(Choice choice) {
    m_choice = choice;
    accept();
}

// Walks the rows in order rather than in selection order; with nothing selected the result is
// empty.
QList<QVariant> ScannerListDia::selectedValues() const {
    QList<QVariant> values;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected()) {
            values << m_list->item(row)->data(Qt::UserRole);
        }
    }
    return values;
}

} // namespace gui::network
