#pragma once
// The scanner search and address tests' line: the simulator's bus served on a
// real pseudo-terminal in a temporary folder, tracing every frame it receives,
// and the program's own port on it. No scanners to begin with. Also what those
// tests start from and how they use the Find Connected Scanners and Set Scanner
// Address windows.
#include "core/link/CommPort.h"
#include "core/settings/SettingsImage.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "support/GuiTestEnvironment.h"
#include "support/ScriptedNotices.h"
#include "support/ScriptedPrompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string_view>

class QLineEdit;
class QWidget;

namespace gui::network {
class SetCommAddress;
class WhosDia;
} // namespace gui::network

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
    // When those frames (all frames, for empty bytes) were received, in
    // microseconds of the steady clock, in order.
    QList<qint64> frameTimes(const QString& bytes = {}) const;

    // Waits until every message handed to the port to free is freed, the
    // worker having let go of it. False if that did not come.
    [[nodiscard]] bool keepsNothingRetired();

    // Puts `image` into the scanner at `address` with a configuration write
    // of the test's own, as another program on the line would.
    [[nodiscard]] bool writeSettings(uint8_t address, const core::settings::SettingsImage& image);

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
    // False when the line is not ready.
    [[nodiscard]] bool startScanFixture();
    void stopScanFixture();

    std::unique_ptr<TemporarySettings> settings;
    std::unique_ptr<ScriptedNotices> notices;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<ScanLine> line;
};

// The Find Connected Scanners tests' start: a ready line, and a scan step of
// `scanStep` milliseconds so that a test's scans take seconds, not minutes.
struct SearchFixture : ScanFixture {
    void startSearchFixture(int scanStep);

    // Queues the window for the next search: shown, handed to `operate`, then
    // closed with its Close button.
    void operateSearchWindow(std::function<void(gui::network::WhosDia&)> operate);

    // The result list, line by line.
    static QStringList lines(const gui::network::WhosDia& dialog);
    // Both scans may start, Stop may not, and the wait cursor is gone.
    static bool readyToScan(const gui::network::WhosDia& dialog);
};

// The Set Scanner Address tests' start: a ready line with scanners at address
// 1 (serial number 123456, firmware 5.7) and 4 (712345, 6.0).
struct AddressFixture : ScanFixture {
    static inline const QString CAPTION = "Address Notice";
    static inline const QString CONFIRM =
        "Do you want to set the address of the scanner serial number you selected?";

    void startAddressFixture();

    // Opens the window through the application's set-up, lets `operate` use
    // it until it closes, and keeps the assigned flag. The window must be the
    // only dialog, the application's message must be released afterwards (and
    // freed once the worker has let go of it) and every notice answered as the
    // test planned.
    void runAddressWindow(const std::function<void(gui::network::SetCommAddress&)>& operate);

    static QLineEdit& serialField(gui::network::SetCommAddress& dialog);
    static void typeSerial(gui::network::SetCommAddress& dialog, const QString& digits);
    static void waitForReport(const gui::network::SetCommAddress& dialog);
    // A report of the assignment: the window's caption, `text`, `icon`, and
    // only an OK button.
    static void checkNotice(const core::Notice& notice, const QString& text,
                            core::NoticeIcon icon = core::NoticeIcon::None);

    bool assigned = false;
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
