/*
 * Shows the log document's text, filled in once when the view is built, read-only, unwrapped and
 * in the system's fixed-pitch font.
 */
#include "gui/app/LogScrollView.h"

#include "gui/app/LogCommDoc.h"

#include <QFontDatabase>

namespace gui::app {

LogScrollView::LogScrollView(LogCommDoc& document, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("LogScrollView");
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setPlainText(document.text());
}

} // namespace gui::app
