/*
 * Drives a File Editor dialog on one simulated scanner. startEditorFixture adds the scanner to the
 * bus of the line that startScanFixture opens, fills the editor's context with callbacks into the
 * fixture's own fields, and waits for the first settings read. stopEditorFixture destroys the
 * editor before the line stops. runCommand and settled wait on the editor's busy flags, and
 * runCommand also waits until prompts->dialogs is empty.
 */
#include "support/EditorLine.h"

#include "gui/settings/FileEditContext.h"
#include "support/AppTestSupport.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace guitest {

bool EditorFixture::startEditorFixture(const sim::ScannerSetup& setup) {
    if (!startScanFixture() || !line->bus.add(setup)) {
        return false;
    }
    address = setup.address;
    network = core::network::NetworkRecord::createNew();
    learningChanges = 0;
    // The intervals are process-wide, so they are set before the editor is made.
    if (intervals) {
        gui::services::intervals() = *intervals;
    }
    gui::settings::FileEditContext context;
    context.address = setup.address;
    context.name = "Burner 1";
    // When the bus gives no status for the address, the context keeps its default status.
    if (const auto status = line->bus.statusRecord(setup.address)) {
        context.status = *core::protocol::StatusRecord::fromBytes(*status);
    }
    context.programmingEnabled = true;
    context.startupComplete = [] { return true; };
    // These lambdas capture this, so the fixture must outlive the editor; stopEditorFixture resets
    // the editor first.
    context.scannerLog = [this] { return scannerLog; };
    context.learn = network.learn(setup.address);
    context.learningChanged = [this] { ++learningChanges; };
    core::link::CommPort* port = &line->port();
    context.port = port;
    context.registerMessage = [port](core::link::CommMessage& message, bool priority) {
        port->Register(message, priority);
    };
    m_editor = std::make_unique<gui::settings::FileEditDia>(context);
    m_editor->show();
    // Parented to the editor, so the timer is destroyed when the editor is reset.
    m_tick = new QTimer(m_editor.get());
    QObject::connect(m_tick, &QTimer::timeout, m_editor.get(), &gui::settings::FileEditDia::refreshStatus);
    m_tick->start(20);
    // The editor is ready once it holds a settings image and its file number is no higher than 3.
    return waitFor([this] { return m_editor->settingsImage().has_value() && m_editor->fileNumber() <= 3; });
}

void EditorFixture::stopEditorFixture() {
    m_editor.reset();
    if (line) {
        // Checked after the editor is gone and before the line stops.
        QVERIFY(line->keepsNothingRetired());
    }
    stopScanFixture();
}

core::settings::SettingsImage EditorFixture::scannerSettings() const {
    return *line->bus.settings(address);
}

core::settings::FileRecord EditorFixture::activeRecord() const {
    const core::settings::SettingsImage image = scannerSettings();
    // Masks to the low two bits, so the index is 0 to 3; an active file of 6, for example, selects
    // record 2.
    return image.fileRecord(image.activeFile() & 0x03);
}

bool EditorFixture::setFlame(bool on) {
    const QString shown = on ? "Flame On" : "Flame Off";
    return line->bus.setFlame(address, on) && waitFor([this, shown] {
               return m_editor->findChild<QGroupBox*>("flameGroup")->title().startsWith(shown);
           });
}

bool EditorFixture::writeScanner(core::settings::SettingsImage image) {
    return line->writeSettings(address, image);
}

bool EditorFixture::settled() {
    const auto idle = [this] { return !m_editor->editBusy() && !m_editor->commandBusy(); };
    // A command may queue its edit for a moment after its last request.
    if (!waitFor(idle, 15000)) {
        return false;
    }
    // The pause gives a queued edit time to start, so the second wait covers it as well.
    QTest::qWait(150);
    return waitFor(idle, 15000);
}

bool EditorFixture::runCommand(gui::settings::ConfigCommand command) {
    QAction* action = m_editor->menus().command(command);
    // A disabled command counts as failure and is not triggered.
    if (!action->isEnabled()) {
        return false;
    }
    action->trigger();
    // A dialog may come after the command's first requests.
    return waitFor([this] { return prompts->dialogs.empty(); }, 15000) && settled();
}

int pressOk(QDialog& dialog) {
    if (auto* ok = dialog.findChild<QPushButton*>("okButton")) {
        ok->click();
    }
    // Without an okButton the dialog is left as it is, and its current result is returned.
    return dialog.result();
}

void EditorFixture::fill(const QWidget& dialog, const char* name, const QString& text) {
    dialog.findChild<QLineEdit*>(name)->setText(text);
}

} // namespace guitest
