#pragma once
// A network log (".log") opened from disk to be read. The log of a network
// that is open is refused: the network's log window shows it as it grows.
#include "gui/services/Document.h"
#include "gui/services/DocumentTemplate.h"

#include <QFile>

namespace gui::network {

class LogCommDoc : public services::Document {
    Q_OBJECT
public:
    using services::Document::Document;

    // "Log", "Log File", "Log Files (*.Log)", ".Log", "LogComm.Document",
    // "LogCom Document".
    static services::DocumentTemplate documentTemplate();

    // Refused: logs are made by their networks.
    bool createNew() override;
    // Keeps the file open for reading; refused while a network writes it.
    bool load(const QString& path) override;
    // Save As copies the log, atomically.
    bool store(const QString& path) override;
    QWidget* createView(QWidget* parent) override;

    // The log's text, at most its last MAX_SHOWN_BYTES from the start of a line.
    QString text();
    static constexpr qint64 MAX_SHOWN_BYTES = 8 * 1024 * 1024;

private:
    QFile m_file;
};

} // namespace gui::network
