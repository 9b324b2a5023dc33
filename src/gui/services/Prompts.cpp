/*
 * Keeps the one installed Prompts service and implements DialogPrompts with Qt's standard dialogs.
 * Each dialog is parented to the active window, and a cancel is turned into nullopt or false.
 */
#include "gui/services/Prompts.h"

#include "gui/services/PasswordEntryDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace gui::services {

namespace {
// Not owned. While it is null, current() returns the built-in DialogPrompts.
Prompts* installedPrompts = nullptr;

std::optional<QString> chosen(const QString& path) {
    // The Qt file dialogs return an empty path when cancelled.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}
} // namespace

Prompts& Prompts::current() {
    // Created on first use and kept for the life of the program.
    static DialogPrompts dialogs;
    return installedPrompts ? *installedPrompts : dialogs;
}

void Prompts::install(Prompts* prompts) {
    installedPrompts = prompts;
}

std::optional<QString> DialogPrompts::openFile(const QString& caption, const QString& filter,
                                               const QString& folder) {
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter));
}

std::optional<QString> DialogPrompts::saveFile(const QString& caption, const QString& filter,
                                               const QString& proposedPath) {
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposedPath, filter));
}

std::optional<QColor> DialogPrompts::colour(const QColor& initial) {
    const QColor picked = QColorDialog::getColor(initial, QApplication::activeWindow());
    // QColorDialog returns an invalid colour when it is cancelled.
    if (!picked.isValid()) {
        return std::nullopt;
    }
    return picked;
}

bool DialogPrompts::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> DialogPrompts::password(const QString& prompt) {
    // A stack dialog, destroyed when the call returns. Only its text is handed on.
    PasswordEntryDialog dialog(prompt, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.entry();
}

int DialogPrompts::exec(QDialog& dialog) {
    return dialog.exec();
}

} // namespace gui::services
