/*
 * Lets the operator pick or type a serial device path in an editable list, with OK enabled only
 * for a non-blank entry. run wraps the dialog in the whole command: it closes the link, asks,
 * saves the port with the fixed line speed and restarts the link.
 */
#include "gui/app/ManualPortDia.h"

#include "gui/services/AppSettings.h"
#include "gui/services/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::app {

namespace {

// Builds the tooltip text: the non-empty manufacturer, product and serial, then the device, joined
// by spaces. When none of the first three is known, it is the device alone.
QString describe(const core::link::SerialPortInfo& port) {
    QStringList parts;
    for (const std::string& part : {port.manufacturer, port.product, port.serial}) {
        if (!part.empty()) {
            parts << QString::fromStdString(part);
        }
    }
    parts << QString::fromStdString(port.device);
    return parts.join(' ');
}

} // namespace

ManualPortDia::ManualPortDia(const QString& currentPath, const std::vector<core::link::SerialPortInfo>& ports,
                             QWidget* parent)
    : QDialog(parent), m_port(new QComboBox) {
    setObjectName("ManualPortDia");
    setWindowTitle("Manually Set USB Adapter COM Port");

    m_port->setObjectName("portCombo");
    m_port->setEditable(true);
    // Typed paths are not added to the list; they are read back through chosenPort.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->setMinimumContentsLength(40);
    for (const core::link::SerialPortInfo& port : ports) {
        m_port->addItem(QString::fromStdString(port.path));
        m_port->setItemData(m_port->count() - 1, describe(port), Qt::ToolTipRole);
    }
    // This is set after the items, so the box shows the current path even when it is not among the
    // devices found.
    m_port->setEditText(currentPath);

    auto* group = new QGroupBox("PC Serial Port");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_port);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A blank path would leave the program without a port and send the next
    // start into the first-run setup.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    const auto updateOk = [this, ok] { ok->setEnabled(!chosenPort().isEmpty()); };
    connect(m_port, &QComboBox::editTextChanged, this, updateOk);
    // Run once so that OK starts disabled when the current path is blank.
    updateOk();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    m_port->setFocus();
}

QString ManualPortDia::chosenPort() const {
    return m_port->currentText().trimmed();
}

QString ManualPortDia::run(const QString& currentPath, const std::function<void()>& closePort,
                           const std::function<void(const QString& devicePath)>& startLink) {
    closePort();
    QString port = currentPath;
    {
        // The block ends the dialog's life before the settings are written and the link is
        // restarted.
        ManualPortDia dialog(port, core::link::listSerialPorts(), QApplication::activeWindow());
        if (services::Prompts::current().exec(dialog) == QDialog::Accepted &&
            !dialog.chosenPort().isEmpty()) {
            port = dialog.chosenPort();
        }
    }
    services::AppSettings::setText(services::setting::PORT, port);
    services::AppSettings::setText(services::setting::BAUD, services::BAUD_19200);
    startLink(port);
    return port;
}

} // namespace gui::app
