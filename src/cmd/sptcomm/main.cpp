// sptcomm: the SptComm program. See --help.
#include "gui/app/QuietExit.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// How long the network runs before --screenshot takes its picture: time for
// every scanner to answer a few polls.
constexpr int SCREENSHOT_SETTLE_MS = 3000;

// Milliseconds since this process was started by the system, so that the
// figures include loading the libraries; -1 when /proc cannot tell.
double millisecondsSinceProcessStart() {
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: fields are counted
    // from the last ')'.
    const qsizetype end = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    // Field 22 of the line (starttime, in clock ticks since boot) is the
    // 20th after the name.
    constexpr int START_TIME_FIELD = 19;
    if (end < 0 || fields.size() <= START_TIME_FIELD) {
        return -1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double started = fields[START_TIME_FIELD].toDouble() / ticks * 1000.0;
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - started;
}

// Resident memory of this process in kB; -1 when /proc cannot tell.
long residentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QString error;
    const std::optional<gui::app::StartOptions> options = gui::app::StartOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "sptcomm: %s\nTry 'sptcomm --help'.\n", qPrintable(error));
        return 2;
    }
    if (options->help) {
        std::fputs(qPrintable(gui::app::StartOptions::usage()), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("sptcomm " SPT_VERSION);
        return 0;
    }
    if (!displayAvailable()) {
        std::fputs(
            "sptcomm: no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
            stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName("Talvo");
    QApplication::setApplicationName("SptComm");

    gui::app::SptCommApp app;
    // A logout, a shutdown or Ctrl-C: File > Exit without questions.
    const gui::app::QuietExit quietExit([&app] { app.exitWithoutQuestions(); });
    double shownAfter = -1;
    QObject::connect(&app, &gui::app::SptCommApp::mainWindowShown, &app, [&shownAfter] {
        QApplication::processEvents();
        shownAfter = millisecondsSinceProcessStart();
    });
    double startedAfter = -1;
    // What comes after start-up; it runs in the event loop.
    const auto afterStartup = [&] {
        if (options->exitWhenShown) {
            std::printf(
                "main window shown after %.0f ms\nstart-up complete after %.0f ms\nresident memory %ld kB\n",
                shownAfter, startedAfter, residentKilobytes());
            QApplication::exit(0);
        } else if (!options->screenshot.isEmpty()) {
            QTimer::singleShot(SCREENSHOT_SETTLE_MS, &app, [&] {
                const bool saved = app.mainFrame()->grab().save(options->screenshot, "PNG");
                if (!saved) {
                    std::fprintf(stderr, "sptcomm: could not save %s\n", qPrintable(options->screenshot));
                }
                QApplication::exit(saved ? 0 : 1);
            });
        }
    };
    // Start-up ends inside start() without a splash window, and in the event
    // loop after the splash window with one.
    bool startupEnded = false;
    QObject::connect(&app, &gui::app::SptCommApp::startupFinished, &app, [&](bool running) {
        if (running) {
            startedAfter = millisecondsSinceProcessStart();
            QTimer::singleShot(0, &app, afterStartup);
        } else {
            startupEnded = true;
            QApplication::exit(1);
        }
    });
    if (!app.start(*options)) {
        return 1;
    }
    const int code = QApplication::exec();
    // A start-up that closed the main window may have ended the event loop
    // itself, as the last window closed.
    return startupEnded ? 1 : code;
}
