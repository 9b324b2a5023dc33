/*
 * Shared steps for the configuration commands: a modal run through the Prompts service, the
 * communications notice, and the read and write of the scanner's settings image over the context's
 * CommandExchange. The reads and the write are asynchronous: each hands its result to a `then`
 * callback once the exchange answers, so a caller chains its next step inside that callback rather
 * than after the call.
 */
#include "gui/settings/ConfigSteps.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/CommandSet.h"
#include "core/settings/SettingsChanges.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"
#include "gui/settings/CommandExchange.h"

#include <QDialog>

#include <utility>

namespace gui::settings {

// Any result other than Accepted, Cancel included, gives false.
bool dialogAccepted(QDialog& dialog) {
    return services::Prompts::current().exec(dialog) == QDialog::Accepted;
}

void tellCommunicationsError() {
    services::Notices::current().show({std::string(core::analysis::COMM_NOTICE_CAPTION),
                                       std::string(core::analysis::COMMUNICATIONS_ERROR_TEXT)});
}

void readScannerImage(const ConfigCommandContext& context, core::protocol::Attempts attempts,
                      std::function<void(std::optional<core::settings::SettingsImage>)> then) {
    // Only the exchange pointer is captured, not the context, and reply() is read only when the
    // exchange was accepted, since a refused one leaves no image to parse.
    CommandExchange* exchange = context.exchange;
    exchange->run(core::protocol::CommandSet().readIdentity(context.address), attempts,
                  [exchange, then = std::move(then)](bool accepted) {
                      then(accepted ? core::settings::SettingsImage::fromBytes(exchange->reply())
                                    : std::nullopt);
                  });
}

void readScannerSettings(const ConfigCommandContext& context, core::protocol::Attempts attempts,
                         std::function<void(core::settings::SettingsImage)> then) {
    readScannerImage(context, attempts,
                     [then = std::move(then)](std::optional<core::settings::SettingsImage> image) {
                         // Both a refused exchange and a reply that fromBytes could not turn into
                         // an image end the chain here with the notice, so `then` only ever runs
                         // with a real image.
                         if (!image) {
                             tellCommunicationsError();
                             return;
                         }
                         then(*image);
                     });
}

void writeScannerSettings(const ConfigCommandContext& context, const core::settings::SettingsImage& before,
                          const core::settings::SettingsImage& image, const char* action,
                          std::function<void(bool written)> then) {
    // Sent with a single attempt; the change record is built from `before` against `image`, so the
    // record holds what differs from the image as read.
    context.exchange->runWrite(
        core::protocol::CommandSet().writeConfigPage(context.address, image.bytes, image.selector()),
        core::protocol::Attempts{1}, action, core::settings::imageChanges(before, image), std::move(then));
}

} // namespace gui::settings
