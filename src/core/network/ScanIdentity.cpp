/*
 * Builds the line Find Connected Scanners shows for a found scanner from its identity page, and
 * checks a model 3+ scanner's name reply. The serial number range picks the model. The
 * product-code byte picks SB or MB for models up to 3, and for model 3+ the 16-bit code there
 * gives the part number.
 */
#include "core/network/ScanIdentity.h"

#include "core/io/ByteOrder.h"
#include "core/link/CommMessage.h"
#include "core/protocol/DeviceReplies.h"
#include "core/protocol/IdentityPage.h"
#include "core/protocol/PartNumber.h"

#include <cstdio>

namespace core::network {

namespace {

using core::protocol::IDENTITY_PRODUCT_CODE;

constexpr std::size_t REMOTE_FILE_SELECT = 63;
constexpr uint32_t MODEL_2_SERIAL = 300000;
constexpr uint32_t MODEL_3_SERIAL = 600000;

std::string burnerModel(const core::protocol::IdentityPage& page, const char* model) {
    // Only a product-code byte of exactly 1 is SB; every other value shows MB.
    const bool singleBurner = page.bytes[IDENTITY_PRODUCT_CODE] == 1;
    return std::string("       ") + (singleBurner ? "SB" : "MB") + "   " + model;
}

} // namespace

ScanIdentity scanIdentity(std::span<const uint8_t, core::protocol::SETTINGS_IMAGE_SIZE> bytes) {
    const auto page = *core::protocol::IdentityPage::fromBytes(bytes);
    ScanIdentity identity;
    identity.serialNumber = page.serialNumber();
    identity.text = "    SN = " + page.serialText();

    const uint32_t n = identity.serialNumber;
    // An early model 1 leaves the variant nibble of byte 63 at 0; a serial
    // number below 300000 with a variant there belongs to a later board.
    if (n < MODEL_2_SERIAL && (page.bytes[REMOTE_FILE_SELECT] >> 4) == 0) {
        identity.text += burnerModel(page, "Talvo1");
    } else if (n < MODEL_3_SERIAL) {
        identity.text += burnerModel(page, "Talvo2");
    } else if (n < SCAN_NAMED_SERIAL) {
        identity.text += burnerModel(page, "Talvo3");
    } else {
        // The product code is read as 16 bits at IDENTITY_PRODUCT_CODE and shown as four hex
        // digits, such as " (01A2)".
        const uint16_t code = core::io::getU16(page.bytes, IDENTITY_PRODUCT_CODE);
        char codeText[16];
        std::snprintf(codeText, sizeof codeText, " (%04X)", code);
        identity.text += "       Talvo3+ " + core::protocol::partNumberText(code) + codeText;
    }
    return identity;
}

std::optional<std::string> scanName(int32_t status, std::span<const uint8_t> received, uint8_t address) {
    // A reply is refused unless it completed, is not empty and starts with the address it was
    // asked of.
    if (status != core::link::COMM_DONE || received.empty() || received[0] != address) {
        return std::nullopt;
    }
    return core::protocol::deviceNameFromReply(received);
}

std::string scanNameSuffix(std::string_view name) {
    if (name.empty()) {
        return " - (Unnamed)";
    }
    return std::string(" - ") + std::string(name);
}

} // namespace core::network
