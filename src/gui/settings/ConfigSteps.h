#pragma once
// Steps the configuration commands share: a modal dialog run through Prompts,
// and the configuration read and write of the scanner's settings image.
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/SettingsImage.h"
#include "gui/settings/ConfigCommandContext.h"

#include <functional>
#include <optional>

class QDialog;

namespace gui::settings {

// The dialog ran and the operator pressed OK.
bool dialogAccepted(QDialog& dialog);

// "Communications Error" in the "Comm Notice".
void tellCommunicationsError();

// ReadIdentity with `attempts`; `then` gets the image, or nothing when the
// scanner did not give one (the caller tells the operator as it must).
void readScannerImage(const ConfigCommandContext& context, core::protocol::Attempts attempts,
                      std::function<void(std::optional<core::settings::SettingsImage>)> then);

// ReadIdentity with `attempts`; `then` gets the image, or is not called after
// the communications notice.
void readScannerSettings(const ConfigCommandContext& context, core::protocol::Attempts attempts,
                         std::function<void(core::settings::SettingsImage)> then);

// WriteConfigPage of an image whose write header is prepared (its selector
// set), sent once; `then` gets whether the scanner took it. The change record
// gets `action` and what differs from `before`, the image as read.
void writeScannerSettings(const ConfigCommandContext& context, const core::settings::SettingsImage& before,
                          const core::settings::SettingsImage& image, const char* action,
                          std::function<void(bool written)> then);

} // namespace gui::settings
