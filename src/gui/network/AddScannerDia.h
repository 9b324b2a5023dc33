#pragma once
// Add Scanner Icon (`AddScanner`, dialog 152): the address, serial number,
// name and group of a scanner to add, whether to arrange the icons afterwards,
// and "Find Available Scanner", which proposes a scanner the last search found
// that the network does not show yet, with a free address. OK checks the
// fields as the program always has: a negative address is a reserved one and
// needs the factory configuration password; the serial number needs all six
// digits.
//
// Controls: "addressEdit", "serialEdit", "nameEdit", "groupCombo",
// "autoArrangeCheck", "findAvailableButton", "okButton", "cancelButton".
#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace core::network {
struct ScanResults;
}

namespace gui::network {

class AddScannerDia : public QDialog {
    Q_OBJECT
public:
    // `networkSerials`: the serial numbers of the window's icons; `groups`: the
    // network's groups; `findScanners` runs the unattended short search and
    // `scanResults` gives what it found (either may be empty: nothing found).
    AddScannerDia(QStringList networkSerials, const QStringList& groups, std::function<int()> findScanners,
                  std::function<core::network::ScanResults&()> scanResults, QWidget* parent = nullptr);

    // The fields as OK took them.
    int address() const { return m_address; }
    QString serialText() const;
    std::array<uint8_t, 3> serialBytes() const { return m_serialBytes; }
    QString name() const;
    QString group() const;
    bool autoArrange() const;
    // The factory configuration password opened a reserved address.
    bool factory() const { return m_factory; }

    // OK: checks the fields; the dialog stays open while one is wrong.
    void accept() override;

public slots:
    // Button 3, "Find Available Scanner".
    void findAvailableScanner();

private:
    bool takeAddress();

    QStringList m_networkSerials;
    std::function<int()> m_findScanners;
    std::function<core::network::ScanResults&()> m_scanResults;
    bool m_searched = false;

    QLineEdit* m_addressEdit;
    QLineEdit* m_serialEdit;
    QLineEdit* m_nameEdit;
    QComboBox* m_groupCombo;
    QCheckBox* m_autoArrange;

    int m_address = 0;
    bool m_factory = false;
    std::array<uint8_t, 3> m_serialBytes{};
};

} // namespace gui::network
