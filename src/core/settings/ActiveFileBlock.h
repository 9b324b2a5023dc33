#pragma once
// The active file's record and a few common fields, 28 bytes: the ReadFile
// reply and, with a changed header, the WriteFile request. Every live setpoint
// change is a read of this block, one change, and a write of it.
#include "core/protocol/RequestTable.h"
#include "core/settings/FileRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace core::settings {

struct ActiveFileBlock {
    static constexpr std::size_t SIZE = protocol::ACTIVE_FILE_BLOCK_SIZE;

    static constexpr std::size_t ADDRESS = 0;
    static constexpr std::size_t FUNCTION = 1;
    static constexpr std::size_t SUB_CODE = 2;
    static constexpr std::size_t FILE = 3;
    static constexpr std::size_t FILE_RECORD = 4;
    static constexpr std::size_t SCANNER_ADDRESS = 17;
    static constexpr std::size_t ACTIVE_FILE = 18;
    static constexpr std::size_t SMOOTHING = 20;
    static constexpr std::size_t WRITE_MARKER = 21;
    static constexpr std::size_t AUTOMATIC_GAIN_CODE = 24;
    static constexpr std::size_t CRC = 26;

    std::array<uint8_t, SIZE> bytes{};

    // A block from outside bytes; anything but exactly 28 bytes is refused.
    static std::optional<ActiveFileBlock> fromBytes(std::span<const uint8_t> source);

    uint8_t address() const { return bytes[ADDRESS]; }
    void setAddress(uint8_t value) { bytes[ADDRESS] = value; }
    uint8_t function() const { return bytes[FUNCTION]; }
    void setFunction(uint8_t value) { bytes[FUNCTION] = value; }
    uint8_t subCode() const { return bytes[SUB_CODE]; }
    void setSubCode(uint8_t value) { bytes[SUB_CODE] = value; }
    // The file whose record the block holds, 0 to 3.
    uint8_t file() const { return bytes[FILE]; }
    void setFile(uint8_t value) { bytes[FILE] = value; }

    FileRecord fileRecord() const;
    void setFileRecord(const FileRecord& record);

    uint8_t scannerAddress() const { return bytes[SCANNER_ADDRESS]; }
    void setScannerAddress(uint8_t value) { bytes[SCANNER_ADDRESS] = value; }
    uint8_t activeFile() const { return bytes[ACTIVE_FILE]; }
    void setActiveFile(uint8_t value) { bytes[ACTIVE_FILE] = value; }
    // 4-20 mA #1 smoothing value, 0 to 5.
    uint8_t smoothing() const { return bytes[SMOOTHING]; }
    void setSmoothing(uint8_t value) { bytes[SMOOTHING] = value; }
    uint8_t writeMarker() const { return bytes[WRITE_MARKER]; }
    void setWriteMarker(uint8_t value) { bytes[WRITE_MARKER] = value; }
    // The gain code the scanner's automatic gain uses at the moment.
    uint8_t automaticGainCode() const { return bytes[AUTOMATIC_GAIN_CODE]; }
    void setAutomaticGainCode(uint8_t value) { bytes[AUTOMATIC_GAIN_CODE] = value; }

    uint16_t crc() const;
    bool crcChecks() const;
    // Writes the CRC of bytes 0 to 25 into bytes 26 and 27.
    void sealCrc();

    bool operator==(const ActiveFileBlock&) const = default;
};

static_assert(sizeof(ActiveFileBlock) == 28);
static_assert(ActiveFileBlock::FILE_RECORD + FileRecord::SIZE == ActiveFileBlock::SCANNER_ADDRESS);

} // namespace core::settings
