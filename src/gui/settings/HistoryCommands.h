#pragma once
// The File Editor's history reports (View menu items 1 to 4, Save Scanner
// History, Process Signal Logic Counts) and its quiet identity refresh. Each
// report reads the scanner's settings image through the editor's command
// message at the moment it is asked for; the values the editor already holds
// (status record, name, address) come from it.
#include "core/analysis/HistoryIdentity.h"
#include "gui/analysis/RuleCntDia.h"
#include "gui/settings/ConfigCommandContext.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace gui::settings {

class FileEditMenus;

struct HistoryContext {
    // The editor's window, command exchange, address, status and settings.
    ConfigCommandContext config;
    QString scannerName;
    // The editor works for the scanner replacement: the identity report's
    // failure is not told.
    std::function<bool()> silent;
    // The network log's lines for this scanner, each ending in "\n"; nothing
    // while logging is off.
    std::function<std::optional<std::string>()> scannerLog;
};

class HistoryCommands : public QObject {
    Q_OBJECT
public:
    HistoryCommands(HistoryContext context, FileEditMenus& menus, QObject* parent = nullptr);

    // "1. Scanner Identity": the report, and what it learns kept.
    void identity();
    // The editor's quiet identity refresh: its settings refresh read `image`
    // (the same ReadIdentity), from which the identity is learned without a
    // word to the operator.
    void identityRefreshed(const core::settings::SettingsImage& image);
    void temperature();
    void faults();
    void firstOuts();
    void saveHistory();
    void signalLogicCounts();

    // What the last identity report learned (serial number, firmware, SB).
    const std::optional<core::analysis::ScannerIdentity>& scannerIdentity() const { return m_identity; }
    // The Faults report or the older firmware's First Out report is running.
    bool busy() const { return m_busy; }
    analysis::RuleCntDia* countsWindow() const { return m_counts; }

private:
    core::protocol::FirmwareVersion firmware() const;
    void showFirstOutsDialog(const core::settings::SettingsImage& image);
    void writeServiceInfo(const QString& path, const core::settings::SettingsImage& image);

    HistoryContext m_context;
    std::optional<core::analysis::ScannerIdentity> m_identity;
    bool m_busy = false;
    QPointer<analysis::RuleCntDia> m_counts;
};

} // namespace gui::settings
