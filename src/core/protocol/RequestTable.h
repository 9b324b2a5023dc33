#pragma once
// The requests a scanner understands, keyed by function code and sub-code. One
// table serves both sides of the line: the program builds its requests from it
// and the simulator recognises incoming frames with it, so the two can never
// disagree about a length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace core::protocol {

// The scanner's two 4-20 mA outputs: TestCurrentOutput drives one of them,
// and the settings image holds a calibration for each.
enum class CurrentOutput { First, Second };

enum class RequestKind {
    ReadStatus,
    ReadFile,
    ReadFileStatus,
    ReadSignalData,
    ReadFlickerData,
    ReadName,
    ReadBluetoothPasscode,
    ReadIdentity,
    AssignAddress,
    TestCurrentOutput,
    WriteName,
    SetBluetoothPasscode,
    RestoreBluetoothPasscode,
    WriteFile,
    WriteConfigPage,
};

// Lengths count every byte of the frame, the two CRC bytes included. A reply
// length of 0 means the scanner does not answer.
struct RequestInfo {
    RequestKind kind;
    int requestLength;
    int replyLength;
};

inline constexpr uint8_t BROADCAST_ADDRESS = 0;
inline constexpr int MAX_REQUEST_LENGTH = 256;

// The two images that travel whole in both directions: the settings image
// (ReadIdentity reply, WriteConfigPage request) and the active-file block
// (ReadFile reply, WriteFile request).
inline constexpr std::size_t SETTINGS_IMAGE_SIZE = 256;
inline constexpr std::size_t ACTIVE_FILE_BLOCK_SIZE = 28;

// Function and sub-code bytes of the requests.
inline constexpr uint8_t FUNCTION_READ = 0x41;
inline constexpr uint8_t FUNCTION_ASSIGN_ADDRESS = 0x42;
inline constexpr uint8_t FUNCTION_WRITE_FILE = 0x43;
inline constexpr uint8_t FUNCTION_WRITE_CONFIG_PAGE = 0x47;
inline constexpr uint8_t FUNCTION_TEST_OUTPUT_1 = 0x48;
inline constexpr uint8_t FUNCTION_TEST_OUTPUT_2 = 0x49;
inline constexpr uint8_t FUNCTION_WRITE_NAME = 0x55;
inline constexpr uint8_t FUNCTION_SET_PASSCODE = 0x58;
inline constexpr uint8_t FUNCTION_RESTORE_PASSCODE = 0x59;

inline constexpr uint8_t READ_STATUS = 0x00;
inline constexpr uint8_t READ_FILE = 0x01;
inline constexpr uint8_t READ_FILE_STATUS = 0x03;
inline constexpr uint8_t READ_SIGNAL_DATA = 0x04;
inline constexpr uint8_t READ_FLICKER_DATA = 0x07;
inline constexpr uint8_t READ_NAME = 0x11;
inline constexpr uint8_t READ_DEFAULT_PASSCODE = 0x14;
inline constexpr uint8_t READ_ACTIVE_PASSCODE = 0x15;
inline constexpr uint8_t READ_IDENTITY = 0xEE;
inline constexpr uint8_t ASSIGN_ADDRESS = 0x09;
inline constexpr uint8_t ASSIGN_ADDRESS_ALTERNATIVE = 0x08;

// Lengths of a kind of request (every variant of a kind has the same lengths).
RequestInfo requestInfo(RequestKind kind);

// Which request a frame is, from its bytes 1 (function) and 2 (sub-code); the
// frame may be just those first bytes. Empty for a frame shorter than three
// bytes or a function/sub-code pair no scanner understands.
std::optional<RequestInfo> requestKindOf(std::span<const uint8_t> frame);

// The request's name as the program calls it ("ReadStatus"), for traces.
std::string_view requestName(RequestKind kind);

} // namespace core::protocol
