#include "MonitorCommand.h"

#include "Arguments.h"
#include "LinkSession.h"
#include "MonitorNetwork.h"
#include "MonitorOutput.h"
#include "UserSettings.h"

#include "core/io/StopSignals.h"
#include "core/network/NetworkDocument.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace sptctl {

namespace {

using Clock = core::network::IconClock;

// The program's settings: its port, and whether its networks log
// ("ENABLED" or "DISABLED", the Setup menu's Log File choice).
constexpr const char* PORT_SETTING = "PortToUseSection";
constexpr const char* LOG_SETTING = "LogFileToUseSection";

std::string portToUse(const Arguments& args) {
    if (const auto port = args.value("--port")) {
        return *port;
    }
    const auto stored = userSetting(PORT_SETTING);
    if (!stored || stored->empty() || *stored == "DISABLED") {
        throw UsageError{"no --port given, and the program has no port stored (" + std::string(PORT_SETTING) +
                         " in " + userSettingsPath().string() + ")"};
    }
    return *stored;
}

bool logWanted(const Arguments& args) {
    if (args.flag("--log") && args.flag("--no-log")) {
        throw UsageError{"--log and --no-log exclude each other"};
    }
    if (args.flag("--log") || args.flag("--no-log")) {
        return args.flag("--log");
    }
    return userSetting(LOG_SETTING).value_or("") == "ENABLED";
}

void tell(const core::Notice& notice) {
    std::cerr << notice.caption << ": " << notice.text << std::endl;
}

// Prints the readings as the output asks: the whole table on a terminal,
// otherwise a JSON line for each scanner whose state changed.
class MonitorPrinter {
public:
    MonitorPrinter(bool table, std::string title) : m_table(table), m_title(std::move(title)) {}

    // False once standard output can no longer be written.
    bool print(const MonitorNetwork& network) {
        const std::tm now = core::network::localTimeNow();
        std::vector<ScannerReading> readings;
        for (std::size_t p = 0; p < network.size(); ++p) {
            readings.push_back(readingOf(network.icon(p)));
        }
        if (m_table) {
            std::cout << tableScreen(m_title, readings, now) << std::flush;
            return static_cast<bool>(std::cout);
        }
        m_last.resize(readings.size());
        for (std::size_t p = 0; p < readings.size(); ++p) {
            if (readings[p].evaluated && !readings[p].sameState(m_last[p])) {
                std::cout << readingJson(readings[p], now).text() << std::endl;
            }
            m_last[p] = readings[p];
        }
        return static_cast<bool>(std::cout);
    }

private:
    bool m_table;
    std::string m_title;
    std::vector<ScannerReading> m_last;
};

} // namespace

int runMonitor(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port"}, {"--json", "--log", "--no-log"});
    const std::string networkFile = args.onlyPositional("NETWORK.grf");
    const bool logOn = logWanted(args);
    const std::string portPath = portToUse(args);

    // Read with the log off, as the program opens a network: the log starts
    // only once the port is ours, so a refused start leaves the log of the
    // program that holds the port alone.
    core::network::NetworkDocument document;
    const core::network::DocumentLoad loaded = document.load(networkFile);
    if (loaded.status == core::network::LoadStatus::Refused) {
        std::cerr << "sptctl monitor: " << loaded.error << "\n";
        return 2;
    }
    if (loaded.status == core::network::LoadStatus::NotGraphicsFile) {
        std::cerr << "sptctl monitor: " << networkFile << ": Not A Graphics file\n";
        return 2;
    }

    // A closed standard output is seen as a failed write, not as a signal
    // that would end the monitor before it has closed its log.
    std::signal(SIGPIPE, SIG_IGN);
    core::io::StopSignals signals;
    if (!signals.ready()) {
        std::cerr << "sptctl monitor: cannot catch SIGINT and SIGTERM\n";
        return 2;
    }
    std::unique_ptr<LinkSession> session;
    try {
        session = std::make_unique<LinkSession>(portPath);
    } catch (const PortError& error) {
        if (error.error != EBUSY) {
            throw;
        }
        std::cerr << "Port " << portPath << " is in use by another program (SptComm or another monitor).\n";
        return 1;
    }

    document.log().setEnabled(logOn);
    if (const auto notice = document.startLog().notice) {
        tell(*notice);
    }
    {
        MonitorNetwork network(document, session->port(), tell);
        MonitorPrinter printer(!args.flag("--json") && ::isatty(STDOUT_FILENO) == 1,
                               "sptctl monitor " + networkFile + " on " + portPath);
        auto next = Clock::now() + MONITOR_TICK;
        while (!signals.waitForStop(std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()))) {
            const auto now = Clock::now();
            if (now < next) {
                continue;
            }
            network.tick(now);
            // A reader that went away (`| head`) ends the watch like a
            // signal, with the log closed.
            if (!printer.print(network)) {
                break;
            }
            // A tick that came late does not make the next ones come faster.
            next = std::max(next + MONITOR_TICK, now + MONITOR_TICK / 2);
        }
    }
    // The window closes: the log ends with its closing lines where it is
    // (nobody is there to take the Save As offer).
    const core::io::FileResult finished = document.close(std::nullopt);
    if (!finished.ok) {
        std::cerr << "sptctl monitor: " << finished.error << "\n";
    }
    return 0;
}

} // namespace sptctl
