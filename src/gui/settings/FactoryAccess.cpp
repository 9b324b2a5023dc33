#include "gui/settings/FactoryAccess.h"

#include "core/settings/FactoryPassword.h"
#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"
#include "gui/services/Prompts.h"

#include <QDate>

#include <chrono>

namespace gui::settings {

namespace {

bool dialogOpen = false;

std::chrono::year_month_day today() {
    const QDate date = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

bool accepts(const QString& entry, uint32_t serialValue, bool startupComplete) {
    const std::string typed = entry.toStdString();
    // A site may keep only a verifier of the fixed password, which the engine
    // cannot check. Once the settings confirm the entry is that password, the
    // entry is its text; otherwise no text stands for it.
    const bool isFixed =
        services::PasswordDia::builtInCode(services::setting::FACTORY_PASSWORD).matches(entry);
    const std::string secret = services::AppSettings::text(services::setting::FACTORY_SECRET).toStdString();
    return core::settings::acceptsFactoryEntry(typed, isFixed ? typed : std::string(), startupComplete,
                                               secret, serialValue, today());
}

} // namespace

bool askFactoryAccess(QWidget* parent, FactoryPasswordDia::Text which, uint32_t serialValue,
                      bool startupComplete) {
    if (dialogOpen) {
        return false;
    }
    dialogOpen = true;
    struct Closed {
        ~Closed() { dialogOpen = false; }
    } closed;

    FactoryPasswordDia dialog(which, parent);
    if (services::Prompts::current().exec(dialog) != QDialog::Accepted) {
        return false;
    }
    if (accepts(dialog.entry(), serialValue, startupComplete)) {
        return true;
    }
    services::tell(core::settings::FACTORY_PASSWORD_REFUSED_CAPTION,
                   core::settings::FACTORY_PASSWORD_REFUSED_TEXT, core::NoticeIcon::Error);
    return false;
}

} // namespace gui::settings
