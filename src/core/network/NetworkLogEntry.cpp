/*
 * Builds every text of the network log from local broken-down time and padded columns. timeText
 * formats both kinds of time with snprintf and arithmetic instead of strftime, so the result does
 * not depend on the locale. entryColumns gives status and file-change entries the same first three
 * columns. statusEntryDue uses isCommErrorText to decide whether the tick writes a status entry at
 * all.
 */
#include "core/network/NetworkLogEntry.h"

#include "core/io/Padded.h"

#include <cstdio>

namespace core::network {

namespace {

using core::io::padded;

// Keeps the last two decimal digits in 0 to 99, even for a negative value: 2024 gives 24, and -3
// gives (-3 + 100) % 100 = 97, so each %02d field stays two characters wide.
int twoDigits(int value) {
    return ((value % 100) + 100) % 100;
}

std::string timeText(const std::tm& time, const char* gap) {
    const int hour = twoDigits(time.tm_hour) % 24;
    // Maps hour 0 to 12 AM, 12 to 12 PM and 13 to 1 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[64];
    // tm_mon counts from 0, so it is raised by one; tm_year counts from 1900, so 124 becomes 2024
    // and then 24.
    std::snprintf(text, sizeof text, "%02d-%02d-%02d%s%02d:%02d:%02d %s", twoDigits(time.tm_mon + 1),
                  twoDigits(time.tm_mday), twoDigits(time.tm_year + 1900), gap, hour12,
                  twoDigits(time.tm_min), twoDigits(time.tm_sec), hour < 12 ? "AM" : "PM");
    return text;
}

// The two-space lead, the address padded to 5 and twenty blanks make up the 27-character address
// column.
std::string entryColumns(int address, std::string_view name, const std::tm& time) {
    return padded(" ", 2) + padded(std::to_string(address), 5) + padded(" ", 20) + padded(name, 25) +
           padded(entryTimeText(time), 28);
}

char letterText(char letter) {
    // Only 0x20 to 0x7E pass; a zero letter or a byte of 0x80 and above becomes '?', whether char
    // is signed or not.
    return letter >= 0x20 && letter < 0x7F ? letter : '?';
}

} // namespace

std::filesystem::path logFileName(const std::filesystem::path& networkFile) {
    std::filesystem::path log = networkFile;
    // "Boiler.grf" becomes "Boiler.log", but "x.log" stays equal to the network file and so gets
    // ".log" added.
    log.replace_extension(".log");
    if (log == networkFile) {
        log += ".log";
    }
    return log;
}

std::string logTimeText(const std::tm& time) {
    return timeText(time, "  ");
}

std::string entryTimeText(const std::tm& time) {
    return timeText(time, "    ");
}

std::string createdLine(const std::tm& time) {
    return "Scanner Log file created: " + logTimeText(time);
}

std::string closedLines(const std::tm& time) {
    return "Scanner Log file closed: " + logTimeText(time) + "\nEnd of Log File";
}

std::string statusEntryText(int address, std::string_view name, int flameState, std::string_view flameText,
                            std::string_view reasonText, const std::tm& time) {
    std::string entry = entryColumns(address, name, time) + padded(flameText, 22);
    // An icon whose flame is on carries no reason column.
    if (flameState != FLAME_STATE_ON) {
        entry += padded(reasonText, 20);
    }
    return entry;
}

std::string fileChangeEntryText(int address, std::string_view name, char oldLetter, char newLetter,
                                const std::tm& time) {
    return entryColumns(address, name, time) + "Config File changed from " + letterText(oldLetter) + " to " +
           letterText(newLetter);
}

bool isCommErrorText(std::string_view flameText) {
    return flameText == "TOUT" || flameText == "CRC" || flameText == "Undefined Comm Error";
}

bool statusEntryDue(std::string_view previousFlameText, std::string_view previousReasonText,
                    std::string_view flameText, std::string_view reasonText, bool logCommErrors) {
    // An unwanted communication error writes nothing, even when the text changed; otherwise either
    // text changing is enough.
    if (isCommErrorText(flameText) && !logCommErrors) {
        return false;
    }
    return flameText != previousFlameText || reasonText != previousReasonText;
}

} // namespace core::network
