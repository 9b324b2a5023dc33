#pragma once
// What the application's tests share: the scripted surroundings of a test
// function, files of each document type on disk, and the start-up options of a
// test (no splash window).
#include "gui/app/SptCommApp.h"
#include "support/GuiTestEnvironment.h"
#include "support/ScriptedNotices.h"
#include "support/ScriptedPrompts.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace guitest {

// What one test function runs against: settings of its own, a temporary
// folder for its files and lines, and notices and prompts answered as the test
// chooses. A test class holds it in a std::optional, emplaces it in init() and
// resets it in cleanup(), so that every function starts afresh.
struct ScriptedSession {
    // The settings come first and go last, so that nothing the others do
    // reaches the user's own.
    TemporarySettings settings;
    QTemporaryDir folder;
    ScriptedNotices notices;
    ScriptedPrompts prompts;

    QString file(const QString& name) const { return folder.filePath(name); }
};

// A new network written to `path` as the program writes it.
void writeNetworkFile(const QString& path);
// A scanner settings file as a simulated scanner would give it.
void writeSettingsFile(const QString& path);
// Any text file (a log).
void writeTextFile(const QString& path, const QByteArray& text = "Scanner Log file created\n");
// One of the above, as the extension of `path` says (in any case): a network
// for ".grf", a scanner settings file for ".spt", otherwise a log.
void writeDocumentFile(const QString& path);

gui::app::StartOptions quietStart(const QString& file = {});

// Lets the event loop run until `done` holds or `milliseconds` have passed;
// returns `done`'s last answer.
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000);

} // namespace guitest
