#pragma once
// The notices the network's file, log and editing decisions call for, each
// with an OK button. The engine only decides; the window that owns the
// operation shows it.
#include "core/Notice.h"

#include <filesystem>
#include <string>

namespace core::network {

// A file that is not a network file was opened.
Notice notGraphicsFileNotice();

// The setup wizard learned something that has not been saved yet.
Notice unsavedLearningNotice();

// Add refused a scanner.
Notice addressInUseNotice();
Notice tooManyScannersNotice();

// The icons do not fit the window.
Notice windowTooSmallNotice();

// The log file could not be created or opened.
Notice logOpenFailedNotice(const std::filesystem::path& logFile);

// Show Log File was chosen for a network that is not logging.
Notice logNotEnabledNotice();

// Log files are not made by File New.
Notice newLogRefusedNotice();

// A log file that an open network is writing was opened as a document.
Notice logInUseNotice(const std::filesystem::path& logFile);

} // namespace core::network
