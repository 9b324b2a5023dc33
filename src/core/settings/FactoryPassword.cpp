/*
 * Decides whether an entry opens factory access. An entry is accepted if it is the fixed password
 * (once start-up is complete) or a day password. A day password is the HMAC of the packed serial
 * and an ISO date, cut to 8 hex characters, and is checked for each day from three before to three
 * after today.
 */
#include "core/settings/FactoryPassword.h"

#include "core/io/HmacSha256.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace core::settings {

namespace {

// Characters, not bytes: the field counts what the technician typed.
std::size_t utf8Length(std::string_view text) {
    // Every byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character, so counting
    // those bytes gives the character count.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

} // namespace

std::string isoDate(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

std::string dayPassword(std::string_view secret, uint32_t serialValue, std::chrono::year_month_day date) {
    if (secret.empty()) {
        return {};
    }
    char serial[8];
    // Only the low 24 bits are used, printed as six uppercase hex digits: 0x1234AB gives "1234AB".
    std::snprintf(serial, sizeof serial, "%06X", static_cast<unsigned>(serialValue & 0xFFFFFF));
    const std::string message = std::string(serial) + ":" + isoDate(date);
    return io::toHex(io::hmacSha256(secret, message)).substr(0, DAY_PASSWORD_LENGTH);
}

bool acceptsFactoryEntry(std::string_view entry, std::string_view fixedPassword, bool startupComplete,
                         std::string_view secret, uint32_t serialValue, std::chrono::year_month_day today) {
    // The length limit is applied before either check, so even a correct password is refused when
    // it is too long.
    if (entry.empty() || utf8Length(entry) > FACTORY_ENTRY_MAX_LENGTH) {
        return false;
    }
    // The fixed password is compared exactly, with case mattering, unlike day passwords.
    if (startupComplete && !fixedPassword.empty() && entry == fixedPassword) {
        return true;
    }
    // This checks the byte length. A lowercase conversion byte by byte cannot change it.
    if (secret.empty() || entry.size() != DAY_PASSWORD_LENGTH) {
        return false;
    }
    const std::string typed = lowercase(entry);
    const std::chrono::sys_days middle{today};
    // Arithmetic on sys_days crosses month and year ends, so seven consecutive dates are tried.
    for (int offset = -DAY_PASSWORD_SPAN_DAYS; offset <= DAY_PASSWORD_SPAN_DAYS; ++offset) {
        if (typed == dayPassword(secret, serialValue, middle + std::chrono::days{offset})) {
            return true;
        }
    }
    return false;
}

} // namespace core::settings
