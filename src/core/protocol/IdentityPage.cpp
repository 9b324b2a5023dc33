/*
 * Reads who a scanner is from a private copy of a 256-byte settings image. fromBytes accepts only
 * an exact-size span, and every accessor derives from those copied bytes. The three packed serial
 * bytes give the decimal serial number, and that number picks the model. The model then decides
 * whether the product code is byte 70 alone or bytes 70-71 read low byte first.
 */
#include "core/protocol/IdentityPage.h"

#include "core/io/ByteOrder.h"
#include "core/protocol/PartNumber.h"
#include "core/protocol/SerialNumber.h"

#include <algorithm>
#include <cstdio>

namespace core::protocol {

namespace {
// The model value that modelFromSerial gives from serial 700000 on; only this model keeps a 16-bit
// product code.
constexpr int MODEL_3_PLUS = 4;
}

std::optional<IdentityPage> IdentityPage::fromBytes(std::span<const uint8_t> data) {
    if (data.size() != SETTINGS_IMAGE_SIZE) {
        return std::nullopt;
    }
    IdentityPage page;
    std::copy(data.begin(), data.end(), page.bytes.begin());
    return page;
}

std::span<const uint8_t, 3> IdentityPage::serialBytes() const& {
    // The fixed-size subspan is checked at compile time, so bytes 67 to 69 are known to lie inside
    // the 256-byte array.
    return std::span<const uint8_t, SETTINGS_IMAGE_SIZE>(bytes).subspan<IDENTITY_SERIAL, 3>();
}

uint32_t IdentityPage::serialNumber() const {
    return serialFromPacked(serialBytes());
}

std::string IdentityPage::serialText() const {
    return core::protocol::serialText(serialBytes());
}

int IdentityPage::model() const {
    return modelFromSerial(serialNumber());
}

std::string IdentityPage::modelText() const {
    return core::protocol::modelText(model());
}

std::string IdentityPage::modelName() const {
    return core::protocol::modelName(model());
}

std::string IdentityPage::iconTitle() const {
    return modelName() + " - " + std::to_string(serialNumber());
}

uint16_t IdentityPage::productCode() const {
    if (model() == MODEL_3_PLUS) {
        return core::io::getU16(bytes, IDENTITY_PRODUCT_CODE);
    }
    return bytes[IDENTITY_PRODUCT_CODE];
}

std::string IdentityPage::productCodeText() const {
    char text[8];
    // Eight chars hold the widest result, four hex digits plus the terminator.
    std::snprintf(text, sizeof text, model() == MODEL_3_PLUS ? "%04X" : "%02X", productCode());
    return text;
}

std::string IdentityPage::partNumber() const {
    // Always reads the full 16 bits, whatever the model: byte 70 = 0x11 and byte 71 = 0x2A give
    // 0x2A11.
    return partNumberText(core::io::getU16(bytes, IDENTITY_PRODUCT_CODE));
}

FirmwareVersion IdentityPage::firmware() const {
    return FirmwareVersion{bytes[IDENTITY_FIRMWARE_MAJOR], bytes[IDENTITY_FIRMWARE_MINOR]};
}

} // namespace core::protocol
