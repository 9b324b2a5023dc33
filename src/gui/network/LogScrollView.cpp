/*
 * Fills a read-only, unwrapped view with the log document's text once, when the view is built, in
 * the system fixed-pitch font.
 */
#include "gui/network/LogScrollView.h"

#include "gui/network/LogCommDoc.h"

#include <QFontDatabase>

namespace gui::network {

LogScrollView::LogScrollView(LogCommDoc& document, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("LogScrollView");
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setPlainText(document.text());
}

} // namespace gui::network
