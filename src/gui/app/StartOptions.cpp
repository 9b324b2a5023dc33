/*
 * Turns the command-line arguments into StartOptions in one pass, skipping arguments[0] as the
 * program name. Any bad input returns nullopt with a message in error. Options taking a value
 * consume the next argument, and only the first plain argument becomes the file. usage() describes
 * the same options, with the simulated-scanner limits filled in.
 */
#include "gui/app/StartOptions.h"

namespace gui::app {

std::optional<StartOptions> StartOptions::parse(const QStringList& arguments, QString& error) {
    StartOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--no-splash") {
            options.splash = false;
        } else if (argument == "--simulate") {
            // The count is optional: a following argument that parses as an integer is taken as
            // the count. "--simulate 3 net.grf" gives 3 scanners and the file net.grf. "--simulate
            // net.grf" gives the default count and the same file. "--simulate 0" or "--simulate
            // -2" fails the range check.
            options.simulate = DEFAULT_SIMULATED_SCANNERS;
            bool isNumber = false;
            const int count = i + 1 < arguments.size() ? arguments[i + 1].toInt(&isNumber) : 0;
            if (isNumber) {
                if (count < 1 || count > MAX_SIMULATED_SCANNERS) {
                    error = QString("--simulate takes 1 to %1 scanners").arg(MAX_SIMULATED_SCANNERS);
                    return std::nullopt;
                }
                options.simulate = count;
                ++i;
            }
        } else if (argument == "--scenario") {
            if (i + 1 >= arguments.size()) {
                error = "--scenario needs demo or a file name";
                return std::nullopt;
            }
            // The scenario is loaded right here, so a missing or invalid file fails the parse
            // itself. The name is passed in the local 8-bit encoding.
            sim::ParsedScenario loaded = sim::loadScenario(arguments[++i].toLocal8Bit().toStdString());
            if (!loaded.scenario) {
                error = QString("scenario %1").arg(QString::fromLocal8Bit(loaded.error.c_str()));
                return std::nullopt;
            }
            options.scenario = std::move(loaded.scenario);
        } else if (argument == "--exit-when-shown") {
            options.exitWhenShown = true;
        } else if (argument == "--screenshot") {
            if (i + 1 >= arguments.size()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            options.screenshot = arguments[++i];
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--") {
            // "--" ends option parsing. Only the argument right after it can become the file, and
            // only if none was given earlier; anything after that is ignored.
            if (i + 1 < arguments.size() && options.file.isEmpty()) {
                options.file = arguments[i + 1];
            }
            break;
        } else if (argument.startsWith('-') && argument.size() > 1) {
            error = QString("unknown option %1").arg(argument);
            return std::nullopt;
        } else if (options.file.isEmpty()) {
            options.file = argument;
        }
    }
    // This check runs after the loop, so --scenario and --simulate may come in either order.
    if (options.scenario && options.simulate == 0) {
        error = "--scenario plays on the simulated line only: add --simulate";
        return std::nullopt;
    }
    return options;
}

QString StartOptions::usage() {
    // %1 receives the maximum and %2 the default number of simulated scanners, in the order of the
    // arg calls.
    return QString("Usage: sptcomm [options] [file]\n"
                   "Configures and monitors Talvo flame scanners on an RS-485 line.\n"
                   "\n"
                   "  file                 a network (.grf), scanner settings (.spt) or log (.log)\n"
                   "                       file to open at start\n"
                   "  --no-splash          start without the splash window\n"
                   "  --simulate [N]       run against N simulated scanners (1 to %1, default %2) on\n"
                   "                       a pseudo-terminal of this run, and open their network;\n"
                   "                       the stored settings are neither used for the port nor\n"
                   "                       changed, and no first-run questions are asked\n"
                   "  --scenario demo|FILE with --simulate, steer the simulated scanners by the\n"
                   "                       clock: the built-in demonstration (a trip, a scanner\n"
                   "                       missing polls, a silent one; scanners 1 to 4) or FILE\n"
                   "                       (see sptsim --help)\n"
                   "  --exit-when-shown    print the start-up figures (milliseconds from the\n"
                   "                       process start to the main window shown and to the end\n"
                   "                       of start-up, resident memory then) and end\n"
                   "  --screenshot FILE    once started, let the network run for a few seconds,\n"
                   "                       save a picture of the main window to FILE (PNG) and end\n"
                   "  --help, -h           show this text\n"
                   "  --version            show the program's name and version\n")
        .arg(MAX_SIMULATED_SCANNERS)
        .arg(DEFAULT_SIMULATED_SCANNERS);
}

} // namespace gui::app
