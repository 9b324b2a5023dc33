/*
 * Prints the day password for one scanner from its printed serial number, a day and the service
 * secret. The serial and the optional --date are checked first. The secret then comes from
 * --secret-file if given, otherwise from the user's settings, and an empty secret stops the
 * command with exit 1. parsePrintedSerial and parseIsoDate are also declared for other callers.
 */
#include "FactoryCommands.h"

#include "Arguments.h"
#include "FactoryAccess.h"
#include "UserSettings.h"

#include "core/io/AtomicFile.h"
#include "core/settings/FactoryPassword.h"

#include <iostream>

namespace sptctl {

namespace {

// A secret is a line of text; a file much larger was chosen by mistake.
constexpr std::size_t SECRET_FILE_LIMIT = 64 * 1024;

// An empty text is not all digits, so it is refused as a serial or a date field.
bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The file's text without its line end; a secret file written with echo or
// an editor has one that does not belong to the secret.
std::string secretFromFile(const std::string& path) {
    requirePrivate(path);
    std::vector<uint8_t> bytes;
    // A file over the limit or one that cannot be read becomes a usage error with the reader's
    // reason.
    const core::io::FileResult read = core::io::readWholeFile(path, SECRET_FILE_LIMIT, bytes);
    if (!read.ok) {
        throw UsageError{"cannot read the secret file: " + read.error};
    }
    std::string secret(bytes.begin(), bytes.end());
    // Only one line end is removed: "abc\n\n" leaves "abc\n", and a lone trailing "\r" with no
    // "\n" is kept.
    if (secret.ends_with('\n')) {
        secret.pop_back();
        if (secret.ends_with('\r')) {
            secret.pop_back();
        }
    }
    return secret;
}

} // namespace

std::optional<uint32_t> parsePrintedSerial(const std::string& text) {
    // Digits only and at most six of them. This keeps hexadecimal letters out, so stoul cannot
    // throw, and the value fits in 24 bits.
    if (!allDigits(text) || text.size() > 6) {
        return std::nullopt;
    }
    // The printed digits are the packed nibbles, so they read as hexadecimal.
    return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

std::optional<std::chrono::year_month_day> parseIsoDate(const std::string& text) {
    // The shape is checked first, so the stoi calls below always get digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !allDigits(text.substr(0, 4)) ||
        !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2))) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{
        std::chrono::year{std::stoi(text.substr(0, 4))},
        std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
        std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    // The shape alone accepts month 13 or a thirtieth of February, and ok() refuses them.
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

int runFactoryPassword(const std::vector<std::string>& words) {
    const Arguments args(words, {"--serial", "--date", "--secret-file"}, {});
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\""};
    }
    const std::string serialText = args.required("--serial");
    const auto serial = parsePrintedSerial(serialText);
    if (!serial) {
        throw UsageError{"--serial must be the scanner's six-digit serial number, not \"" + serialText +
                         "\""};
    }
    // The day defaults to the local calendar day, the same one factory access checks against.
    std::chrono::year_month_day date = localToday();
    if (const auto dateText = args.value("--date")) {
        const auto parsed = parseIsoDate(*dateText);
        if (!parsed) {
            throw UsageError{"--date must be a day as YYYY-MM-DD, not \"" + *dateText + "\""};
        }
        date = *parsed;
    }

    const auto secretFile = args.value("--secret-file");
    // --secret-file wins over the setting, and an empty file gives an empty secret, refused below.
    const std::string secret =
        secretFile ? secretFromFile(*secretFile) : userSecret(SECRET_SETTING).value_or(std::string());
    if (secret.empty()) {
        std::cerr << "sptctl factory-password: no service secret: give --secret-file, or set "
                  << SECRET_SETTING << " in [Settings] of " << userSettingsPath().string() << "\n";
        return 1;
    }
    std::cout << core::settings::dayPassword(secret, *serial, date) << "\n";
    return 0;
}

} // namespace sptctl
