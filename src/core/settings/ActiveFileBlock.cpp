/*
 * Copies raw reply bytes into a fixed-size block, moves the embedded file record in and out at its
 * offset, and reads, checks and seals the trailing CRC. All of these work on the one byte array,
 * so a change made after sealCrc leaves the stored CRC covering the old bytes.
 */
#include "core/settings/ActiveFileBlock.h"

#include "core/io/ByteOrder.h"
#include "core/link/Crc16.h"

#include <algorithm>

namespace core::settings {

std::optional<ActiveFileBlock> ActiveFileBlock::fromBytes(std::span<const uint8_t> source) {
    // Only an exact length is taken, so a short or padded reply never yields a block with
    // truncated or stray fields.
    if (source.size() != SIZE) {
        return std::nullopt;
    }
    ActiveFileBlock block;
    std::ranges::copy(source, block.bytes.begin());
    return block;
}

FileRecord ActiveFileBlock::fileRecord() const {
    return FileRecord::fromBytes(
        std::span<const uint8_t, FileRecord::SIZE>(bytes.data() + FILE_RECORD, FileRecord::SIZE));
}

void ActiveFileBlock::setFileRecord(const FileRecord& record) {
    std::ranges::copy(record.bytes, bytes.begin() + FILE_RECORD);
}

uint16_t ActiveFileBlock::crc() const {
    return io::getU16(bytes, CRC);
}

bool ActiveFileBlock::crcChecks() const {
    return link::crcChecks(bytes);
}

void ActiveFileBlock::sealCrc() {
    link::appendCrc(bytes);
}

} // namespace core::settings
