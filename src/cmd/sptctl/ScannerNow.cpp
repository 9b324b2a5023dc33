/*
 * Reads through a session's message. readScanner asks for the identity page and then the status,
 * decoding each from the procedure's reply. readSettings asks only for the identity page and
 * decodes the first SettingsImage::SIZE bytes of the message's receive buffer.
 */
#include "ScannerNow.h"

#include "core/analysis/HistoryNotices.h"
#include "core/protocol/CommandSet.h"

#include <iostream>

namespace sptctl {

std::optional<ScannerNow> readScanner(LinkSession& session, core::link::CommMessage& message,
                                      uint8_t address) {
    const core::protocol::CommandSet commands;
    ScannerNow now;
    // The identity page is tried up to 2 times and the status up to 5. A failed identity read
    // prints the error and returns before the status is asked for.
    for (const bool identity : {true, false}) {
        const auto request = identity ? commands.readIdentity(address) : commands.readStatus(address);
        const auto result = session.request(message, request, {identity ? 2 : 5});
        if (!result.accepted) {
            std::cerr << core::analysis::COMMUNICATIONS_ERROR_TEXT << "\nscanner " << int(address) << ": "
                      << replyProblem(result.lastStatus, message, address) << "\n";
            return std::nullopt;
        }
        const auto reply = session.procedure(message).reply();
        if (identity) {
            now.image = *core::settings::SettingsImage::fromBytes(reply);
        } else {
            now.status = *core::protocol::StatusRecord::fromBytes(reply);
        }
    }
    return now;
}

std::optional<core::settings::SettingsImage> readSettings(LinkSession& session,
                                                          core::link::CommMessage& message, uint8_t address,
                                                          int attempts, std::string& problem) {
    // One request with `attempts` as its count. When it fails, `problem` gets the reply problem
    // and nothing is returned.
    const auto result =
        session.request(message, core::protocol::CommandSet().readIdentity(address), {attempts});
    if (!result.accepted) {
        problem = replyProblem(result.lastStatus, message, address);
        return std::nullopt;
    }
    return core::settings::SettingsImage::fromBytes(
        std::span(message.rxBuffer).first(core::settings::SettingsImage::SIZE));
}

} // namespace sptctl
