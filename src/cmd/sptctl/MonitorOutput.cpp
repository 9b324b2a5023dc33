/*
 * Turns an icon's state into a ScannerReading and renders it either as a JSON object or as one row
 * of a terminal table. readingOf copies from the icon and its view, and sameState decides whether
 * a change is worth a JSON line. tableScreen builds the whole screen as one string: it starts at
 * cursor home, follows each line with clear-to-end-of-line and ends with clear-below, so an
 * earlier, longer screen leaves nothing behind.
 */
#include "MonitorOutput.h"

#include "core/network/ScannerReason.h"
#include "core/protocol/FaultText.h"

#include <cstdio>

namespace sptctl {

namespace {

// ANSI: cursor home, clear to the end of the line, clear to the end of the
// screen. Clearing behind each line instead of the whole screen first keeps
// the table from flickering.
constexpr const char* HOME = "\x1b[H";
constexpr const char* CLEAR_LINE = "\x1b[K";
constexpr const char* CLEAR_BELOW = "\x1b[J";

// strftime returns 0 when the result does not fit in 64 bytes, and the buffer contents are then
// unusable, so an empty string is returned instead.
std::string timeText(const std::tm& time, const char* format) {
    char text[64];
    return std::strftime(text, sizeof text, format, &time) > 0 ? text : "";
}

// The first snprintf, with a null buffer, only measures the text. The buffer gets one extra byte
// for the terminating NUL, which resize then drops. A negative (encoding error) or zero length
// gives an empty string.
std::string formatted(const char* format, auto... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, values...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// "bit 3      Over Temperature" -> "Over Temperature".
std::string faultName(const std::string& line) {
    // Lines that do not start with "bit " are returned unchanged.
    if (line.rfind("bit ", 0) != 0) {
        return line;
    }
    // gap is the space after the bit number, and start is the first non-space after it. For "bit 3
    // Over Temperature", gap is 5 and start is 11, giving "Over Temperature". With no gap, or only
    // spaces after it, the whole line is kept.
    const std::size_t gap = line.find(' ', 4);
    const std::size_t start = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
    return start == std::string::npos ? line : line.substr(start);
}

// Fault names are separated by ", ", with none before the first.
std::string joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) {
        text += (text.empty() ? "" : ", ") + faultName(fault);
    }
    return text;
}

} // namespace

// statusKnown, signalDb, thresholdDb, temperature, commErrors, serial, address and name are left
// out of the comparison.
bool ScannerReading::sameState(const ScannerReading& other) const {
    return evaluated == other.evaluated && flameState == other.flameState && flameText == other.flameText &&
           reasonText == other.reasonText && activeFile == other.activeFile && faults == other.faults &&
           errorText == other.errorText;
}

ScannerReading readingOf(const core::network::IconPoll& icon) {
    const core::network::FlameIconView& view = icon.view();
    ScannerReading reading;
    reading.address = icon.address();
    reading.name = icon.name();
    // The reading counts as evaluated once the icon has taken at least one poll step.
    reading.evaluated = icon.pollStepCount() > 0;
    // In its COMM ERROR state the icon hides what it last read: it is no
    // longer the scanner's.
    reading.statusKnown = icon.statusKnown() && view.barShown();
    reading.flameState = static_cast<int>(icon.flameState());
    reading.flameText = view.flameStateText();
    reading.reasonText = core::network::loggedReasonText(icon.status(), icon.reasonText());
    reading.activeFile = view.shownFileLetter();
    // Without a known status, these fields keep their defaults (0.0 and empty), which readingJson
    // omits and tableScreen leaves blank.
    if (reading.statusKnown) {
        reading.signalDb = view.bar().signalDb;
        reading.thresholdDb = icon.status().thresholdDisplayDb();
        reading.temperature = view.temperature().text;
        reading.faults = core::protocol::faultLines(icon.status().faultWord());
    }
    reading.commErrors = icon.errorCount();
    reading.errorText = icon.errorText();
    reading.serial = icon.serialNumber();
    return reading;
}

// Takes the icon's flameState cast to int. Anything outside 1 to 4, including the ScannerReading
// default of 0, gives "unknown".
std::string flameStateName(int flameState) {
    switch (flameState) {
    case 1:
        return "flameOn";
    case 2:
        return "flameOff";
    case 3:
        return "commError";
    case 4:
        return "criticalFault";
    default:
        return "unknown";
    }
}

// The timestamp carries no zone offset: the tm is written as given.
std::string isoTime(const std::tm& time) {
    return timeText(time, "%Y-%m-%dT%H:%M:%S");
}

// Keys come in a fixed order. activeFile becomes an empty string when it is 0, and serial is added
// only when it is nonzero.
JsonObject readingJson(const ScannerReading& reading, const std::tm& time) {
    JsonObject out;
    out.add("time", isoTime(time))
        .add("address", reading.address)
        .add("name", reading.name)
        .add("flameState", reading.flameState)
        .add("state", flameStateName(reading.flameState))
        .add("flameText", reading.flameText)
        .add("reasonText", reading.reasonText)
        .add("activeFile", reading.activeFile ? std::string(1, reading.activeFile) : std::string())
        .add("statusKnown", reading.statusKnown);
    if (reading.statusKnown) {
        out.add("signalDb", reading.signalDb)
            .add("thresholdDb", reading.thresholdDb)
            .add("temperature", reading.temperature)
            .add("faults", reading.faults);
    }
    out.add("commErrors", reading.commErrors).add("errorText", reading.errorText);
    if (reading.serial != 0) {
        out.add("serial", reading.serial);
    }
    return out;
}

std::string tableScreen(const std::string& title, const std::vector<ScannerReading>& readings,
                        const std::tm& time) {
    // Each line is written over the previous screen's line at the same position instead of
    // clearing first.
    std::string screen = HOME;
    const auto line = [&screen](const std::string& text) { screen += text + CLEAR_LINE + "\n"; };
    line(title + "   " + timeText(time, "%Y-%m-%d %H:%M:%S") + "   (Ctrl-C ends)");
    line("");
    // The heading uses the same field widths as the rows so the columns line up. The widths are
    // minimums, so a longer value pushes later columns to the right.
    line(formatted("%-4s %-16s %-11s %8s %8s %-6s %-14s %-6s %s", "Addr", "Name", "Flame", "Signal", "Thresh",
                   "File", "Temperature", "Comm", "Faults / reason"));
    for (const ScannerReading& reading : readings) {
        // "..." stands in for the flame text until the icon has evaluated an exchange.
        const std::string flame = reading.evaluated ? reading.flameText : "...";
        const std::string signal = reading.statusKnown ? formatted("%6.2f", reading.signalDb) : "";
        const std::string threshold = reading.statusKnown ? formatted("%6.2f", reading.thresholdDb) : "";
        const std::string file = reading.activeFile ? std::string("File ") + reading.activeFile : "";
        std::string notes = joined(reading.faults);
        // The reason follows the faults after "; ", and only when the state is not 1 ("flameOn" in
        // flameStateName).
        if (reading.flameState != 1 && !reading.reasonText.empty()) {
            notes += (notes.empty() ? "" : "; ") + reading.reasonText;
        }
        // Three errors, for example, show as "3 " followed by the last error text.
        const std::string comm =
            reading.commErrors == 0 ? "ok" : std::to_string(reading.commErrors) + " " + reading.errorText;
        line(formatted("%-4d %-16s %-11s %8s %8s %-6s %-14s %-6s %s", reading.address, reading.name.c_str(),
                       flame.c_str(), signal.c_str(), threshold.c_str(), file.c_str(),
                       reading.temperature.c_str(), comm.c_str(), notes.c_str()));
    }
    // Clearing below removes rows left over from a screen that had more lines.
    return screen + CLEAR_BELOW;
}

} // namespace sptctl
