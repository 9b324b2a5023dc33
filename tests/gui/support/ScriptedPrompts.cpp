/*
 * Stands in for the application's prompts, recording what was asked and replying from per-kind
 * queues of answers; modal dialogs go to queued handlers instead of their own event loops.
 */
#include "support/ScriptedPrompts.h"

#include <QDialog>
#include <QPrinter>

namespace guitest {

namespace {
// An empty queue and a queued nullopt both give nullopt, which the header treats as Cancel.
template <typename T> std::optional<T> next(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) {
        return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}
} // namespace

std::optional<QString> ScriptedPrompts::openFile(const QString& caption, const QString&, const QString&) {
    fileCaptions << caption;
    // openFile and saveFile share the files queue, so answers are used up in the order those
    // prompts occur.
    return next(files);
}

std::optional<QString> ScriptedPrompts::saveFile(const QString& caption, const QString&,
                                                 const QString& proposedPath) {
    fileCaptions << caption;
    proposedPaths << proposedPath;
    return next(files);
}

std::optional<QColor> ScriptedPrompts::colour(const QColor&) {
    return next(colours);
}

bool ScriptedPrompts::choosePrinter(QPrinter& printer) {
    if (pdfPath.isEmpty()) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}

std::optional<QString> ScriptedPrompts::password(const QString& prompt) {
    passwordPrompts << prompt;
    return next(passwords);
}

int ScriptedPrompts::exec(QDialog& dialog) {
    // A dialog without an object name is recorded by its window title.
    dialogNames << (dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName());
    if (dialogs.empty()) {
        return QDialog::Rejected;
    }
    auto handler = std::move(dialogs.front());
    dialogs.pop_front();
    return handler(dialog);
}

} // namespace guitest
