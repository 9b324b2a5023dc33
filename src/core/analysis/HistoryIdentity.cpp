/*
 * Reads a scanner's identity from its settings image and builds the identity report text, keeping
 * the raw values alongside it for callers that need them, not the text.
 */
#include "core/analysis/HistoryIdentity.h"

#include "core/analysis/HistoryFormat.h"
#include "core/protocol/SerialNumber.h"

namespace core::analysis {

namespace {

std::string boardRevisionText(uint8_t revision) {
    // Checked before the printable range, so 0 reads "N/A" and not "?".
    if (revision == 0) {
        return "N/A";
    }
    if (revision < 0x20 || revision > 0x7E) {
        return "?";
    }
    // A printable byte is shown as itself: 0x41 gives "A".
    return std::string(1, static_cast<char>(revision));
}

} // namespace

ScannerIdentity scannerIdentity(const settings::SettingsImage& image, int address) {
    ScannerIdentity identity;
    identity.packedSerial = image.packedSerialValue();
    identity.serialNumber = image.serialNumber();
    identity.firmware = image.firmware();
    identity.sbProduct = image.isSbProduct();

    std::string& text = identity.text;
    // Every line ends in " \n" or "\n" except the firmware line, which gets no line end.
    text = protocol::modelName(image.model()) + " \n";
    text += historyFormat("Address = %d \n", address);
    // The decimal serial number. The packed hex form stays only in packedSerial.
    text += historyFormat("Serial Number = %u \n", static_cast<unsigned>(identity.serialNumber));
    text += identity.sbProduct ? "Scanner Model = SB\n" : "Scanner Model = MB\n";
    text += "Board Revision = " + boardRevisionText(image.boardRevision()) + "\n";
    text += "Firmware Revision = " + image.firmwareDisplayText();
    return identity;
}

} // namespace core::analysis
