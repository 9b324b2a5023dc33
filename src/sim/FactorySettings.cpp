#include "sim/FactorySettings.h"

#include "core/protocol/RequestTable.h"
#include "core/protocol/SerialNumber.h"

#include <array>

namespace sim {

namespace {

using core::settings::FileRecord;
using core::settings::SettingsImage;

struct FileDefaults {
    uint8_t frequency;
    uint8_t bandwidth;
};

// Files A to D start on different flicker bands so that switching the active
// file visibly moves the spectrum's peak.
constexpr std::array<FileDefaults, SettingsImage::FILE_COUNT> fileDefaults{
    {{28, 6}, {40, 8}, {60, 10}, {120, 16}}};

// -20 dB: well below a healthy flame's flicker level, well above the floor.
constexpr uint8_t DEFAULT_THRESHOLD = 232 - 20 * 4;
constexpr uint8_t DEFAULT_MANUAL_GAIN = 150;
// (276 - 25) mod 256: the highest maximum automatic gain.
constexpr uint8_t DEFAULT_MAX_AUTO_GAIN = 251;
constexpr uint8_t DEFAULT_CURRENT1_GAIN = 20;
constexpr int8_t FACTORY_TEMPERATURE = 25;

// Product byte of a model 3+ scanner: MB, with the Bluetooth option unless
// built without it; board code 0x2A. Together they are the part number
// 73912600-A1-MB.
constexpr uint8_t PRODUCT_BLUETOOTH = 0x10;
// The SB product: the non-programmable model.
constexpr uint8_t PRODUCT_SB = 0x01;
constexpr uint8_t BOARD_CODE_MODEL4 = 0x2A;
// A model 3+ board selects files by two or four input lines: a nonzero
// variant in bits 4-7 of byte 63, off until the operator turns it on.
// Variant 2, because variant 1 marks the old 5.1B boards.
constexpr uint8_t REMOTE_SELECT_INPUTS_VARIANT = 0x20;

// Calibration of both 4-20 mA outputs: slope 1.000, offset 0.00.
constexpr int16_t UNITY_SLOPE = 1000;

FileRecord defaultFile(const FileDefaults& defaults) {
    FileRecord record;
    record.setThreshold(DEFAULT_THRESHOLD);
    record.setMarker(core::settings::RECORD_MARKER);
    record.setFlickerFrequency(defaults.frequency);
    record.setFlickerBandwidth(defaults.bandwidth);
    record.setManualGain(DEFAULT_MANUAL_GAIN);
    record.setFlags(core::settings::FLAG_AUTOMATIC_GAIN | core::settings::FLAG_HIGH_GAIN_CHANNEL);
    record.setCurrent1Gain(DEFAULT_CURRENT1_GAIN);
    record.setMaxAutoGain(DEFAULT_MAX_AUTO_GAIN);
    record.setMffrt(3);
    record.setFort(1);
    record.setTffrt(2);
    return record;
}

} // namespace

SettingsImage factorySettings(const ScannerSetup& setup) {
    SettingsImage image;
    image.setAddress(setup.address);
    image.setFunction(core::protocol::FUNCTION_READ);
    image.bytes[SettingsImage::HEADER2] = core::protocol::READ_IDENTITY;
    // The firmware decides what byte 58 means, so it goes in first.
    image.setFirmware(setup.firmware);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        image.setFileRecord(file, defaultFile(fileDefaults[file]));
    }
    image.setSmoothing(0);
    image.setMaxTemperature(FACTORY_TEMPERATURE);
    image.setMinTemperature(FACTORY_TEMPERATURE);
    image.setSerialNumber(setup.serial);
    if (core::protocol::modelFromSerial(setup.serial) == 4) {
        image.setProductByte(setup.bluetooth ? PRODUCT_BLUETOOTH : 0);
        image.setBoardCode(BOARD_CODE_MODEL4);
        image.setRemoteFileSelect(REMOTE_SELECT_INPUTS_VARIANT);
    }
    if (setup.sbProduct) {
        image.setProductByte(static_cast<uint8_t>(image.productByte() | PRODUCT_SB));
    }
    image.setBoardRevision('A');
    image.setCalibrationSlope(core::settings::CurrentOutput::First, UNITY_SLOPE);
    image.setCalibrationSlope(core::settings::CurrentOutput::Second, UNITY_SLOPE);
    image.sealCrc();
    return image;
}

} // namespace sim
