/*
 * Assembles the service-information text file in a fixed order: heading, identity, temperatures,
 * faults, first-out messages, then the collected log. Also proposes a file name and writes the
 * file. serviceInfo fills ServiceInfo's notice as a side effect of the first-out block, so the
 * notice is only meaningful after the text is built.
 */
#include "core/analysis/HistoryServiceInfo.h"

#include "core/analysis/HistoryFormat.h"
#include "core/protocol/FaultText.h"
#include "core/protocol/FirstOutText.h"

#include <algorithm>
#include <vector>

namespace core::analysis {

namespace {

std::string identityBlock(const ServiceInfoInput& input) {
    // The serial number is the packed value in six hex digits, so 0x012345 prints "012345". The
    // SB/MB code comes from the image, not from the caller's fields.
    return "Scanner Name: " + input.scannerName + " \n" +
           historyFormat("Serial Number: %06X \n", static_cast<unsigned>(input.packedSerial)) +
           "Product Code: " + (input.image.isSbProduct() ? "SB" : "MB") + "  \n" +
           "Firmware: " + input.firmware.text() + " \n\n";
}

std::string temperatureBlock(const settings::SettingsImage& image) {
    // When the image gives a minimum, the block shows both lines. Otherwise it shows only the
    // maximum.
    if (const std::optional<int> minimum = image.minTemperature()) {
        return historyFormat("Min. Recorded Temperature: %d C \nMax. Recorded Temperature: %d C \n\n",
                             *minimum, image.maxTemperature());
    }
    return historyFormat("Max. Recorded Temperature: %d C \n\n", image.maxTemperature());
}

// Each fault gets its own line indented two spaces. A blank line closes the block either way.
std::string faultBlock(uint32_t faultWord) {
    const std::vector<std::string> lines = protocol::faultLines(faultWord);
    if (lines.empty()) {
        return "No current scanner faults\n\n";
    }
    std::string block = "Current scanner faults:\n";
    for (const std::string& line : lines) {
        block += "  " + line + "\n";
    }
    return block + "\n";
}

std::string firstOutBlock(const ServiceInfoInput& input, ServiceInfo& info) {
    // The image's own firmware bytes pick the form. Below 5.7 only the caller's reason code is
    // used.
    if (!input.image.firmwareAtLeast(5, 7)) {
        return "First Out Message: " + protocol::legacyFirstOutText(input.reasonCode);
    }
    protocol::FirstOutList list = protocol::firstOutList(input.image.bytes);
    // Copied before the pointer check, so the notice is passed on even when the ring turns out
    // empty.
    info.notice = list.notice;
    if (list.pointer == 0) {
        return "No First Out Messages";
    }
    // Ends without a line end. serviceInfo adds the "\n\n" before the log.
    return "Scanner First Out Messages. Ordered most recent to oldest:\n" + list.text;
}

} // namespace

ServiceInfo serviceInfo(const ServiceInfoInput& input) {
    ServiceInfo info;
    info.text = "Scanner Service Information. Created by Talvo Software version 7.1 \n\n";
    info.text += identityBlock(input);
    info.text += temperatureBlock(input.image);
    info.text += faultBlock(input.image.faultCode());
    info.text += firstOutBlock(input, info);
    info.text += "\n\n";
    // With no collected log, the file ends in "Logging disabled."
    info.text += input.collectedLog ? *input.collectedLog : std::string("Logging disabled.");
    return info;
}

std::string serviceInfoTimeText(const std::tm& localTime) {
    char text[64];
    // strftime returns 0 when the result does not fit or is empty, which yields an empty string.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H%M%S", &localTime);
    return std::string(text, length);
}

std::string serviceInfoFileName(std::string_view scannerName, std::string_view timeText) {
    std::string name(scannerName);
    // Only '/' is replaced. "Unit/1" becomes "Unit_1_ServiceInfo <time>".
    std::ranges::replace(name, '/', '_');
    return name + "_ServiceInfo " + std::string(timeText);
}

io::FileResult saveServiceInfo(const std::filesystem::path& path, std::string_view text) {
    // The text's bytes go to the file unchanged, with no conversion of line ends or encoding.
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return io::writeFileAtomically(path, bytes);
}

} // namespace core::analysis
