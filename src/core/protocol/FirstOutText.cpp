/*
 * Turns first-out codes and five-byte first-out records into display text. Older firmware reports
 * a small reason code, looked up by index. Newer records hold a code byte and a fault word, and
 * firstOutRecordText prefers the fault lines from FaultText over the code's table text.
 */
#include "core/protocol/FirstOutText.h"

#include "core/io/ByteOrder.h"
#include "core/protocol/FaultText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace core::protocol {

std::string legacyFirstOutText(uint8_t code) {
    static constexpr std::array<std::string_view, 9> texts{
        "No Flame-out detected",
        "Critical Fault in Scanner",
        "Total Flame Failure",
        "Flame Signal at Maximum or Rail Condition",
        "Power Mains Signal Detected (50,60 or 100,120 Hz) ",
        "Non Flame-Like Signal",
        "Strong 1f or solar-like signal",
        "MFFRT - Flame Signal Below Threshold",
        "Noise Signal Detected",
    };
    // Codes 0 to 8 index the table; code 9 gives "Unknown First Out Code 9".
    if (code < texts.size()) {
        return std::string(texts[code]);
    }
    char text[40];
    std::snprintf(text, sizeof text, "Unknown First Out Code %d", code);
    return text;
}

std::string firstOutCodeText(uint8_t code) {
    struct Entry {
        uint8_t code;
        std::string_view text;
    };
    static constexpr std::array<Entry, 15> entries{{
        {0x00, "Critical Fault"},
        {0x20, "Total Flame Loss: Ave Signal Below -54dB"},
        {0x31, "Rail PSL: AC Ave Exceeds AC Ave Max"},
        {0x32, "DC Ave Exceeds DC Ave Max"},
        {0x41, "Band Pass within 4Hz of Main and Main Exceeds 20 Hz Level"},
        {0x42, "Mains PSL: Mains Exceed Peak Threshold"},
        {0x51, "Flame PSL: Level at 40Hz less than Level at 200Hz + Offset"},
        {0x52, "Flame Signature Mismatch"},
        {0x53, "Flame Peak Exceeds Max Frequency"},
        {0x54, "Flame Frequency Slope Too Flat"},
        {0x61, "Solar PSL: Gain Exceeds Max Solar Gain"},
        {0x62, "Average Frequency Exceeds Solar Freq Max"},
        {0x70, "Marginal Flame Loss: Ave Signal Below Threshold"},
        {0x80, "Sensor Noise Exceeds Threshold"},
        {0xFF, "None"},
    }};
    // A linear search of the fifteen entries; an unlisted code such as 0x33 gives "Undefined First
    // Out message code 33".
    for (const Entry& entry : entries) {
        if (entry.code == code) {
            return std::string(entry.text);
        }
    }
    char text[48];
    std::snprintf(text, sizeof text, "Undefined First Out message code %02X", code);
    return text;
}

std::string firstOutRecordText(std::span<const uint8_t, FIRST_OUT_RECORD_SIZE> record, int messageNumber) {
    // An all-zero slot was never written and yields no text; the caller's numbering still moves
    // on.
    if (std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0; })) {
        return {};
    }
    // Byte 0 is the code and bytes 1 to 4 the fault word.
    const std::vector<std::string> lines = faultLines(core::io::getU32(record, 1));
    std::string text = std::to_string(messageNumber) + ". ";
    if (lines.empty()) {
        // The code's text appears only when no fault bit above 0 is set.
        text += firstOutCodeText(record[0]);
    } else {
        text += lines.front();
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Further fault lines go on new lines under the first, indented by a tab and a space.
            text += "\r\n\t " + lines[i];
        }
    }
    // A blank line parts this record from the next in the list.
    text += "\r\n\r\n";
    return text;
}

} // namespace core::protocol
