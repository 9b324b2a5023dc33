/*
 * Reads and writes the fields of the 256-byte array at fixed offsets. Multi-byte fields go through
 * the byte-order helpers, while the serial number, part number and CRC are handed to the protocol
 * and link helpers. Several fields depend on the firmware bytes: hasSmoothingByte decides whether
 * byte 58 is the smoothing value or the old maximum temperature, and whether the minimum
 * temperature exists. The firmware must therefore be set before those fields are read or written.
 * File numbers out of range and fields the firmware lacks are reported by an empty optional or
 * false, and no byte is touched.
 */
#include "core/settings/SettingsImage.h"

#include "core/io/ByteOrder.h"
#include "core/link/Crc16.h"
#include "core/protocol/PartNumber.h"
#include "core/protocol/SerialNumber.h"

#include <algorithm>

namespace core::settings {

namespace {

// Any output other than First selects output 2's offset.
constexpr std::size_t slopeOffset(CurrentOutput output) {
    return output == CurrentOutput::First ? SettingsImage::OUTPUT1_SLOPE : SettingsImage::OUTPUT2_SLOPE;
}

constexpr std::size_t offsetOffset(CurrentOutput output) {
    return output == CurrentOutput::First ? SettingsImage::OUTPUT1_OFFSET : SettingsImage::OUTPUT2_OFFSET;
}

// Here alone the firmware bytes (232, 233) decide the layout of bytes 58, 214 and 215; every
// smoothing and temperature accessor asks it.
bool hasSmoothingByte(const SettingsImage& image) {
    return image.firmwareAtLeast(5, 6);
}

} // namespace

std::optional<SettingsImage> SettingsImage::fromBytes(std::span<const uint8_t> source) {
    // A span that is too short or too long is refused rather than padded or cut, so a partial read
    // never becomes an image.
    if (source.size() != SIZE) {
        return std::nullopt;
    }
    SettingsImage image;
    std::ranges::copy(source, image.bytes.begin());
    return image;
}

uint16_t SettingsImage::selector() const {
    return io::getU16(bytes, SELECTOR);
}

void SettingsImage::setSelector(uint16_t value) {
    io::putU16(bytes, SELECTOR, value);
}

FileRecord SettingsImage::fileRecord(std::size_t file) const {
    if (file >= FILE_COUNT) {
        return {};
    }
    // File n's record starts at 6 + n times the record size, which the header's static check makes
    // 13; e.g. file 2 spans bytes 32 to 44, and file 3 ends at byte 57, just before byte 58.
    return FileRecord::fromBytes(std::span<const uint8_t, FileRecord::SIZE>(
        bytes.data() + FILE_RECORDS + FileRecord::SIZE * file, FileRecord::SIZE));
}

bool SettingsImage::setFileRecord(std::size_t file, const FileRecord& record) {
    if (file >= FILE_COUNT) {
        return false;
    }
    // Writes the same slot that fileRecord reads.
    std::ranges::copy(record.bytes,
                      bytes.begin() + static_cast<std::ptrdiff_t>(FILE_RECORDS + FileRecord::SIZE * file));
    return true;
}

std::optional<uint8_t> SettingsImage::smoothing() const {
    if (!hasSmoothingByte(*this)) {
        return std::nullopt;
    }
    return bytes[SMOOTHING_OR_OLD_MAX_TEMPERATURE];
}

bool SettingsImage::setSmoothing(uint8_t value) {
    if (!hasSmoothingByte(*this)) {
        return false;
    }
    bytes[SMOOTHING_OR_OLD_MAX_TEMPERATURE] = value;
    return true;
}

int SettingsImage::maxTemperature() const {
    // Before 5.6 the maximum is in byte 58, from 5.6 on in byte 214. The byte is read as signed,
    // so 0xF6 gives -10.
    const std::size_t offset = hasSmoothingByte(*this) ? MAX_TEMPERATURE : SMOOTHING_OR_OLD_MAX_TEMPERATURE;
    return static_cast<int8_t>(bytes[offset]);
}

void SettingsImage::setMaxTemperature(int8_t celsius) {
    const std::size_t offset = hasSmoothingByte(*this) ? MAX_TEMPERATURE : SMOOTHING_OR_OLD_MAX_TEMPERATURE;
    // Uses the same choice of byte as maxTemperature, so an image whose firmware is set afterwards
    // finds the value in the other byte.
    bytes[offset] = static_cast<uint8_t>(celsius);
}

std::optional<int> SettingsImage::minTemperature() const {
    if (!hasSmoothingByte(*this)) {
        return std::nullopt;
    }
    return static_cast<int8_t>(bytes[MIN_TEMPERATURE]);
}

bool SettingsImage::setMinTemperature(int8_t celsius) {
    if (!hasSmoothingByte(*this)) {
        return false;
    }
    bytes[MIN_TEMPERATURE] = static_cast<uint8_t>(celsius);
    return true;
}

uint32_t SettingsImage::faultCode() const {
    return io::getU32(bytes, FAULT_CODE);
}

void SettingsImage::setFaultCode(uint32_t value) {
    io::putU32(bytes, FAULT_CODE, value);
}

std::span<const uint8_t, 3> SettingsImage::packedSerial() const {
    return std::span<const uint8_t, 3>(bytes.data() + SERIAL_NUMBER, 3);
}

uint32_t SettingsImage::packedSerialValue() const {
    // Byte 67 is the most significant; e.g. bytes 0x12, 0x34, 0x56 give 0x123456.
    return (static_cast<uint32_t>(bytes[SERIAL_NUMBER]) << 16) |
           (static_cast<uint32_t>(bytes[SERIAL_NUMBER + 1]) << 8) | bytes[SERIAL_NUMBER + 2];
}

uint32_t SettingsImage::serialNumber() const {
    return protocol::serialFromPacked(packedSerial());
}

std::string SettingsImage::serialText() const {
    return protocol::serialText(packedSerial());
}

int SettingsImage::model() const {
    return protocol::modelFromSerial(serialNumber());
}

void SettingsImage::setSerialNumber(uint32_t serial) {
    protocol::packSerial(serial, std::span<uint8_t, 3>(bytes.data() + SERIAL_NUMBER, 3));
}

uint16_t SettingsImage::productCode() const {
    return io::getU16(bytes, PRODUCT);
}

void SettingsImage::setProductCode(uint16_t value) {
    io::putU16(bytes, PRODUCT, value);
}

std::string SettingsImage::partNumber() const {
    return protocol::partNumberText(productCode());
}

std::span<const uint8_t, SettingsImage::FIRST_OUT_RECORDS_SIZE> SettingsImage::firstOutRecords() const {
    return std::span<const uint8_t, FIRST_OUT_RECORDS_SIZE>(bytes.data() + FIRST_OUT_RECORDS,
                                                            FIRST_OUT_RECORDS_SIZE);
}

std::span<uint8_t, SettingsImage::FIRST_OUT_RECORDS_SIZE> SettingsImage::firstOutRecords() {
    return std::span<uint8_t, FIRST_OUT_RECORDS_SIZE>(bytes.data() + FIRST_OUT_RECORDS,
                                                      FIRST_OUT_RECORDS_SIZE);
}

int16_t SettingsImage::calibrationSlope(CurrentOutput output) const {
    return io::getS16(bytes, slopeOffset(output));
}

void SettingsImage::setCalibrationSlope(CurrentOutput output, int16_t code) {
    // The slope's signed value is stored as its 16-bit pattern through the unsigned writer, and
    // getS16 reads it back as signed.
    io::putU16(bytes, slopeOffset(output), static_cast<uint16_t>(code));
}

uint16_t SettingsImage::calibrationOffset(CurrentOutput output) const {
    return io::getU16(bytes, offsetOffset(output));
}

void SettingsImage::setCalibrationOffset(CurrentOutput output, uint16_t code) {
    io::putU16(bytes, offsetOffset(output), code);
}

void SettingsImage::setFirmware(protocol::FirmwareVersion version) {
    bytes[FIRMWARE_MAJOR] = version.major;
    bytes[FIRMWARE_MINOR] = version.minor;
}

std::string SettingsImage::firmwareDisplayText() const {
    std::string text = firmware().text();
    // The variant is the high nibble of byte 63. E.g. 0x11 gives variant 1, so a "5.1" image shows
    // "5.1B"; 0x21 gives variant 2 and plain "5.1".
    if (remoteFileSelectVariant() == 1 && text == "5.1") {
        text += 'B';
    }
    return text;
}

uint16_t SettingsImage::crc() const {
    return io::getU16(bytes, CRC);
}

bool SettingsImage::crcChecks() const {
    // The check covers the whole array, stored CRC included, so changing any byte after sealing
    // makes it fail.
    return link::crcChecks(bytes);
}

void SettingsImage::sealCrc() {
    // Call this after the last change to any byte, because none of the setters above updates bytes
    // 254 and 255.
    link::appendCrc(bytes);
}

} // namespace core::settings
