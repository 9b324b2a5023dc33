/*
 * Builds every request frame a CommandSet sends. Each method starts from frameOf, which sizes the
 * frame from requestInfo and writes the address, function, sub-code and CRC placeholders; the
 * method then fills its own data bytes. Read requests go through readFrame with the read function
 * code. Only assignAddress uses the object's one piece of state, the sub-code that
 * setAlternativeAssignment switches.
 */
#include "core/protocol/CommandSet.h"

#include "core/io/ByteOrder.h"
#include "core/protocol/DeviceReplies.h"

#include <algorithm>

namespace core::protocol {

namespace {

// A frame of the kind's request length: address, function, sub-code, zeros,
// and the two CRC placeholders.
RequestFrame frameOf(RequestKind kind, uint8_t address, uint8_t function, uint8_t subCode) {
    const RequestInfo info = requestInfo(kind);
    RequestFrame frame;
    frame.kind = kind;
    frame.requestLength = info.requestLength;
    frame.replyLength = info.replyLength;
    const auto length = static_cast<std::size_t>(info.requestLength);
    frame.buffer[0] = address;
    frame.buffer[1] = function;
    frame.buffer[2] = subCode;
    // The placeholders sit at the last two bytes of the request length, not of the buffer, so they
    // move with each kind's length.
    frame.buffer[length - 2] = CRC_PLACEHOLDER;
    frame.buffer[length - 1] = CRC_PLACEHOLDER;
    return frame;
}

RequestFrame readFrame(RequestKind kind, uint8_t address, uint8_t subCode, uint8_t data) {
    RequestFrame frame = frameOf(kind, address, FUNCTION_READ, subCode);
    // Byte 3 carries the read's only argument: a file index, or 0 when there is none.
    frame.buffer[3] = data;
    return frame;
}

} // namespace

RequestFrame CommandSet::readStatus(uint8_t address) const {
    return readFrame(RequestKind::ReadStatus, address, READ_STATUS, 0);
}

RequestFrame CommandSet::readFile(uint8_t address, uint8_t file) const {
    return readFrame(RequestKind::ReadFile, address, READ_FILE, file);
}

RequestFrame CommandSet::readFileStatus(uint8_t address, uint8_t file) const {
    return readFrame(RequestKind::ReadFileStatus, address, READ_FILE_STATUS, file);
}

RequestFrame CommandSet::readSignalData(uint8_t address, uint8_t file) const {
    return readFrame(RequestKind::ReadSignalData, address, READ_SIGNAL_DATA, file);
}

RequestFrame CommandSet::readFlickerData(uint8_t address) const {
    return readFrame(RequestKind::ReadFlickerData, address, READ_FLICKER_DATA, 0);
}

RequestFrame CommandSet::readName(uint8_t address) const {
    return readFrame(RequestKind::ReadName, address, READ_NAME, 0);
}

RequestFrame CommandSet::readBluetoothPasscode(uint8_t address, PasscodeSlot slot) const {
    // Any slot other than Active reads the default passcode.
    const uint8_t subCode = slot == PasscodeSlot::Active ? READ_ACTIVE_PASSCODE : READ_DEFAULT_PASSCODE;
    return readFrame(RequestKind::ReadBluetoothPasscode, address, subCode, 0);
}

RequestFrame CommandSet::readIdentity(uint8_t address) const {
    return readFrame(RequestKind::ReadIdentity, address, READ_IDENTITY, 0);
}

RequestFrame CommandSet::assignAddress(std::span<const uint8_t, 3> packedSerial, uint8_t address) const {
    // Sent to the broadcast address, so the serial picks the scanner. Bytes 3 to 5 take the serial
    // and byte 6 the new address.
    RequestFrame frame =
        frameOf(RequestKind::AssignAddress, BROADCAST_ADDRESS, FUNCTION_ASSIGN_ADDRESS, assignSubCode_);
    std::copy(packedSerial.begin(), packedSerial.end(), frame.buffer.begin() + 3);
    frame.buffer[6] = address;
    return frame;
}

RequestFrame CommandSet::testCurrentOutput(uint8_t address, CurrentOutput output) const {
    // Any output other than Second selects output 1.
    const uint8_t function =
        output == CurrentOutput::Second ? FUNCTION_TEST_OUTPUT_2 : FUNCTION_TEST_OUTPUT_1;
    RequestFrame frame = frameOf(RequestKind::TestCurrentOutput, address, function, 0x00);
    frame.buffer[3] = 0x01;
    return frame;
}

RequestFrame CommandSet::writeName(uint8_t address, std::string_view name) const {
    RequestFrame frame = frameOf(RequestKind::WriteName, address, FUNCTION_WRITE_NAME, 0x00);
    const std::string_view field = deviceNameField(name);
    // The field's bytes go from byte 3 on. The cast keeps a char above 127 as its raw byte value.
    std::transform(field.begin(), field.end(), frame.buffer.begin() + 3,
                   [](char c) { return static_cast<uint8_t>(c); });
    return frame;
}

RequestFrame CommandSet::setBluetoothPasscode(uint8_t address, std::array<uint8_t, 3> digitPairs,
                                              uint16_t holdMs) const {
    RequestFrame frame = frameOf(RequestKind::SetBluetoothPasscode, address, FUNCTION_SET_PASSCODE, 0x00);
    // The three pairs go into bytes 3 to 5 as given. holdId and holdMs travel in the frame for the
    // link.
    std::copy(digitPairs.begin(), digitPairs.end(), frame.buffer.begin() + 3);
    frame.holdId = HOLD_SET_PASSCODE;
    frame.holdMs = holdMs;
    return frame;
}

RequestFrame CommandSet::restoreBluetoothPasscode(uint8_t address, uint16_t holdMs) const {
    RequestFrame frame =
        frameOf(RequestKind::RestoreBluetoothPasscode, address, FUNCTION_RESTORE_PASSCODE, 0x00);
    frame.holdId = HOLD_RESTORE_PASSCODE;
    frame.holdMs = holdMs;
    return frame;
}

RequestFrame CommandSet::writeFile(uint8_t address,
                                   std::span<const uint8_t, ACTIVE_FILE_BLOCK_SIZE> block) const {
    RequestFrame frame = frameOf(RequestKind::WriteFile, address, FUNCTION_WRITE_FILE, READ_FILE);
    // Skipping the block's first three and last two bytes and copying to offset 3 puts each block
    // byte i at frame byte i. The header keeps the new address and write function, with READ_FILE
    // as its sub-code.
    std::copy(block.begin() + 3, block.end() - 2, frame.buffer.begin() + 3);
    return frame;
}

RequestFrame CommandSet::writeConfigPage(uint8_t address, std::span<const uint8_t, SETTINGS_IMAGE_SIZE> page,
                                         uint16_t selector) const {
    RequestFrame frame = frameOf(RequestKind::WriteConfigPage, address, FUNCTION_WRITE_CONFIG_PAGE, 0x00);
    // This uses the same offset-preserving copy as writeFile. The selector and marker are then
    // written over the copied bytes, so they must come after the copy.
    std::copy(page.begin() + 3, page.end() - 2, frame.buffer.begin() + 3);
    core::io::putU16(frame.buffer, 4, selector);
    frame.buffer[CONFIG_PAGE_MARKER_OFFSET] = WRITE_MARKER;
    return frame;
}

void CommandSet::setAlternativeAssignment(bool alternative) {
    // False selects ASSIGN_ADDRESS. The choice holds for every later assignAddress of this object.
    assignSubCode_ = alternative ? ASSIGN_ADDRESS_ALTERNATIVE : ASSIGN_ADDRESS;
}

} // namespace core::protocol
