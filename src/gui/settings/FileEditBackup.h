#pragma once
// The File Editor's Backup menu and its print command: a scanner's settings
// saved to a settings file and restored from one, with every question and
// notice of the window. The requests go through the editor's command message with
// the engine's exchange procedure, polled from a timer: the window and every
// other one stay live meanwhile.
#include "core/Notice.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/SettingsImage.h"
#include "gui/settings/CommandExchange.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace gui::settings {

class FileEditBackup : public QObject {
    Q_OBJECT
public:
    struct Context {
        QWidget* window = nullptr;
        core::protocol::ExchangeProcedure* procedure = nullptr;
        uint8_t address = 0;
        // The editor's permission check; it tells the operator why not.
        std::function<bool()> permitted;
        // The scanner's serial number ("%06X"), the proposed file name; empty
        // while not known.
        std::function<QString()> serialText;
        // The port and the scanner, as the change record names them.
        std::function<core::audit::WriteReport()> describeWrites;
    };

    explicit FileEditBackup(Context context, QObject* parent = nullptr);

    // Backup > "&Save Scanner File" and "&Restore Scanner File".
    void save();
    void restore();

    // The settings file to restore from, as Restore Scanner File asks for it.
    static std::optional<QString> askRestoreFile();

    // The standard Print command (57607): one page on the chosen printer,
    // laid out in that printer's own dots.
    static void print();

    bool busy() const { return m_busy; }

signals:
    void saveFinished(bool saved);
    void restoreFinished(bool restored);

private:
    void startSave();
    void afterSecondRead(bool accepted);
    void startRestore();
    void afterScannerRead(bool accepted);
    void writeRestore(core::settings::SettingsImage file);
    void endSave(bool saved);
    void endRestore(bool restored, const QString& report, bool failed);
    void tell(const core::Notice& notice);

    Context m_context;
    CommandExchange* m_exchange;
    bool m_busy = false;
    QString m_path;
    std::optional<core::settings::SettingsImage> m_scanner;
};

} // namespace gui::settings
