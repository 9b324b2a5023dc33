#pragma once
// A log file's text, read-only, in a fixed-pitch font so that its columns line
// up.
#include <QPlainTextEdit>

namespace gui::network {

class LogCommDoc;

class LogScrollView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogScrollView(LogCommDoc& document, QWidget* parent = nullptr);
};

} // namespace gui::network
