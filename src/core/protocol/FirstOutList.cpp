/*
 * Reads the first-out ring of a settings image into numbered text, newest record first, and picks
 * out the last flame-out text for one icon. A stored pointer above the ring size is capped by
 * usablePointer and reported through a notice. Each record is formatted by firstOutRecordText.
 */
#include "core/protocol/FirstOutList.h"

#include "core/protocol/IdentityPage.h"

#include <cstdio>

namespace core::protocol {

namespace {

int usablePointer(int pointer) {
    return pointer > FIRST_OUT_RECORD_COUNT ? FIRST_OUT_RECORD_COUNT : pointer;
}

std::span<const uint8_t, FIRST_OUT_RECORD_SIZE> recordAt(std::span<const uint8_t, SETTINGS_IMAGE_SIZE> image,
                                                         int slot) {
    const std::size_t offset =
        FIRST_OUT_RECORDS_OFFSET + FIRST_OUT_RECORD_SIZE * static_cast<std::size_t>(slot);
    // With five-byte records, slot 2 starts at byte 89 + 5 x 2 = 99.
    return image.subspan(offset).first<FIRST_OUT_RECORD_SIZE>();
}

} // namespace

Notice firstOutPointerNotice(int storedPointer) {
    char buffer[160];
    std::snprintf(
        buffer, sizeof buffer,
        "First Out Pointer (%d) is larger than maximum allowed size (%d). Defaulting to max allowed size.",
        storedPointer, FIRST_OUT_RECORD_COUNT);
    return {"", buffer};
}

FirstOutList firstOutList(std::span<const uint8_t, SETTINGS_IMAGE_SIZE> image) {
    FirstOutList list;
    const int stored = image[FIRST_OUT_POINTER_OFFSET];
    if (stored > FIRST_OUT_RECORD_COUNT) {
        list.notice = firstOutPointerNotice(stored);
    }
    list.pointer = usablePointer(stored);
    if (list.pointer == 0) {
        return list;
    }
    // Slot P-1 was written last: walk down to 0, then wrap from 24 down to P.
    int messageNumber = 1;
    for (int step = 0; step < FIRST_OUT_RECORD_COUNT; ++step) {
        // With pointer 3 the slots visited are 2, 1, 0, 24, 23, ... 3: all 25 records, each
        // numbered even when empty.
        const int slot = (list.pointer - 1 - step + FIRST_OUT_RECORD_COUNT) % FIRST_OUT_RECORD_COUNT;
        list.text += firstOutRecordText(recordAt(image, slot), messageNumber++);
    }
    return list;
}

std::string lastFirstOutText(std::span<const uint8_t, SETTINGS_IMAGE_SIZE> image, uint8_t reasonCode) {
    const FirmwareVersion firmware{image[IDENTITY_FIRMWARE_MAJOR], image[IDENTITY_FIRMWARE_MINOR]};
    // An all-zero image reads as version 0.0 and takes the legacy text.
    if (!firmware.atLeast(5, 7)) {
        return legacyFirstOutText(reasonCode);
    }
    const int pointer = usablePointer(image[FIRST_OUT_POINTER_OFFSET]);
    if (pointer == 0) {
        return {};
    }
    // The newest record sits one slot below the pointer.
    return firstOutRecordText(recordAt(image, pointer - 1), 1);
}

} // namespace core::protocol
