/*
 * Builds the 28 lines of one scanner's detailed status from its identity page, status record and
 * shown file's record, plus the "View Faults" text and a printout split into pages.
 * detailedStatusLines fills a fixed array whose positions the header's constants refer to.
 * detailedStatusPrintout takes those lines back, adds a blank line before the address line and,
 * only when the fault word is nonzero, a second page built from detailedStatusFaultText.
 */
#include "core/analysis/DetailedStatus.h"

#include "core/analysis/HistoryFormat.h"
#include "core/protocol/Conversions.h"
#include "core/protocol/FaultText.h"

#include <algorithm>

namespace core::analysis {

namespace {

// Compared against input.model: below it the product line shows a burner type, and only exactly
// this value counts as measuring input voltage and current.
constexpr int MODEL_3_PLUS = 4;

// A set bit in the file flags means the logic is off, so 0x04 set on the flags gives "Disabled"
// and clear gives "Enabled".
std::string enabledText(uint8_t fileFlags, uint8_t disabledBit) {
    return (fileFlags & disabledBit) != 0 ? "Disabled" : "Enabled";
}

// A page whose serial number reads 0 (none read yet, or a unit that has none)
// says nothing about the model either: the line stays blank until a serial
// number is known. The serial number shows all six digits, as on the unit.
std::string identityLine(const std::optional<protocol::IdentityPage>& identity) {
    // A missing page and a serial number of 0 are treated the same, so the labels stay with no
    // values after them.
    if (!identity || identity->serialNumber() == 0) {
        return "Mdl:  SN:  FW: ";
    }
    return "Mdl: " + identity->modelName() + " SN: " + identity->serialText() +
           " FW: " + identity->firmware().text();
}

// Models 1 to 3 show "SB" or "MB" from the identity page, and "MB" when no page has been read.
// Model 4 shows part number and product code, both empty without a page, giving "Product Code:
// ()".
std::string productLine(const DetailedStatusInput& input) {
    if (input.model < MODEL_3_PLUS) {
        const bool sb = input.identity && input.identity->singleBurner();
        return std::string("Burner Type: ") + (sb ? "SB" : "MB");
    }
    const std::string part = input.identity ? input.identity->partNumber() : std::string();
    const std::string code = input.identity ? input.identity->productCodeText() : std::string();
    return "Product Code: " + part + " (" + code + ")";
}

// The checks run in order: without extended hardware the value is "N/A" even if auto gain is set.
// Only with both does the %5.1f value appear.
std::string maxAutoGainLine(const protocol::StatusRecord& status) {
    if (!status.hasExtendedHardware()) {
        return "Max Auto Gain = N/A";
    }
    if (!status.autoGain()) {
        return "Max Auto Gain = Disabled";
    }
    return historyFormat("Max Auto Gain = %5.1f", status.maxAutoGain());
}

// False while no identity page is known, so the smoothing line stays empty until firmware 5.6 or
// later is confirmed.
bool smoothingKnown(const std::optional<protocol::IdentityPage>& identity) {
    return identity && identity->firmware().atLeast(5, 6);
}

} // namespace

// The initializer's order is the window's order and must stay at 28 entries with "Address" at
// index 3, as DETAILED_STATUS_LINES and DETAILED_STATUS_ADDRESS_LINE expect. Response times come
// from the file record at indices 11, 10 and 12. The smoothing entry stays in place as an empty
// string when not known. The last two entries carry a second member that marks them grey when the
// model does not measure them.
DetailedStatusLines detailedStatusLines(const DetailedStatusInput& input) {
    const protocol::StatusRecord& status = input.status;
    const auto& file = input.fileRecord;
    // True only for model 4. Models 1 to 3 get "N/A" and the grey flag on the voltage and current
    // lines.
    const bool measured = input.model == MODEL_3_PLUS;
    const int celsius = status.temperatureC();
    DetailedStatusLines lines{{
        {"Scanner Name:  " + input.scannerName},
        {identityLine(input.identity)},
        {productLine(input)},
        {historyFormat("Address = %d", status.address())},
        {historyFormat("%sFile = %c", input.shownFileIsActive ? "Active " : "", status.activeFileLetter())},
        {status.flameOn() ? "Flame Status = Flame On" : "Flame Status = Flame Off"},
        {historyFormat("Flame-On Response Time = %ds", file[11])},
        {historyFormat("Marginal Flame Failure Response Time = %ds", file[10])},
        {historyFormat("Total Flame Failure Response Time = %ds", file[12])},
        {std::string("Gain Control = ") + (status.autoGain() ? "Automatic, " : "Manual, ") +
         (status.highGain() ? "High" : "Low")},
        {historyFormat("Gain = %5.1f", status.gain())},
        {maxAutoGainLine(status)},
        {historyFormat("Flicker Frequency = %d Hz", status.flickerFrequency())},
        {historyFormat("Flicker Bandwidth = %d Hz", status.flickerBandwidth())},
        {historyFormat("Flicker Signal = %5.1f dB", status.flickerDb())},
        {historyFormat("Flicker Threshold = %5.1f dB", status.thresholdDisplayDb())},
        {historyFormat("DC Flame Signal = %5.1f dB", status.dcSignalDb())},
        {historyFormat("AC Flame Signal = %5.1f dB", status.acSignalDb())},
        {historyFormat("Temperature = %d C     (%d F)", celsius, protocol::fahrenheitFromCelsius(celsius))},
        {smoothingKnown(input.identity) ? historyFormat("Smoothing Value = %d", status.smoothing())
                                        : std::string()},
        {"Mains Process Signal Logic = " + enabledText(status.fileFlags(), 0x04)},
        {"Rail Process Signal Logic = " + enabledText(status.fileFlags(), 0x02)},
        {"Solar Process Signal Logic = " + enabledText(status.fileFlags(), 0x10)},
        {"Flame Process Signal Logic = " + enabledText(status.fileFlags(), 0x08)},
        {historyFormat("Shutter Results = %d", status.shutterResults())},
        {status.faultWord() != 0 ? "Fault(s) Detected !" : "No Faults Detected"},
        {measured ? historyFormat("Input Voltage = %.1f", status.inputVoltage()) : "Input Voltage = N/A",
         !measured},
        {measured ? historyFormat("Input Current = %.1f", status.inputCurrent()) : "Input Current = N/A",
         !measured},
    }};
    return lines;
}

// A word of 0 gives the bare "No Faults Detected" with no scanner name in front.
std::string detailedStatusFaultText(const std::string& scannerName, uint32_t faultWord) {
    if (faultWord == 0) {
        return "No Faults Detected";
    }
    return "Scanner Name:  " + scannerName + " \n \n" + protocol::detailedFaultText(faultWord);
}

std::vector<DetailedStatusPage> detailedStatusPrintout(const DetailedStatusLines& lines,
                                                       const std::string& scannerName, uint32_t faultWord) {
    // A longer fault line is cut at this length and the rest is dropped, not wrapped.
    constexpr std::size_t PRINT_LINE_MAX = 127;
    // Page one always exists. A second page is added only when faults are set.
    std::vector<DetailedStatusPage> pages(1);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // Inserted before the address line, so page one has 29 lines.
        if (line == DETAILED_STATUS_ADDRESS_LINE) {
            pages[0].lines.emplace_back();
        }
        pages[0].lines.push_back(lines[line].text);
    }
    // Without faults the single page keeps an empty footer.
    if (faultWord == 0) {
        return pages;
    }
    pages[0].footer = "1 of 2";
    DetailedStatusPage& faults = pages.emplace_back();
    faults.footer = "2 of 2";
    std::string text = detailedStatusFaultText(scannerName, faultWord);
    std::ranges::replace(text, '\t', ' ');
    std::size_t start = 0;
    while (start < text.size()) {
        // find returns npos when no '\n' is left, and min turns that into the text's end. For
        // "Scanner Name:  A \n \nX" the lines are "Scanner Name:  A ", " " and "X". A final '\n'
        // adds no empty line, because the loop ends when start reaches the size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        faults.lines.push_back(text.substr(start, std::min(end - start, PRINT_LINE_MAX)));
        start = end + 1;
    }
    return pages;
}

} // namespace core::analysis
