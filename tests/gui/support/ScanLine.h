#pragma once
// The scanner search and address tests' line: the simulator's bus served on a
// real pseudo-terminal in a temporary folder, tracing every frame it receives,
// and the program's own port on it. No scanners to begin with.
#include "core/link/CommPort.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "support/GuiTestEnvironment.h"
#include "support/ScriptedNotices.h"
#include "support/ScriptedPrompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string_view>

class QWidget;

namespace guitest {

class ScanLine {
public:
    ScanLine();
    ~ScanLine();
    ScanLine(const ScanLine&) = delete;
    ScanLine& operator=(const ScanLine&) = delete;

    // The server runs, traces, and the port has its worker.
    bool ready() const;
    core::link::CommPort& port() { return *m_port; }
    QString folder() const { return m_folder.path(); }

    // How many frames the simulator received that begin with `bytes`, written
    // as the trace writes them ("02 41 00 00").
    int framesReceived(const QString& bytes) const;

    sim::Bus bus;
    sim::PtyServer server{bus};

private:
    QString tracePath() const;

    QTemporaryDir m_folder;
    bool m_tracing = false;
    std::unique_ptr<core::link::CommPort> m_port;
};

// What each scanner search or address test starts from: settings of its own,
// scripted notices and prompts, the shipped intervals, and an empty line. Kept
// as pointers so that a test's cleanup tears them down in the right order.
struct ScanFixture {
    void startScanFixture();
    void stopScanFixture();

    std::unique_ptr<TemporarySettings> settings;
    std::unique_ptr<ScriptedNotices> notices;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<ScanLine> line;
};

// A scanner name as the simulator keeps it: the text, zero-padded.
sim::DeviceName deviceName(std::string_view text);

// Saves a picture of `widget` in the temporary folder, to look at.
void savePicture(QWidget& widget, const QString& fileName);

// A window's controls by object name, as the operator sees and uses them.
QStringList listLines(const QWidget& window, const char* list);
QString fieldText(const QWidget& window, const char* field);
void clickButton(const QWidget& window, const char* button);
bool buttonEnabled(const QWidget& window, const char* button);

} // namespace guitest
