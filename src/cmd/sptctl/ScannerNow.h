#pragma once
// What a scanner runs with now, read the way the File Editor reads it when it
// opens: the settings image, then the live status (whose active file and
// flame state the image does not tell).
#include "LinkSession.h"

#include "core/protocol/StatusRecord.h"
#include "core/settings/SettingsImage.h"

#include <optional>
#include <string>

namespace sptctl {

struct ScannerNow {
    core::settings::SettingsImage image;
    core::protocol::StatusRecord status;
};

// Nothing, after telling standard error why, when either read fails.
std::optional<ScannerNow> readScanner(LinkSession& session, core::link::CommMessage& message,
                                      uint8_t address);

// Reads only the settings image, trying up to `attempts` times. Empty, with
// the reason in `problem`, when no usable reply came.
std::optional<core::settings::SettingsImage> readSettings(LinkSession& session,
                                                          core::link::CommMessage& message, uint8_t address,
                                                          int attempts, std::string& problem);

} // namespace sptctl
