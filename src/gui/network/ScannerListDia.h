#pragma once
// The network window's list dialogs: Delete Scanner Icon (`AddDelete`,
// dialog 140), Enable/Disable Scanner Icons (`SelectScanners`, dialog 248)
// and Enable/Disable Scanner Groups (`SelectScannerGroups`, dialog 249). Each
// lists lines with several to select; each line carries a value (an address or
// a group name).
//
// Controls: "scannerList"; for deleting "deleteButton" and "cancelButton"; for
// enabling "selectAllButton", "deselectAllButton", "enableButton",
// "disableButton" and "cancelButton".
#include <QDialog>
#include <QList>
#include <QVariant>

#include <utility>

class QListWidget;

namespace gui::network {

class ScannerListDia : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Delete, Icons, Groups };
    // What closed the dialog.
    enum class Choice { Cancel, Delete, Enable, Disable };

    // Lines as shown, each with its value.
    ScannerListDia(Kind kind, const QList<std::pair<QString, QVariant>>& lines, QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    // The values of the selected lines, in list order.
    QList<QVariant> selectedValues() const;

private:
    void closeWith(Choice choice);

    QListWidget* m_list;
    Choice m_choice = Choice::Cancel;
};

} // namespace gui::network
