#pragma once
// What the application's tests share: files of each document type on disk,
// and the start-up options of a test (no splash window).
#include "gui/app/SptCommApp.h"

#include <QString>

#include <functional>

namespace guitest {

// A new network written to `path` as the program writes it.
void writeNetworkFile(const QString& path);
// A scanner settings file as a simulated scanner would give it.
void writeSettingsFile(const QString& path);
// Any text file (a log).
void writeTextFile(const QString& path, const QByteArray& text = "Scanner Log file created\n");

gui::app::StartOptions quietStart(const QString& file = {});

// Lets the event loop run until `done` holds or `milliseconds` have passed;
// returns `done`'s last answer.
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000);

} // namespace guitest
