// Measures the live network window as `sptcomm --simulate N` runs it (32
// scanners by default, on the in-process simulator at wire speed): the GUI
// thread's CPU time, the resident memory, how long the event loop was kept
// from serving events, and how often each scanner icon gets new data, against
// what the line allows. It prints figures; it asserts nothing. With
// --file-editor the same is measured while a File Editor is open on the first
// scanner, which either answers or has fallen silent (its editor then retries
// every request until it gives up, again and again). With --data-windows the
// first scanner's spectrum, flame signal and detailed status windows are open,
// fed at the poll rate.
//
// Usage: gui_network [--scanners N] [--warm-up SECONDS] [--heartbeat MS] [--probe SECONDS]
//                    [--file-editor answering|silent] [--data-windows] [SECONDS]
//   SECONDS      measured span (default 60)
//   --scanners   simulated scanners, 1 to 32 (default 32)
//   --warm-up    unmeasured seconds after every icon exists (default 5)
//   --heartbeat  interval of the lateness heartbeat in ms, 0 for none (default 5)
//   --probe      seconds of the machine's own stalls measured first, 0 for none (default 5)
//   --file-editor a File Editor open on the first scanner, which answers or is silent
//   --data-windows the first scanner's three data windows open
//
// The program's settings go to a temporary folder of this run; without a
// display the offscreen platform is used.
#include "core/link/CommLinkState.h"
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/link/CommSettings.h"
#include "core/link/ExchangeTiming.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/RequestFrame.h"
#include "gui/app/DemoNetwork.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/app/StartOptions.h"
#include "gui/network/FileEditorHost.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommView.h"
#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "sim/Bus.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace std::chrono;

namespace {

constexpr double TARGET_CPU_PERCENT = 5;
constexpr double TARGET_RESIDENT_MB = 150;
constexpr double TARGET_BLOCK_MS = 50;

// How long to wait for the network window to build its icons.
constexpr int ICONS_BUILT_LIMIT_MS = 30000;
constexpr int ICONS_BUILT_CHECK_MS = 100;

struct Arguments {
    int seconds = 60;
    int scanners = gui::app::StartOptions::MAX_SIMULATED_SCANNERS;
    int warmUpSeconds = 5;
    int heartbeatMs = 5;
    int probeSeconds = 5;
    // Empty, "answering" or "silent".
    std::string fileEditor;
    bool dataWindows = false;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--scanners" && hasValue) {
            arguments.scanners = std::atoi(argv[++i]);
        } else if (word == "--warm-up" && hasValue) {
            arguments.warmUpSeconds = std::atoi(argv[++i]);
        } else if (word == "--heartbeat" && hasValue) {
            arguments.heartbeatMs = std::atoi(argv[++i]);
        } else if (word == "--probe" && hasValue) {
            arguments.probeSeconds = std::atoi(argv[++i]);
        } else if (word == "--data-windows") {
            arguments.dataWindows = true;
        } else if (word == "--file-editor" && hasValue) {
            arguments.fileEditor = argv[++i];
        } else if (!word.empty() && word[0] != '-') {
            arguments.seconds = std::atoi(word.c_str());
        } else {
            return std::nullopt;
        }
    }
    if (arguments.seconds < 1 || arguments.scanners < 1 ||
        arguments.scanners > gui::app::StartOptions::MAX_SIMULATED_SCANNERS || arguments.warmUpSeconds < 0 ||
        arguments.heartbeatMs < 0 || arguments.probeSeconds < 0 ||
        !(arguments.fileEditor.empty() || arguments.fileEditor == "answering" ||
          arguments.fileEditor == "silent")) {
        return std::nullopt;
    }
    return arguments;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsSince(steady_clock::time_point start) {
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when absent.
long statusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::atol(line.c_str() + name.size() + 1);
        }
    }
    return -1;
}

// CPU time of every thread but the calling one, in ms, by thread id; schedstat
// counts in nanoseconds.
std::map<std::string, double> otherThreadsCpuMs() {
    const std::string self = std::to_string(gettid());
    std::map<std::string, double> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::string id = task.path().filename();
        std::ifstream schedstat(task.path() / "schedstat");
        long long runNs = 0;
        if (id != self && schedstat >> runNs) {
            threads[id] = static_cast<double>(runNs) / 1e6;
        }
    }
    return threads;
}

double otherThreadsCpuSince(const std::map<std::string, double>& before) {
    double total = 0;
    for (const auto& [id, ms] : otherThreadsCpuMs()) {
        const auto earlier = before.find(id);
        total += ms - (earlier == before.end() ? 0 : earlier->second);
    }
    return total;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

long countOver(const std::vector<double>& values, double limit) {
    return static_cast<long>(
        std::count_if(values.begin(), values.end(), [limit](double v) { return v > limit; }));
}

// The machine's own stalls. One small fixed piece of work, repeated, takes the
// same time on an idle machine; on a virtual machine whose host takes the CPU
// away now and then, some repetitions take far longer, and the time away is
// counted as this thread's running time. Event-loop blocks no longer than the
// worst of these cannot be told from the machine's.
struct MachineStalls {
    double typicalMs = 0;
    double worstMs = 0;
    long overTargetOfBlocks = 0;
    long repetitions = 0;
};

MachineStalls probeMachine(int seconds) {
    std::vector<double> times;
    volatile double sink = 0;
    const auto start = steady_clock::now();
    while (millisecondsSince(start) < seconds * 1000.0) {
        const double before = threadCpuMs();
        double sum = 0;
        for (int i = 0; i < 20000; ++i) {
            sum += std::sqrt(static_cast<double>(i));
        }
        sink = sum;
        times.push_back(threadCpuMs() - before);
    }
    static_cast<void>(sink);
    if (times.empty()) {
        return {};
    }
    return {percentile(times, 0.5), *std::max_element(times.begin(), times.end()),
            countOver(times, TARGET_BLOCK_MS), static_cast<long>(times.size())};
}

// What one exchange occupies the line for by the link's own timing.
double exchangeLineMs(int requestLength, int replyLength) {
    return core::link::exchangeLineMs(requestLength, replyLength, core::link::CommSettings{}.baudRate);
}

// The status read, which an icon repeats while no data window asks for more,
// and the identity read of each connection refresh.
core::protocol::RequestFrame statusRequest() {
    return core::protocol::CommandSet().readStatus(1);
}
core::protocol::RequestFrame identityRequest() {
    return core::protocol::CommandSet().readIdentity(1);
}

bool sameLengths(const core::link::CommMessage& message, const core::protocol::RequestFrame& frame) {
    return message.requestLength == frame.requestLength && message.replyLength == frame.replyLength;
}

// Counts the exchanges of each icon's message as its status moves from "no
// outcome" (the icon raised a new request) to an outcome, good or not, and the
// line time they took by their lengths. The icon resets the status and fills
// the request only on this thread, inside an event, so a look before and after
// each event sees every exchange with the lengths it had.
class ExchangeCounter {
public:
    explicit ExchangeCounter(const QList<gui::network::FlameIcon*>& icons) {
        for (gui::network::FlameIcon* icon : icons) {
            m_icons.push_back({icon, core::link::COMM_NONE, 0, 0});
        }
    }
    void look() {
        for (Watched& watched : m_icons) {
            if (!watched.icon) {
                continue;
            }
            const int32_t status = watched.icon->message().status.load(std::memory_order_acquire);
            if (m_counting && watched.lastStatus == core::link::COMM_NONE &&
                status != core::link::COMM_NONE) {
                ++(status == core::link::COMM_DONE ? watched.good : watched.failed);
                const core::link::CommMessage& message = watched.icon->message();
                m_lineMs += exchangeLineMs(message.requestLength, message.replyLength);
                m_statusReads += sameLengths(message, m_status) ? 1 : 0;
                m_identityReads += sameLengths(message, m_identity) ? 1 : 0;
            }
            watched.lastStatus = status;
        }
    }
    void count(bool on) { m_counting = on; }
    std::vector<long> good() const {
        std::vector<long> counts;
        for (const Watched& watched : m_icons) {
            counts.push_back(watched.good);
        }
        return counts;
    }
    // Line time of the exchanges counted, by the link's timing.
    double lineMs() const { return m_lineMs; }
    // How many of them had the lengths of a status read, of an identity read.
    long statusReads() const { return m_statusReads; }
    long identityReads() const { return m_identityReads; }
    long failed() const {
        long total = 0;
        for (const Watched& watched : m_icons) {
            total += watched.failed;
        }
        return total;
    }

private:
    struct Watched {
        QPointer<gui::network::FlameIcon> icon;
        int32_t lastStatus;
        long good;
        long failed;
    };
    std::vector<Watched> m_icons;
    bool m_counting = false;
    const core::protocol::RequestFrame m_status = statusRequest();
    const core::protocol::RequestFrame m_identity = identityRequest();
    double m_lineMs = 0;
    long m_statusReads = 0;
    long m_identityReads = 0;
};

// The application with a stopwatch on event delivery: each stretch of work
// between two moments where the event loop could serve input (an outermost
// event, or the part of it before or after a nested loop that serves events)
// is one busy span.
class TimedApplication : public QApplication {
public:
    TimedApplication(int& argc, char** argv) : QApplication(argc, argv) {
        // A nested loop about to wait, or to look for events, serves input:
        // the span open until then ends there.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { endSpan(); });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { endSpan(); });
    }

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth == 0 && m_exchanges) {
            m_exchanges->look();
        }
        if (!m_spanStart) {
            m_spanStart = steady_clock::now();
            m_spanCpuStartMs = threadCpuMs();
            m_opener = {receiver->metaObject()->className(), receiver->objectName(), event->type()};
        }
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0) {
            endSpan();
            if (m_exchanges) {
                m_exchanges->look();
            }
        }
        return handled;
    }

    void watch(ExchangeCounter* exchanges) { m_exchanges = exchanges; }
    void record(bool on) { m_recording = on; }
    const std::vector<double>& spansMs() const { return m_spansMs; }
    double longestMs() const { return m_longestMs; }
    // How much of the longest span this thread spent running: little means the
    // system, not the program, held it up.
    double longestCpuMs() const { return m_longestCpuMs; }
    // The span in which this thread ran longest: the program's own worst block.
    double mostCpuMs() const { return m_mostCpuMs; }
    // The event that began the longest span: the receiver's class and name.
    QString longestOpener() const { return describe(m_longestOpener); }
    QString mostCpuOpener() const { return describe(m_mostCpuOpener); }

private:
    void endSpan() {
        if (m_spanStart) {
            if (m_recording) {
                const double span = millisecondsSince(*m_spanStart);
                const double cpu = threadCpuMs() - m_spanCpuStartMs;
                if (span > m_longestMs) {
                    m_longestMs = span;
                    m_longestCpuMs = cpu;
                    m_longestOpener = m_opener;
                }
                if (cpu > m_mostCpuMs) {
                    m_mostCpuMs = cpu;
                    m_mostCpuOpener = m_opener;
                }
                m_spansMs.push_back(span);
            }
            m_spanStart.reset();
        }
    }

    struct Opener {
        const char* className = "";
        QString objectName;
        QEvent::Type type = QEvent::None;
    };

    static QString describe(const Opener& opener) {
        return QString("%1 \"%2\", event type %3")
            .arg(opener.className, opener.objectName)
            .arg(static_cast<int>(opener.type));
    }

    int m_depth = 0;
    std::optional<steady_clock::time_point> m_spanStart;
    Opener m_opener;
    double m_spanCpuStartMs = 0;
    double m_longestMs = 0;
    double m_longestCpuMs = 0;
    Opener m_longestOpener;
    double m_mostCpuMs = 0;
    Opener m_mostCpuOpener;
    std::vector<double> m_spansMs;
    bool m_recording = false;
    ExchangeCounter* m_exchanges = nullptr;
};

// A precise timer of a few ms that notes how late each beat comes: the delay an
// input event arriving at that moment would have seen. For the latest of all
// it also notes how much of the wait this thread spent running: little means the
// system, not the program, held it up.
class Heartbeat {
public:
    explicit Heartbeat(int intervalMs) : m_intervalMs(intervalMs) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    }
    bool enabled() const { return m_intervalMs > 0; }
    void start() {
        if (enabled()) {
            m_last = steady_clock::now();
            m_lastCpuMs = threadCpuMs();
            m_timer.start();
        }
    }
    void record(bool on) {
        m_recording = on;
        m_beats = 0;
    }
    long beats() const { return m_beats; }
    const std::vector<double>& latenessMs() const { return m_latenessMs; }
    double worstMs() const { return m_worstMs; }
    // This thread's CPU time between the latest of all beats and the one before.
    double worstCpuMs() const { return m_worstCpuMs; }

private:
    void beat() {
        const auto now = steady_clock::now();
        const double cpuMs = threadCpuMs();
        const double late = std::max(0.0, duration<double, std::milli>(now - m_last).count() - m_intervalMs);
        if (m_recording) {
            m_latenessMs.push_back(late);
            if (late > m_worstMs) {
                m_worstMs = late;
                m_worstCpuMs = cpuMs - m_lastCpuMs;
            }
        }
        m_last = now;
        m_lastCpuMs = cpuMs;
        ++m_beats;
    }

    QTimer m_timer;
    int m_intervalMs;
    steady_clock::time_point m_last;
    double m_lastCpuMs = 0;
    std::vector<double> m_latenessMs;
    double m_worstMs = 0;
    double m_worstCpuMs = 0;
    long m_beats = 0;
    bool m_recording = false;
};

// A notice would wait for an operator; the run notes it and answers so that
// the network goes on (No to a question, Cancel where there is one).
class NotedNotices : public gui::services::Notices {
public:
    core::NoticeAnswer show(const core::Notice& notice) override {
        ++count;
        std::fprintf(stderr, "notice: %s: %s\n", notice.caption.c_str(),
                     notice.text.substr(0, notice.text.find('\n')).c_str());
        using core::NoticeAnswer;
        using core::NoticeButtons;
        switch (notice.buttons) {
        case NoticeButtons::Ok:
            return NoticeAnswer::Ok;
        case NoticeButtons::YesNo:
        case NoticeButtons::YesNoCancel:
            return NoticeAnswer::No;
        case NoticeButtons::OkCancel:
        case NoticeButtons::RetryCancel:
            return NoticeAnswer::Cancel;
        }
        return NoticeAnswer::Cancel;
    }
    int count = 0;
};

void serveEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Settings and runtime files of this run only, so that the operator's stay
// untouched and no first-run question waits.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "spt-gui-network-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_path = pattern;
        const std::filesystem::path config = m_path / "config";
        const std::filesystem::path runtime = m_path / "runtime";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path m_path;
};

// Requests written to the line since the port opened.
uint32_t sentOnLine(const gui::app::SptCommApp& app) {
    return app.port() ? app.port()->state().totalMessages.load(std::memory_order_relaxed) : 0;
}

// Setup/Program on the network's first scanner, made silent first when asked.
bool openFileEditor(gui::app::SptCommApp& app, bool silent) {
    auto* view = app.mainFrame()->findChild<gui::network::GrfCommView*>();
    if (!view || view->icons().empty() || !app.demo()) {
        std::fprintf(stderr, "gui_network: no network window to open a File Editor on\n");
        return false;
    }
    gui::network::FlameIcon& icon = *view->icons().front();
    if (silent) {
        app.demo()->bus().setSilent(static_cast<uint8_t>(icon.address()), true);
    }
    view->fileEditorHost().open(icon, icon.address());
    if (!view->fileEditorHost().editor()) {
        std::fprintf(stderr, "gui_network: Setup/Program opened no File Editor\n");
        return false;
    }
    std::printf("File Editor open on scanner %d, which is %s\n", icon.address(),
                silent ? "silent" : "answering");
    return true;
}

// Flame Frequency, Flame Signal and Current Status on the first scanner; true
// once all three windows are up.
bool openDataWindows(gui::app::SptCommApp& app) {
    auto* view = app.mainFrame()->findChild<gui::network::GrfCommView*>();
    if (!view || view->icons().empty()) {
        std::fprintf(stderr, "gui_network: no network window to open data windows on\n");
        return false;
    }
    using core::network::DataWindow;
    gui::network::FlameIcon& icon = *view->icons().front();
    icon.openWindow(DataWindow::Spectrum);
    icon.openWindow(DataWindow::FlameSignal);
    icon.showFile('E');
    const auto start = steady_clock::now();
    const auto allOpen = [&icon] {
        for (DataWindow window :
             {DataWindow::Spectrum, DataWindow::FlameSignal, DataWindow::DetailedStatus}) {
            if (!icon.dataWindow(window)) {
                return false;
            }
        }
        return true;
    };
    while (!allOpen() && millisecondsSince(start) < ICONS_BUILT_LIMIT_MS) {
        serveEventsFor(ICONS_BUILT_CHECK_MS);
    }
    if (!allOpen()) {
        std::fprintf(stderr, "gui_network: the data windows of scanner %d did not all open\n",
                     icon.address());
        return false;
    }
    std::printf("Spectrum, flame signal and detailed status windows open on scanner %d\n", icon.address());
    return true;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fprintf(
            stderr,
            "usage: gui_network [--scanners 1..32] [--warm-up SECONDS] [--heartbeat MS] [--probe SECONDS]"
            " [--file-editor answering|silent] [--data-windows] [SECONDS]\n");
        return 2;
    }
    const ScratchFolder scratch;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    const MachineStalls stalls = probeMachine(arguments->probeSeconds);
    TimedApplication application(argc, argv);
    QApplication::setOrganizationName("Talvo");
    QApplication::setApplicationName("SptComm");
    NotedNotices notices;
    gui::services::Notices::install(&notices);

    Heartbeat heartbeat(arguments->heartbeatMs);
    heartbeat.start();

    // The same start-up as `sptcomm --no-splash --simulate N`.
    const QStringList words{"gui_network", "--no-splash", "--simulate", QString::number(arguments->scanners)};
    QString error;
    const std::optional<gui::app::StartOptions> options = gui::app::StartOptions::parse(words, error);
    if (!options) {
        std::fprintf(stderr, "gui_network: %s\n", qPrintable(error));
        return 2;
    }
    {
        gui::app::SptCommApp app;
        if (!app.start(*options)) {
            std::fprintf(stderr, "gui_network: the program did not start\n");
            return 1;
        }

        // The network window builds its icons when it is first drawn.
        QList<gui::network::FlameIcon*> icons;
        const auto waitStart = steady_clock::now();
        while (millisecondsSince(waitStart) < ICONS_BUILT_LIMIT_MS) {
            icons = app.mainFrame()->findChildren<gui::network::FlameIcon*>();
            if (icons.size() >= arguments->scanners) {
                break;
            }
            serveEventsFor(ICONS_BUILT_CHECK_MS);
        }
        if (icons.size() != arguments->scanners) {
            std::fprintf(stderr, "gui_network: %lld scanner icons after %d s, expected %d\n",
                         static_cast<long long>(icons.size()), ICONS_BUILT_LIMIT_MS / 1000,
                         arguments->scanners);
            return 1;
        }
        if (!arguments->fileEditor.empty() && !openFileEditor(app, arguments->fileEditor == "silent")) {
            return 1;
        }
        if (arguments->dataWindows && !openDataWindows(app)) {
            return 1;
        }
        ExchangeCounter exchanges(icons);
        application.watch(&exchanges);

        serveEventsFor(arguments->warmUpSeconds * 1000);

        const int noticesBefore = notices.count;
        const auto others = otherThreadsCpuMs();
        const uint32_t sentBefore = sentOnLine(app);
        const double cpuStart = threadCpuMs();
        const auto start = steady_clock::now();
        exchanges.count(true);
        application.record(true);
        heartbeat.record(true);
        serveEventsFor(arguments->seconds * 1000);
        exchanges.count(false);
        application.record(false);
        const long beats = heartbeat.beats();
        heartbeat.record(false);
        const double cpuMs = threadCpuMs() - cpuStart;
        const double elapsedMs = millisecondsSince(start);
        const double othersMs = otherThreadsCpuSince(others);
        const uint32_t sent = sentOnLine(app) - sentBefore;
        const long residentKb = statusKilobytes("VmRSS");
        const long peakKb = statusKilobytes("VmHWM");

        const double seconds = elapsedMs / 1000;
        const double cpuPercent = cpuMs / elapsedMs * 100;

        std::vector<double> rates;
        const std::vector<long> good = exchanges.good();
        for (const long count : good) {
            rates.push_back(static_cast<double>(count) / seconds);
        }
        const long total = std::accumulate(good.begin(), good.end(), 0L);
        const double mean = static_cast<double>(total) / seconds / static_cast<double>(rates.size());
        // What the line allows: as many exchanges per second as fit in a
        // second by the link's timing, shared by the scanners; for status
        // reads only, and for the mix of requests the icons really sent.
        const core::protocol::RequestFrame status = statusRequest();
        const double statusMs = exchangeLineMs(status.requestLength, status.replyLength);
        const double linePerScanner = 1000 / statusMs / arguments->scanners;
        const core::protocol::RequestFrame identity = identityRequest();
        const double identityMs = exchangeLineMs(identity.requestLength, identity.replyLength);
        const long exchanged = total + exchanges.failed();
        const double mixMs = exchanged > 0 ? exchanges.lineMs() / static_cast<double>(exchanged) : statusMs;
        const double mixPerScanner = 1000 / mixMs / arguments->scanners;
        const double tickPerScanner = 1000.0 / gui::services::intervals().networkTick;

        std::printf("platform                       %s\n", qPrintable(QApplication::platformName()));
        std::printf("scanners                       %d\n", arguments->scanners);
        std::printf("measured                       %.1f s after %d s of warm-up\n", seconds,
                    arguments->warmUpSeconds);
        std::printf(
            "\nGUI thread CPU                 %.0f ms = %.2f %% of one core  (target under %.0f %%: %s)\n",
            cpuMs, cpuPercent, TARGET_CPU_PERCENT, verdict(cpuPercent < TARGET_CPU_PERCENT));
        if (heartbeat.enabled()) {
            std::printf("  (with the heartbeat's %ld wake-ups; --heartbeat 0 measures without them)\n",
                        beats);
        }
        std::printf(
            "other threads CPU              %.0f ms = %.2f %% of one core  (link worker, simulator, Qt's "
            "own; not counted above)\n",
            othersMs, othersMs / elapsedMs * 100);
        std::printf("\nresident memory at the end     %.1f MB  (target under %.0f MB: %s)\n",
                    residentKb / 1024.0, TARGET_RESIDENT_MB,
                    verdict(residentKb / 1024.0 < TARGET_RESIDENT_MB));
        std::printf("resident memory peak           %.1f MB  (target under %.0f MB: %s)\n", peakKb / 1024.0,
                    TARGET_RESIDENT_MB, verdict(peakKb / 1024.0 < TARGET_RESIDENT_MB));
        if (stalls.repetitions > 0) {
            std::printf(
                "\nthis machine's own stalls (%d s before the run, %ld repetitions of one piece of work)\n",
                arguments->probeSeconds, stalls.repetitions);
            std::printf("  typical / worst              %.3f / %.1f ms; %ld over %.0f ms\n", stalls.typicalMs,
                        stalls.worstMs, stalls.overTargetOfBlocks, TARGET_BLOCK_MS);
        }
        std::printf("\nevent loop busy without waiting (%zu spans)\n", application.spansMs().size());
        std::printf("  longest                      %.1f ms  (target under %.0f ms: %s), begun by %s\n",
                    application.longestMs(), TARGET_BLOCK_MS,
                    verdict(application.longestMs() < TARGET_BLOCK_MS),
                    qPrintable(application.longestOpener()));
        std::printf("                               this thread ran %.1f ms of it\n",
                    application.longestCpuMs());
        std::printf("  most running in one span     %.1f ms  (target under %.0f ms: %s), begun by %s\n",
                    application.mostCpuMs(), TARGET_BLOCK_MS,
                    verdict(application.mostCpuMs() < TARGET_BLOCK_MS),
                    qPrintable(application.mostCpuOpener()));
        std::printf("  99th percentile              %.2f ms; %ld spans over %.0f ms\n",
                    percentile(application.spansMs(), 0.99),
                    countOver(application.spansMs(), TARGET_BLOCK_MS), TARGET_BLOCK_MS);
        if (heartbeat.enabled()) {
            std::printf("heartbeat lateness every %d ms (%zu beats)\n", arguments->heartbeatMs,
                        heartbeat.latenessMs().size());
            std::printf("  longest                      %.1f ms  (target under %.0f ms: %s); this thread ran"
                        " %.1f ms of that wait\n",
                        heartbeat.worstMs(), TARGET_BLOCK_MS, verdict(heartbeat.worstMs() < TARGET_BLOCK_MS),
                        heartbeat.worstCpuMs());
            std::printf("  99th percentile              %.2f ms; %ld beats over %.0f ms late\n",
                        percentile(heartbeat.latenessMs(), 0.99),
                        countOver(heartbeat.latenessMs(), TARGET_BLOCK_MS), TARGET_BLOCK_MS);
        }
        std::printf("\nupdates (good exchanges) per scanner per second\n");
        std::printf("  min / mean / max             %.3f / %.3f / %.3f\n",
                    *std::min_element(rates.begin(), rates.end()), mean,
                    *std::max_element(rates.begin(), rates.end()));
        std::printf("  in all                       %ld = %.2f per second; %ld failed exchanges\n", total,
                    static_cast<double>(total) / seconds, exchanges.failed());
        std::printf("  sent on the line in all      %.2f requests per second (of every kind, by the port's"
                    " count)\n",
                    sent / seconds);
        std::printf("  line time of these exchanges %.1f s of %.1f s = %.0f %% busy\n",
                    exchanges.lineMs() / 1000, seconds, exchanges.lineMs() / elapsedMs * 100);
        std::printf(
            "line allows, status reads      1000 / %.2f ms per exchange = %.2f per second / %d = %.3f per"
            " scanner\n",
            statusMs, 1000 / statusMs, arguments->scanners, linePerScanner);
        std::printf("  ratio mean / allowance       %.3f\n", mean / linePerScanner);
        std::printf(
            "line allows, requests sent     1000 / %.2f ms per exchange = %.2f per second / %d = %.3f per"
            " scanner\n",
            mixMs, 1000 / mixMs, arguments->scanners, mixPerScanner);
        std::printf(
            "  the %ld exchanges            %ld status reads (%.2f ms each), %ld identity reads (%.2f ms"
            " each), %ld others\n",
            exchanged, exchanges.statusReads(), statusMs, exchanges.identityReads(), identityMs,
            exchanged - exchanges.statusReads() - exchanges.identityReads());
        std::printf("  ratio mean / allowance       %.3f\n", mean / mixPerScanner);
        std::printf("network tick allows            %.3f per scanner (one poll step per %d ms)\n",
                    tickPerScanner, gui::services::intervals().networkTick);
        if (tickPerScanner < mixPerScanner) {
            std::printf("  ratio mean / allowance       %.3f  (the tick, not the line, is the limit here)\n",
                        mean / tickPerScanner);
        }
        if (notices.count > noticesBefore) {
            std::printf("\n%d notices during the measured span (see above): the figures include them\n",
                        notices.count - noticesBefore);
        }
        std::fflush(stdout);
        // The icons go with the program, below: they are not looked at then.
        application.watch(nullptr);
    }
    gui::services::Notices::install(nullptr);
    return 0;
}
