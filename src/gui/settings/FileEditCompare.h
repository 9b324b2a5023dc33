#pragma once
// The File Editor's Backup > Compare with Scanner File: a settings file
// against the settings the scanner holds now. The scanner is read through the
// editor's command message with the engine's exchange procedure, polled from
// a timer, so the window stays live; the answer is a dialog of the lines that
// differ, or a notice that nothing does.
#include "core/settings/SettingsImage.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace core::protocol {
class ExchangeProcedure;
}

namespace gui::settings {

class CommandExchange;

class FileEditCompare : public QObject {
    Q_OBJECT
public:
    struct Context {
        QWidget* window = nullptr;
        core::protocol::ExchangeProcedure* procedure = nullptr;
        uint8_t address = 0;
        // Whether the editor can ask its scanner now (no edit or command
        // under way).
        std::function<bool()> idle;
    };

    explicit FileEditCompare(Context context, QObject* parent = nullptr);

    bool busy() const { return m_busy; }

public slots:
    void compare();

signals:
    // The comparison is over, whatever its outcome.
    void compareFinished();

private:
    void afterScannerRead(bool accepted);

    Context m_context;
    CommandExchange* m_exchange;
    bool m_busy = false;
    QString m_path;
    core::settings::SettingsImage m_file;
};

} // namespace gui::settings
