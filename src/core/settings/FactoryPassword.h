#pragma once
// Factory access to the File Editor. A service technician types either the
// fixed factory password (only once the program has finished starting) or the
// day password of this very scanner, which support derives from a service
// secret that never leaves the service desk and the technician's program:
//
//     first 8 lowercase hex digits of HMAC-SHA256(secret, "<serial>:<YYYY-MM-DD>")
//
// with <serial> the scanner's six serial digits ("%06X" of the packed value).
// A day password stays good for three days either side of its date, so a
// technician in another time zone, or one who asked the day before, still
// gets in; case does not matter, as it is read over the telephone.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core::settings {

// The fixed factory password the program ships with; a site may replace it in
// its settings.
inline constexpr const char* FACTORY_PASSWORD_DEFAULT = "K&rop5831";
// What a refused factory password is told, in the window and on the
// command line alike.
inline constexpr const char* FACTORY_PASSWORD_REFUSED_CAPTION = "Password Notice";
inline constexpr const char* FACTORY_PASSWORD_REFUSED_TEXT = "Incorrect Password:  Access Denied!";
// The longest entry the password field takes.
inline constexpr std::size_t FACTORY_ENTRY_MAX_LENGTH = 16;
// Days either side of today whose day password is accepted.
inline constexpr int DAY_PASSWORD_SPAN_DAYS = 3;
inline constexpr std::size_t DAY_PASSWORD_LENGTH = 8;

// "YYYY-MM-DD".
std::string isoDate(std::chrono::year_month_day date);

// The day password of the scanner with the packed serial `serialValue` for
// `date`; empty when there is no secret.
std::string dayPassword(std::string_view secret, uint32_t serialValue, std::chrono::year_month_day date);

// Whether `entry` opens factory access on `today`: the fixed password exactly
// (never when empty, and only once start-up is complete), or in any case one
// of the day passwords from three days before to three days after today.
// Entries longer than the field takes are refused whatever they hold.
bool acceptsFactoryEntry(std::string_view entry, std::string_view fixedPassword, bool startupComplete,
                         std::string_view secret, uint32_t serialValue, std::chrono::year_month_day today);

} // namespace core::settings
