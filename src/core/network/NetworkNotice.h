#pragma once
// What the network engine wants the operator told: the caption, text and icon
// of one message box with an OK button. The engine only decides; the window
// that owns the operation shows it.
#include <filesystem>
#include <string>

namespace core::network {

enum class NoticeIcon { None, Warning };

struct NetworkNotice {
    std::string caption;
    std::string text;
    NoticeIcon icon = NoticeIcon::None;

    bool operator==(const NetworkNotice&) const = default;
};

// A file that is not a network file was opened.
NetworkNotice notGraphicsFileNotice();

// The setup wizard learned something that has not been saved yet.
NetworkNotice unsavedLearningNotice();

// Add refused a scanner.
NetworkNotice addressInUseNotice();
NetworkNotice tooManyScannersNotice();

// The icons do not fit the window.
NetworkNotice windowTooSmallNotice();

// The log file could not be created or opened.
NetworkNotice logOpenFailedNotice(const std::filesystem::path& logFile);

// Show Log File was chosen for a network that is not logging.
NetworkNotice logNotEnabledNotice();

// Log files are not made by File New.
NetworkNotice newLogRefusedNotice();

// A log file that an open network is writing was opened as a document.
NetworkNotice logInUseNotice(const std::filesystem::path& logFile);

} // namespace core::network
