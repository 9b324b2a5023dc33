#pragma once
// Every file, colour, print and password prompt, and every other modal dialog,
// is run through the one installed Prompts service. The program installs
// DialogPrompts, which shows the real dialogs; tests install a scripted service
// that answers them, or that fills in and closes a dialog as an operator would.
#include <QColor>
#include <QString>

#include <optional>

class QDialog;
class QPrinter;

namespace gui::services {

class Prompts {
public:
    virtual ~Prompts() = default;

    // A file to open or to save under; nullopt when the operator cancels.
    // `filter` is in Qt's form ("SPT Graphics Files (*.grf)").
    virtual std::optional<QString> openFile(const QString& caption, const QString& filter,
                                            const QString& folder) = 0;
    virtual std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                            const QString& proposedPath) = 0;
    virtual std::optional<QColor> colour(const QColor& initial) = 0;
    // Lets the operator choose the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // The text typed into the password dialog, nullopt for Cancel.
    virtual std::optional<QString> password(const QString& prompt) = 0;
    // Runs any other modal dialog and returns its result code.
    virtual int exec(QDialog& dialog) = 0;

    static Prompts& current();
    static void install(Prompts* prompts);
};

class DialogPrompts : public Prompts {
public:
    std::optional<QString> openFile(const QString& caption, const QString& filter,
                                    const QString& folder) override;
    std::optional<QString> saveFile(const QString& caption, const QString& filter,
                                    const QString& proposedPath) override;
    std::optional<QColor> colour(const QColor& initial) override;
    bool choosePrinter(QPrinter& printer) override;
    std::optional<QString> password(const QString& prompt) override;
    int exec(QDialog& dialog) override;
};

} // namespace gui::services
