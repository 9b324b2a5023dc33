/*
 * Add Scanner Icon dialog. The constructor builds the fields and sorts the group list. "Find
 * Available Scanner" runs the injected search once and then fills address, serial and name from
 * the injected results. OK runs accept(), which checks the address through takeAddress() and then
 * the serial digits. The dialog closes only when both pass, so address(), serialBytes() and
 * factory() hold checked values only after an accepted exec().
 */
#include "gui/network/AddScannerDia.h"

#include "core/network/AddScannerFields.h"
#include "core/network/ScanAddressAssignment.h"
#include "core/network/ScanResults.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace gui::network {

namespace {

// Names and groups fill 16-byte fields of the network record.
constexpr int FIELD_TEXT_LIMIT = static_cast<int>(core::network::MAX_TEXT_LENGTH);

// The framework's own complaint about a field.
void complain(const std::string& text) {
    // Every field complaint is shown as a warning under the program title.
    services::tell(services::PROGRAM_TITLE, QString::fromStdString(text), core::NoticeIcon::Warning);
}

} // namespace

AddScannerDia::AddScannerDia(QStringList networkSerials, const QStringList& groups,
                             std::function<int()> findScanners,
                             std::function<core::network::ScanResults&()> scanResults, QWidget* parent)
    : QDialog(parent), m_networkSerials(std::move(networkSerials)), m_findScanners(std::move(findScanners)),
      m_scanResults(std::move(scanResults)) {
    setObjectName("AddScanner");
    setWindowTitle("Add Scanner Icon");

    m_addressEdit = new QLineEdit;
    m_addressEdit->setObjectName("addressEdit");
    m_serialEdit = new QLineEdit;
    m_serialEdit->setObjectName("serialEdit");
    m_serialEdit->setMaxLength(static_cast<int>(core::network::SERIAL_DIGITS));
    // The validator lets through up to six digits, including fewer; accept() rejects a serial
    // number that is not complete.
    m_serialEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), m_serialEdit));
    m_nameEdit = new QLineEdit;
    m_nameEdit->setObjectName("nameEdit");
    m_nameEdit->setMaxLength(FIELD_TEXT_LIMIT);
    m_groupCombo = new QComboBox;
    m_groupCombo->setObjectName("groupCombo");
    m_groupCombo->setEditable(true);
    m_groupCombo->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_groupCombo->lineEdit()->setMaxLength(FIELD_TEXT_LIMIT);
    QStringList sorted = groups;
    sorted.sort(Qt::CaseInsensitive);
    m_groupCombo->addItems(sorted);
    // The combo starts empty so that no group is preselected. A typed new group is inserted in
    // alphabetical order.
    m_groupCombo->setCurrentText(QString());
    m_autoArrange = new QCheckBox("Auto Arrange Icons In Window");
    m_autoArrange->setObjectName("autoArrangeCheck");
    m_autoArrange->setChecked(true);

    auto* box = new QGroupBox("Scanner");
    auto* form = new QFormLayout(box);
    form->addRow("Scanner Address", m_addressEdit);
    form->addRow("Scanner Serial Number", m_serialEdit);
    form->addRow("Scanner Name", m_nameEdit);
    form->addRow("Group", m_groupCombo);
    form->addRow(m_autoArrange);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    auto* find = new QPushButton("Find Available Scanner");
    find->setObjectName("findAvailableButton");
    // Without this, Enter in a field could press "Find" instead of OK, the default button.
    find->setAutoDefault(false);
    buttons->addButton(find, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddScannerDia::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddScannerDia::reject);
    connect(find, &QPushButton::clicked, this, &AddScannerDia::findAvailableScanner);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

QString AddScannerDia::serialText() const {
    return m_serialEdit->text();
}

QString AddScannerDia::name() const {
    return m_nameEdit->text();
}

QString AddScannerDia::group() const {
    return m_groupCombo->currentText();
}

bool AddScannerDia::autoArrange() const {
    return m_autoArrange->isChecked();
}

// Fails when the text is not a whole number or lies outside the scanner range. m_factory is
// cleared first and set only when a negative address is opened by the password. For example, -5
// with the right password becomes 5 with factory true. -5 with the password refused stays -5,
// fails the range check, and leaves factory false.
bool AddScannerDia::takeAddress() {
    m_factory = false;
    const std::optional<int> typed = core::network::parseWholeNumber(m_addressEdit->text().toStdString());
    if (!typed) {
        complain(std::string(core::network::ENTER_AN_INTEGER));
        return false;
    }
    // Wide enough that the magnitude of any typed number fits.
    long long address = *typed;
    if (address < 0) {
        services::Notices::current().show(core::network::reservedAddressNotice());
        services::PasswordDia password(
            services::PasswordDia::builtInCode(services::setting::RESERVED_ADDRESS_CODE));
        if (password.exec() == services::PasswordDia::Ok) {
            address = -address;
            m_factory = true;
        }
    }
    if (address < core::network::FIRST_SCANNER_ADDRESS || address > core::network::LAST_SCANNER_ADDRESS) {
        complain(core::network::enterIntegerBetween(core::network::FIRST_SCANNER_ADDRESS,
                                                    core::network::LAST_SCANNER_ADDRESS));
        // A reserved address opened by the password but outside the range must not leave the
        // factory flag raised.
        m_factory = false;
        return false;
    }
    m_address = static_cast<int>(address);
    return true;
}

// The address is checked before the serial number. On either failure the dialog stays open with
// focus on the wrong field, and m_serialBytes is written only once both pass.
void AddScannerDia::accept() {
    if (!takeAddress()) {
        m_addressEdit->setFocus();
        m_addressEdit->selectAll();
        return;
    }
    const std::optional<std::array<uint8_t, 3>> packed =
        core::network::packSerialDigits(m_serialEdit->text().toStdString());
    if (!packed) {
        services::Notices::current().show(core::network::serialDigitsNotice());
        m_serialEdit->setFocus();
        return;
    }
    m_serialBytes = *packed;
    QDialog::accept();
}

// The search runs only on the first click, or on the first click after a click that found nothing.
// Later clicks reuse the last results, so repeated proposals come from one search. Empty callbacks
// mean no search and empty results.
void AddScannerDia::findAvailableScanner() {
    if (!m_searched) {
        if (m_findScanners) {
            m_findScanners();
        }
        m_searched = true;
    }
    core::network::ScanResults nothingFound;
    const core::network::ScanResults& results = m_scanResults ? m_scanResults() : nothingFound;
    std::vector<std::string> shown;
    for (const QString& serial : m_networkSerials) {
        shown.push_back(serial.toStdString());
    }
    const core::network::AvailableScanner found = core::network::findAvailableScanner(results.serial, shown);
    switch (found.outcome) {
    case core::network::AvailableOutcome::NoScanners:
        // Clearing the flag lets the next click search again.
        m_searched = false;
        services::Notices::current().show(core::network::noScannersNotice());
        return;
    case core::network::AvailableOutcome::NoMoreScanners:
        m_searched = false;
        services::Notices::current().show(core::network::noMoreScannersNotice());
        return;
    case core::network::AvailableOutcome::Found:
        break;
    }
    m_addressEdit->setText(QString::number(found.freeAddress));
    m_serialEdit->setText(QString::number(found.serial));
    // `foundAt` indexes the results' name list. The name is read as Latin-1 and combined with the
    // free address into the proposed name.
    const QString foundName = QString::fromLatin1(results.name[static_cast<std::size_t>(found.foundAt)]);
    m_nameEdit->setText(QString::fromStdString(
        core::network::availableScannerName(foundName.toStdString(), found.freeAddress)));
}

} // namespace gui::network
