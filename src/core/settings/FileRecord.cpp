/*
 * Copies a record in from its 13 scanner bytes, and sets or clears flag bits without touching the
 * other bits of the flags byte.
 */
#include "core/settings/FileRecord.h"

#include <algorithm>

namespace core::settings {

// The fixed-extent span makes the size match at compile time.
FileRecord FileRecord::fromBytes(std::span<const uint8_t, SIZE> source) {
    FileRecord record;
    std::ranges::copy(source, record.bytes.begin());
    return record;
}

void FileRecord::setFlag(uint8_t mask, bool on) {
    bytes[FLAGS] = static_cast<uint8_t>(on ? (bytes[FLAGS] | mask) : (bytes[FLAGS] & ~mask));
}

} // namespace core::settings
