#pragma once
// "Save Scanner History (items 1-4 above)": the identity, temperatures, faults
// and first-out messages of one scanner, with its log lines, as a text file
// for the service department.
#include "core/io/AtomicFile.h"
#include "core/protocol/FirmwareVersion.h"
#include "core/protocol/FirstOutList.h"
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core::analysis {

struct ServiceInfoInput {
    // What the File Editor holds: the scanner's name, its packed serial number
    // (bytes 67-69 as one 24-bit number), its firmware and the reason code of
    // its last status record (byte 29).
    std::string scannerName;
    uint32_t packedSerial = 0;
    protocol::FirmwareVersion firmware;
    uint8_t reasonCode = 0;
    // The settings image just read from the scanner.
    settings::SettingsImage image;
    // The network log's lines for this scanner, already collected (each ending
    // in "\n"); nothing when logging is off.
    std::optional<std::string> collectedLog;
};

struct ServiceInfo {
    // The file's content, written byte for byte: lines end in "\n" except
    // inside the first-out list, which keeps its "\r\n".
    std::string text;
    // A first-out pointer above 25 is reported as the first-out report does.
    std::optional<Notice> notice;
};

// Firmware 5.6 and later report the minimum and maximum temperature, older the
// maximum from byte 58; 5.7 and later list the first-out records, older give
// the reason code's first-out text. The image's own firmware bytes decide, as
// they decide how the image is laid out.
ServiceInfo serviceInfo(const ServiceInfoInput& input);

// "%Y-%m-%d %H%M%S" of a local time; empty when it cannot be formatted.
std::string serviceInfoTimeText(const std::tm& localTime);

// The proposed file name, "<name>_ServiceInfo <time>". A '/' of the scanner's
// name would turn the name into a path, so it becomes '_'.
std::string serviceInfoFileName(std::string_view scannerName, std::string_view timeText);

// Replaces the file atomically: a failed save leaves an existing file whole.
io::FileResult saveServiceInfo(const std::filesystem::path& path, std::string_view text);

} // namespace core::analysis
