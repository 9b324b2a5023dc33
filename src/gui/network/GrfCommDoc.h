#pragma once
// A network graphics document (".grf"): one network's record, whether it holds
// a network, its demonstration flag and its log with the log's list window.
// The engine's NetworkDocument makes every decision; this class shows what it
// asks the operator and gives the network window its record and log.
#include "core/network/NetworkDocument.h"
#include "gui/network/NetworkServices.h"
#include "gui/services/Document.h"
#include "gui/services/DocumentTemplate.h"

#include <QPointer>
#include <QStringList>

#include <string>
#include <string_view>

class QAction;

namespace gui::network {

inline constexpr const char* NETWORK_EXTENSION = ".grf";

class LogEditBoxDia;

// Names, groups and log lines are 8-bit texts: files from older installations
// hold Windows code-page text, names typed here are UTF-8. Valid UTF-8 is read
// as such, anything else byte for byte as Latin-1.
QString networkText(std::string_view bytes);

class GrfCommDoc : public services::Document {
    Q_OBJECT
public:
    // `services` makes what each of its windows needs of the program around it;
    // without it the window has no link.
    explicit GrfCommDoc(NetworkServicesMaker services = {}, QObject* parent = nullptr);
    ~GrfCommDoc() override;

    // "Graphics", "Graphics File", "SPT Graphics Files (*.Grf)", ".grf",
    // "GrfComm.Document", "GrfCom Document".
    static services::DocumentTemplate documentTemplate(NetworkServicesMaker services = {});

    // A new network with the record's defaults; no log until it is saved.
    bool createNew() override;
    // A network file, or one without the network mark, which opens not valid
    // and empty after "Not A Graphics file". A file too short to be a network
    // is refused. What the loader had to repair leaves the document modified.
    bool load(const QString& path) override;
    // Saves atomically; the log starts beside the file or moves with it.
    bool store(const QString& path) override;
    // Warns about learning that has not been saved, before the save question.
    bool canClose() override;
    // Finishes the log: the Save As offer, then the closing lines.
    void closed() override;
    // The log is finished where it is, without the Save As offer.
    void closedWithoutQuestions() override;
    QWidget* createView(QWidget* parent) override;

    bool isValid() const { return m_network.valid(); }
    // What the last load put right (empty when nothing).
    QStringList repairs() const { return m_repairs; }

    // "Demo Scanner at Address 1": the network window adds the demonstration
    // scanner at its first drawing and clears the flag.
    bool demo() const { return m_network.demo(); }
    void setDemo(bool on) { m_network.setDemo(on); }

    // The application's "LogFileToUseSection" for this network, set after New
    // and after opening; startLog() then starts the log of an opened network.
    void setLogEnabled(bool on);
    bool logEnabled() const;
    void startLog();

    // The record, for the network window. After every change it calls
    // recordEdited(), which marks the document modified.
    core::network::NetworkRecord& record() { return m_network.record(); }
    const core::network::NetworkRecord& record() const { return m_network.record(); }
    void recordEdited();
    core::network::NetworkDocument& network() { return m_network; }

    // The log's most recent line, and the lines of its list that mention
    // `text` (for the service-information report).
    std::string lastLogLine() const;
    std::string collectLogLines(std::string_view text) const;

    // The log's list window and whether it asks for communication errors.
    LogEditBoxDia* logWindow() const;
    bool logCommErrors() const;
    // Command 32878 "Log File" ("actionLogFile") for the network window's View
    // menu: shows the log window.
    QAction* logFileAction() const { return m_logFileAction; }
    QList<QAction*> viewActions() const override { return {m_logFileAction}; }

signals:
    // The record was changed through recordEdited().
    void recordChanged();

private:
    void showLogStart(const core::network::LogStartResult& result);
    void hideLogWindow();

    core::network::NetworkDocument m_network;
    QStringList m_repairs;
    NetworkServicesMaker m_services;
    QPointer<LogEditBoxDia> m_logWindow;
    QAction* m_logFileAction = nullptr;
};

} // namespace gui::network
