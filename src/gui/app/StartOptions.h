#pragma once
// The program's command line: what sptcomm is asked to do at start.
#include "sim/Scenario.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace gui::app {

struct StartOptions {
    // The file to open at start: the first argument that is not an option.
    QString file;
    bool splash = true;
    // Scanners on the embedded simulated line; 0 = use the configured port.
    int simulate = 0;
    // Played on the simulated line (--scenario demo|FILE), already read.
    std::optional<sim::Scenario> scenario;
    // For measurements: print the start-up figures and end once started.
    bool exitWhenShown = false;
    // For pictures: save the main window to this PNG file and end.
    QString screenshot;
    bool help = false;
    bool version = false;

    static constexpr int DEFAULT_SIMULATED_SCANNERS = 4;
    static constexpr int MAX_SIMULATED_SCANNERS = 32;

    // `arguments` as QCoreApplication::arguments() gives them, the program
    // first. nullopt, with `error` set, for an option it does not know.
    static std::optional<StartOptions> parse(const QStringList& arguments, QString& error);
    static QString usage();
};

} // namespace gui::app
