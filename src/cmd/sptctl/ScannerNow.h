#pragma once
// What a scanner runs with now, read the way the File Editor reads it when it
// opens: the settings image, then the live status (whose active file and
// flame state the image does not tell).
#include "LinkSession.h"

#include "core/protocol/StatusRecord.h"
#include "core/settings/SettingsImage.h"

#include <optional>

namespace sptctl {

struct ScannerNow {
    core::settings::SettingsImage image;
    core::protocol::StatusRecord status;
};

// Nothing, after telling standard error why, when either read fails.
std::optional<ScannerNow> readScanner(LinkSession& session, core::link::CommMessage& message,
                                      uint8_t address);

} // namespace sptctl
