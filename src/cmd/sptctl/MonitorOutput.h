#pragma once
// What `sptctl monitor` prints of each scanner: a reading taken from its icon
// after a tick, one JSON line whenever the scanner's state changes, and the
// live table redrawn in place on a terminal.
#include "Json.h"

#include "core/network/IconPoll.h"

#include <ctime>
#include <string>
#include <vector>

namespace sptctl {

struct ScannerReading {
    int address = 0;
    std::string name;
    // The icon has evaluated at least one exchange: before that it knows
    // nothing to tell.
    bool evaluated = false;
    // A status has been read and is shown (not in the COMM ERROR state).
    bool statusKnown = false;
    int flameState = 0;
    // The texts the network log compares: the flame-state text and the reason.
    std::string flameText;
    std::string reasonText;
    // 'A' to 'D', or 0 before the first reading.
    char activeFile = 0;
    double signalDb = 0.0;
    double thresholdDb = 0.0;
    std::string temperature;
    std::vector<std::string> faults;
    int commErrors = 0;
    std::string errorText;
    uint32_t serial = 0;

    // The state a change of which is reported: not the signal, the
    // temperature or the error count, which move on every poll.
    bool sameState(const ScannerReading& other) const;
};

ScannerReading readingOf(const core::network::IconPoll& icon);

// "flameOn", "flameOff", "commError", "criticalFault".
std::string flameStateName(int flameState);

// "2026-12-13T16:37:56": the time of a JSON line.
std::string isoTime(const std::tm& time);

// One JSON line's object, stamped with the local time `time` (ISO 8601).
JsonObject readingJson(const ScannerReading& reading, const std::tm& time);

// The whole table: cursor home, a heading with the network and the time, a
// line per scanner, each line and the rest of the screen cleared behind it.
std::string tableScreen(const std::string& title, const std::vector<ScannerReading>& readings,
                        const std::tm& time);

} // namespace sptctl
