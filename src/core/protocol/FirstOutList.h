#pragma once
// The first-out store of a settings image (firmware 5.7 and later): a ring of
// 25 five-byte records at bytes 89 to 213 and, at byte 88, the slot that will
// be written next.
#include "core/Notice.h"
#include "core/protocol/FirstOutText.h"
#include "core/protocol/RequestTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core::protocol {

inline constexpr std::size_t FIRST_OUT_POINTER_OFFSET = 88;
inline constexpr std::size_t FIRST_OUT_RECORDS_OFFSET = 89;
inline constexpr int FIRST_OUT_RECORD_COUNT = 25;

// A pointer above 25 names no slot. The list is then read as if it were 25
// and comes with this notice (no caption, OK), which the caller shows before
// the list: "First Out Pointer (%d) is larger than maximum allowed size (%d).
// Defaulting to max allowed size." The caller may then set the pointer of the
// image it holds to the one the list was read with.
Notice firstOutPointerNotice(int storedPointer);

struct FirstOutList {
    // The record texts from the newest to the oldest, numbered from 1; an empty
    // record adds nothing but uses up its number. Empty for pointer 0.
    std::string text;
    // The pointer the list was read with, 0 to 25.
    int pointer = 0;
    std::optional<Notice> notice;
};

FirstOutList firstOutList(std::span<const uint8_t, SETTINGS_IMAGE_SIZE> image);

// The text of the scanner's last flame-out. Firmware 5.7 and later (image bytes
// 232-233): the newest record as message 1, empty when the pointer is 0; a
// pointer above 25 is read as 25, as the list reads it. Older firmware: the
// reason code's first-out text. An image never read (all zero) counts as old
// firmware, so an icon without an identity page still has its text.
std::string lastFirstOutText(std::span<const uint8_t, SETTINGS_IMAGE_SIZE> image, uint8_t reasonCode);

} // namespace core::protocol
