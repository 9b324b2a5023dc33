/*
 * Decides factory access the way the Factory Password dialog does. It combines the fixed password
 * from the user's settings, the stored service secret for day passwords and today's local calendar
 * day, and hands all of them to acceptsFactoryEntry.
 */
#include "FactoryAccess.h"

#include "UserSettings.h"

#include "core/settings/FactoryPassword.h"

#include <ctime>

namespace sptctl {

std::chrono::year_month_day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below.
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

bool factoryAccessGranted(const std::string& entry, uint32_t packedSerial) {
    const std::string fixed =
        userSetting(FIXED_PASSWORD_SETTING).value_or(core::settings::FACTORY_PASSWORD_DEFAULT);
    // The command line runs only once its program has started.
    constexpr bool startupComplete = true;
    // A setting that is present but empty counts as absent, so the shipped default still applies.
    return core::settings::acceptsFactoryEntry(entry, fixed.empty() ? core::settings::FACTORY_PASSWORD_DEFAULT : fixed,
                                               startupComplete, userSecret(SECRET_SETTING).value_or(std::string()),
                                               packedSerial, localToday());
}

} // namespace sptctl
