#pragma once
// "factory-password": the day password that opens factory access in the File
// Editor for one scanner, for support to read out to a technician.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sptctl {

int runFactoryPassword(const std::vector<std::string>& words);

// The serial number as printed on the scanner, one to six decimal digits,
// as its packed value (512345 -> 0x512345); nullopt for anything else.
std::optional<uint32_t> parsePrintedSerial(const std::string& text);

// "YYYY-MM-DD" of a real calendar day; nullopt for anything else.
std::optional<std::chrono::year_month_day> parseIsoDate(const std::string& text);

} // namespace sptctl
