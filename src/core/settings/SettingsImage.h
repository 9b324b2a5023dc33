#pragma once
// All settings of one scanner as the scanner itself lays them out: the 256-byte
// reply to ReadIdentity, the content of a settings file and, with a changed
// header, the WriteConfigPage request. Only the fields below are interpreted;
// every other byte is carried unchanged so that writing an image back never
// disturbs what this program does not understand.
#include "core/protocol/FirmwareVersion.h"
#include "core/protocol/RequestTable.h"
#include "core/settings/FileRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core::settings {

using protocol::CurrentOutput;

// Values of the source bits (0 to 3) of the output configuration byte.
inline constexpr uint8_t OUTPUT2_SOURCE_GAIN = 0x0;
inline constexpr uint8_t OUTPUT2_SOURCE_TEMPERATURE = 0x2;
inline constexpr uint8_t OUTPUT2_SOURCE_REPLICATE = 0x8;

// Bits 5 to 7 of the output configuration byte.
inline constexpr uint8_t RELAY_MIMIC_FLAME = 0x20;
inline constexpr uint8_t RELAY_REVERSE_FLAME = 0x40;
inline constexpr uint8_t RELAY_OPEN_MEANS_NO_FAULT = 0x80;

struct SettingsImage {
    static constexpr std::size_t SIZE = protocol::SETTINGS_IMAGE_SIZE;
    static constexpr std::size_t FILE_COUNT = 4;
    static constexpr std::size_t FIRST_OUT_RECORD_COUNT = 25;
    static constexpr std::size_t FIRST_OUT_RECORD_SIZE = 5;
    static constexpr std::size_t FIRST_OUT_RECORDS_SIZE = FIRST_OUT_RECORD_COUNT * FIRST_OUT_RECORD_SIZE;

    static constexpr std::size_t ADDRESS = 0;
    static constexpr std::size_t FUNCTION = 1;
    static constexpr std::size_t HEADER2 = 2;
    static constexpr std::size_t HEADER3 = 3;
    static constexpr std::size_t SELECTOR = 4;
    static constexpr std::size_t FILE_RECORDS = 6;
    static constexpr std::size_t SMOOTHING_OR_OLD_MAX_TEMPERATURE = 58;
    static constexpr std::size_t FAULT_CODE = 59;
    static constexpr std::size_t REMOTE_FILE_SELECT = 63;
    static constexpr std::size_t ACTIVE_FILE = 64;
    static constexpr std::size_t SERIAL_NUMBER = 67;
    static constexpr std::size_t PRODUCT = 70;
    static constexpr std::size_t BOARD_CODE = 71;
    static constexpr std::size_t WRITE_MARKER = 76;
    static constexpr std::size_t BOARD_REVISION = 87;
    static constexpr std::size_t FIRST_OUT_POINTER = 88;
    static constexpr std::size_t FIRST_OUT_RECORDS = 89;
    static constexpr std::size_t MAX_TEMPERATURE = 214;
    static constexpr std::size_t MIN_TEMPERATURE = 215;
    static constexpr std::size_t OUTPUT_CONFIGURATION = 217;
    static constexpr std::size_t OUTPUT2_SLOPE = 218;
    static constexpr std::size_t OUTPUT2_OFFSET = 220;
    static constexpr std::size_t OUTPUT1_SLOPE = 226;
    static constexpr std::size_t OUTPUT1_OFFSET = 228;
    static constexpr std::size_t FIRMWARE_MAJOR = 232;
    static constexpr std::size_t FIRMWARE_MINOR = 233;
    static constexpr std::size_t CRC = 254;

    std::array<uint8_t, SIZE> bytes{};

    // An image from outside bytes; anything but exactly 256 bytes is refused.
    static std::optional<SettingsImage> fromBytes(std::span<const uint8_t> source);

    uint8_t address() const { return bytes[ADDRESS]; }
    void setAddress(uint8_t value) { bytes[ADDRESS] = value; }
    uint8_t function() const { return bytes[FUNCTION]; }
    void setFunction(uint8_t value) { bytes[FUNCTION] = value; }
    uint16_t selector() const;
    void setSelector(uint16_t value);

    // Records of files A to D (0 to 3). A file number outside 0..3 reads as an
    // all-zero record and is not written (the setter then returns false).
    FileRecord fileRecord(std::size_t file) const;
    bool setFileRecord(std::size_t file, const FileRecord& record);

    // Byte 58 changed its meaning with firmware 5.6: the 4-20 mA #1 smoothing
    // value from then on, the maximum temperature before. Which one it holds is
    // decided by the firmware bytes only, so set the firmware first.
    std::optional<uint8_t> smoothing() const;
    bool setSmoothing(uint8_t value);
    // Maximum recorded temperature, degrees C, from byte 214 (5.6 or later) or
    // byte 58 (earlier); the minimum exists only from 5.6 on.
    int maxTemperature() const;
    void setMaxTemperature(int8_t celsius);
    std::optional<int> minTemperature() const;
    bool setMinTemperature(int8_t celsius);

    uint32_t faultCode() const;
    void setFaultCode(uint32_t value);

    // Byte 63: bit 0 enabled, bit 1 four inputs, bits 4-7 the variant.
    uint8_t remoteFileSelect() const { return bytes[REMOTE_FILE_SELECT]; }
    void setRemoteFileSelect(uint8_t value) { bytes[REMOTE_FILE_SELECT] = value; }
    bool remoteFileSelectEnabled() const { return (bytes[REMOTE_FILE_SELECT] & 0x01) != 0; }
    bool remoteFileSelectFourInputs() const { return (bytes[REMOTE_FILE_SELECT] & 0x02) != 0; }
    uint8_t remoteFileSelectVariant() const { return static_cast<uint8_t>(bytes[REMOTE_FILE_SELECT] >> 4); }

    // Byte 64 as stored (bit 5 belongs to the scanner).
    uint8_t activeFile() const { return bytes[ACTIVE_FILE]; }
    void setActiveFile(uint8_t value) { bytes[ACTIVE_FILE] = value; }

    // The packed serial number as one 24-bit value (shown "%06X"), its decimal
    // reading, its text and the model derived from it.
    std::span<const uint8_t, 3> packedSerial() const;
    uint32_t packedSerialValue() const;
    uint32_t serialNumber() const;
    std::string serialText() const;
    int model() const;
    void setSerialNumber(uint32_t serial);

    uint8_t productByte() const { return bytes[PRODUCT]; }
    void setProductByte(uint8_t value) { bytes[PRODUCT] = value; }
    uint8_t boardCode() const { return bytes[BOARD_CODE]; }
    void setBoardCode(uint8_t value) { bytes[BOARD_CODE] = value; }
    // Byte 70 low, byte 71 high: the key of the part-number table.
    uint16_t productCode() const;
    void setProductCode(uint16_t value);
    // Product SB (bit 0 or 2 of byte 70) is not programmable by the user.
    bool isSbProduct() const { return (bytes[PRODUCT] & 0x05) != 0; }
    bool hasBluetooth() const { return (bytes[PRODUCT] & 0x10) != 0; }
    // Part number of the product code; empty for a code no scanner has.
    std::string partNumber() const;

    uint8_t writeMarker() const { return bytes[WRITE_MARKER]; }
    void setWriteMarker(uint8_t value) { bytes[WRITE_MARKER] = value; }

    // One character; 0 when not known.
    uint8_t boardRevision() const { return bytes[BOARD_REVISION]; }
    void setBoardRevision(uint8_t value) { bytes[BOARD_REVISION] = value; }

    uint8_t firstOutPointer() const { return bytes[FIRST_OUT_POINTER]; }
    void setFirstOutPointer(uint8_t value) { bytes[FIRST_OUT_POINTER] = value; }
    std::span<const uint8_t, FIRST_OUT_RECORDS_SIZE> firstOutRecords() const;
    std::span<uint8_t, FIRST_OUT_RECORDS_SIZE> firstOutRecords();

    uint8_t outputConfiguration() const { return bytes[OUTPUT_CONFIGURATION]; }
    void setOutputConfiguration(uint8_t value) { bytes[OUTPUT_CONFIGURATION] = value; }
    uint8_t output2Source() const { return bytes[OUTPUT_CONFIGURATION] & 0x0F; }
    bool relayMimicsFlame() const { return (bytes[OUTPUT_CONFIGURATION] & RELAY_MIMIC_FLAME) != 0; }
    bool relayReversesFlame() const { return (bytes[OUTPUT_CONFIGURATION] & RELAY_REVERSE_FLAME) != 0; }
    bool relayOpenMeansNoFault() const {
        return (bytes[OUTPUT_CONFIGURATION] & RELAY_OPEN_MEANS_NO_FAULT) != 0;
    }

    // 4-20 mA calibration: slope x 1000 (signed), offset x 100 (unsigned).
    int16_t calibrationSlope(CurrentOutput output) const;
    void setCalibrationSlope(CurrentOutput output, int16_t code);
    uint16_t calibrationOffset(CurrentOutput output) const;
    void setCalibrationOffset(CurrentOutput output, uint16_t code);

    protocol::FirmwareVersion firmware() const { return {bytes[FIRMWARE_MAJOR], bytes[FIRMWARE_MINOR]}; }
    void setFirmware(protocol::FirmwareVersion version);
    bool firmwareAtLeast(int major, int minor) const { return firmware().atLeast(major, minor); }
    // The version as the settings are shown to the operator: "5.1B" for the
    // 5.1 scanners whose remote-file-select variant is 1.
    std::string firmwareDisplayText() const;

    uint16_t crc() const;
    // True when the CRC-16/MODBUS over all 256 bytes is 0.
    bool crcChecks() const;
    // Writes the CRC of bytes 0 to 253 into bytes 254 and 255.
    void sealCrc();

    bool operator==(const SettingsImage&) const = default;
};

static_assert(sizeof(SettingsImage) == 256);
static_assert(SettingsImage::FILE_RECORDS + SettingsImage::FILE_COUNT * FileRecord::SIZE ==
              SettingsImage::SMOOTHING_OR_OLD_MAX_TEMPERATURE);
static_assert(SettingsImage::FIRST_OUT_RECORDS + SettingsImage::FIRST_OUT_RECORDS_SIZE ==
              SettingsImage::MAX_TEMPERATURE);

} // namespace core::settings
