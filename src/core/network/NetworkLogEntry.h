#pragma once
// The texts of the network log: its file name, the created and closed lines,
// and the status and file-change entries. Times are handed in as local
// broken-down time and formatted here without the C locale's help, so an entry
// reads the same whatever locale the program runs in.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace core::network {

// Flame state of an icon that sees its flame; such entries carry no reason.
inline constexpr int FLAME_STATE_ON = 1;

// The log beside a network file: Boiler.grf logs to Boiler.log. A network file
// that itself ends in ".log" logs to "<name>.log.log", so the log can never
// replace the network file.
std::filesystem::path logFileName(const std::filesystem::path& networkFile);

// "mm-dd-yy  hh:mm:ss AM" (two spaces): the created and closed lines.
std::string logTimeText(const std::tm& time);

// "mm-dd-yy    hh:mm:ss AM" (four spaces): the entries.
std::string entryTimeText(const std::tm& time);

// "Scanner Log file created: " and the time.
std::string createdLine(const std::tm& time);

// "Scanner Log file closed: ", the time, a line feed and "End of Log File"
// without a line end: the last bytes of a finished log.
std::string closedLines(const std::tm& time);

// Address column (27 characters), name padded to 25, time padded to 28, the
// flame-state text padded to 22 and, unless the flame is on, the reason text
// padded to 20. Longer texts are kept whole.
std::string statusEntryText(int address, std::string_view name, int flameState, std::string_view flameText,
                            std::string_view reasonText, const std::tm& time);

// The same first three columns, then "Config File changed from X to Y". A
// letter that is not printable (an icon that has not shown a file yet has 0)
// is written as '?', so no control byte reaches the text file.
std::string fileChangeEntryText(int address, std::string_view name, char oldLetter, char newLetter,
                                const std::tm& time);

// "TOUT", "CRC" and "Undefined Comm Error", compared exactly: the watchdog's
// "TOUT " with its trailing space is not one of them.
bool isCommErrorText(std::string_view flameText);

// Whether the network window's tick writes a status entry for an icon whose
// texts went from the previous ones to the current ones: communication errors
// only when the operator asked for them, and otherwise only on a change.
bool statusEntryDue(std::string_view previousFlameText, std::string_view previousReasonText,
                    std::string_view flameText, std::string_view reasonText, bool logCommErrors);

} // namespace core::network
