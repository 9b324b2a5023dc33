#pragma once
// Factory access from the command line, decided as the File Editor's Factory
// Password dialog decides it, with what the desktop program keeps in the
// user's settings: the fixed factory password (its shipped value while the
// setting is absent) and the service secret behind the day passwords.
#include <chrono>
#include <cstdint>
#include <string>

namespace sptctl {

// The desktop program's names for the two settings.
inline constexpr const char* SECRET_SETTING = "FactorySecret";
inline constexpr const char* FIXED_PASSWORD_SETTING = "FactoryPassword";

// Today as the scanner's technician sees it: the local calendar day.
std::chrono::year_month_day localToday();

// Whether `entry` opens factory access to the scanner with the packed serial
// number `packedSerial` today. A fixed password the program has replaced by a
// verifier in the settings cannot be checked here; the day passwords still
// can.
bool factoryAccessGranted(const std::string& entry, uint32_t packedSerial);

} // namespace sptctl
