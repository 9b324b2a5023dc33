#pragma once
// Answers file, colour, printer and password prompts, and runs other modal
// dialogs through handlers the test gives, as an operator would fill them in.
#include "gui/services/Prompts.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace guitest {

class ScriptedPrompts : public gui::services::Prompts {
public:
    ScriptedPrompts() { gui::services::Prompts::install(this); }
    ~ScriptedPrompts() override { gui::services::Prompts::install(nullptr); }

    std::optional<QString> openFile(const QString& caption, const QString& filter,
                                    const QString& folder) override;
    std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                    const QString& proposedPath) override;
    std::optional<QColor> colour(const QColor& initial) override;
    bool choosePrinter(QPrinter& printer) override;
    std::optional<QString> password(const QString& prompt) override;
    int exec(QDialog& dialog) override;

    // Each answer is used once, in order; nullopt answers Cancel. When a list
    // runs out the prompt is cancelled.
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QString>> passwords;
    // Printing goes to this PDF file; empty cancels the print dialog.
    QString pdfPath;
    // Each handler gets the next modal dialog and returns its result code (it
    // may fill in the dialog's controls first). No handler left: Rejected.
    std::deque<std::function<int(QDialog&)>> dialogs;

    // What was asked, in order: captions of file prompts, prompts of password
    // dialogs, object names (or titles) of other dialogs.
    QStringList fileCaptions;
    QStringList proposedPaths;
    QStringList passwordPrompts;
    QStringList dialogNames;
};

} // namespace guitest
