#include "MonitorCommand.h"

#include "Arguments.h"
#include "LinkSession.h"
#include "MonitorMqtt.h"
#include "MonitorNetwork.h"
#include "MonitorOutput.h"
#include "UserSettings.h"

#include "core/io/StopSignals.h"
#include "core/link/ExchangeEnded.h"
#include "core/network/NetworkDocument.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <set>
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

// Which scanners' states changed since the last tick: those get a JSON line
// and a message to the broker. Before its first evaluation a scanner has
// nothing to tell.
class StateChanges {
public:
    std::vector<std::size_t> update(const std::vector<ScannerReading>& readings) {
        std::vector<std::size_t> changed;
        m_last.resize(readings.size());
        for (std::size_t p = 0; p < readings.size(); ++p) {
            if (readings[p].evaluated && !readings[p].sameState(m_last[p])) {
                changed.push_back(p);
            }
            m_last[p] = readings[p];
        }
        return changed;
    }

private:
    std::vector<ScannerReading> m_last;
};

std::vector<ScannerReading> readingsOf(const MonitorNetwork& network) {
    std::vector<ScannerReading> readings;
    for (std::size_t p = 0; p < network.size(); ++p) {
        readings.push_back(readingOf(network.icon(p)));
    }
    return readings;
}

enum class Output { Table, JsonLines, Nothing };

// Prints the readings as the output asks: the whole table on a terminal,
// otherwise a JSON line for each scanner whose state changed. False once
// standard output can no longer be written.
bool print(Output output, const std::string& title, const std::vector<ScannerReading>& readings,
           const std::vector<std::size_t>& changed, const std::tm& now) {
    switch (output) {
    case Output::Table:
        std::cout << tableScreen(title, readings, now) << std::flush;
        break;
    case Output::JsonLines:
        for (const std::size_t p : changed) {
            std::cout << readingJson(readings[p], now).text() << std::endl;
        }
        break;
    case Output::Nothing:
        break;
    }
    return static_cast<bool>(std::cout);
}

enum class Wake { Stop, ExchangeEnded, Timeout };

// Sleeps until a stop is asked for, an exchange on the line ends, or `until`.
Wake waitForWork(core::io::StopSignals& signals, const core::link::ExchangeEnded& ended, Clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    pollfd watched[2] = {{signals.fd(), POLLIN, 0}, {ended.fd(), POLLIN, 0}};
    const int ready = ::poll(watched, 2, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
    if (signals.waitForStop(std::chrono::milliseconds(0))) {
        return Wake::Stop;
    }
    if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
        ended.clear();
        return Wake::ExchangeEnded;
    }
    return Wake::Timeout;
}

// What the monitor tells the broker about itself (PREFIX/info).
std::string monitorInfo(const std::string& portPath, const std::string& networkFile, std::size_t scanners) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(networkFile, error);
    return JsonObject()
        .add("program", "sptctl monitor")
        .add("version", SPT_VERSION)
        .add("port", portPath)
        .add("network", error ? networkFile : absolute.string())
        .add("scanners", static_cast<int>(scanners))
        .add("started", isoTime(core::network::localTimeNow()))
        .text();
}

// One line on standard error, whole, whichever thread tells it.
void warnLine(const std::string& text) {
    const std::string line = "sptctl monitor: MQTT: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

int runMonitor(const std::vector<std::string>& words) {
    std::set<std::string> valued{"--port"};
    valued.insert(mqttValuedOptions().begin(), mqttValuedOptions().end());
    std::set<std::string> flags{"--json", "--log", "--no-log"};
    flags.insert(mqttFlags().begin(), mqttFlags().end());
    const Arguments args(words, valued, flags);
    const std::string networkFile = args.onlyPositional("NETWORK.grf");
    const bool logOn = logWanted(args);
    const std::optional<MqttOptions> mqtt = mqttOptions(args, networkFile);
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
        // The broker gets its own thread: nothing it does waits in this loop.
        std::unique_ptr<bridge::Publisher> publisher;
        if (mqtt) {
            publisher = startPublishing(*mqtt, monitorInfo(portPath, networkFile, network.size()), warnLine);
            document.log().setEntryAdded(
                [&publisher](const std::string& entry) { publisher->logEntry(entry); });
        }
        const bool table = !args.flag("--json") && ::isatty(STDOUT_FILENO) == 1;
        const std::string title = "sptctl monitor " + networkFile + " on " + portPath;
        StateChanges changes;
        const core::link::ExchangeEnded& ended = session->port().state().exchangeEnded;
        auto nextTick = Clock::now() + MONITOR_TICK;
        bool ticked = false;
        for (;;) {
            const Wake wake = waitForWork(signals, ended, nextTick);
            if (wake == Wake::Stop) {
                break;
            }
            const auto now = Clock::now();
            const bool tickDue = now >= nextTick;
            // After the first tick (which logs every scanner as it stands, as
            // the window's does) an ended exchange is taken at once and the
            // icon's next request queued behind the others: a flame change is
            // told as soon as its reply is in, and the line never waits for
            // the tick.
            if (!tickDue && !(ticked && wake == Wake::ExchangeEnded)) {
                continue;
            }
            ticked = true;
            network.tick(now);
            const std::tm local = core::network::localTimeNow();
            const std::vector<ScannerReading> readings = readingsOf(network);
            const std::vector<std::size_t> changed = changes.update(readings);
            if (publisher) {
                for (const std::size_t p : changed) {
                    publisher->state(readings[p].address, readingJson(readings[p], local).text());
                }
            }
            // A reader that went away (`| head`) ends the watch like a
            // signal, with the log closed. The table is drawn on the tick
            // only, for the eye.
            const Output output = !table ? Output::JsonLines : tickDue ? Output::Table : Output::Nothing;
            if (!print(output, title, readings, changed, local)) {
                break;
            }
            if (tickDue) {
                // A tick that came late does not make the next ones come faster.
                nextTick = std::max(nextTick + MONITOR_TICK, now + MONITOR_TICK / 2);
            }
        }
        if (publisher) {
            document.log().setEntryAdded({});
            // The broker learns that the watch ended before the log does.
            publisher->stop();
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
