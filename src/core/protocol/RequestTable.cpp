/*
 * Holds one row per function/sub-code pair and answers three questions from it: a kind's lengths,
 * an incoming frame's kind and a kind's name. Lookups by kind take the first row carrying that
 * kind. Lookups by frame compare bytes 1 and 2 with every row. A compile-time check proves that
 * each enumerator has a row, so the lookup by kind may dereference its result.
 */
#include "core/protocol/RequestTable.h"

#include <array>

namespace core::protocol {

namespace {

struct Row {
    uint8_t function;
    uint8_t subCode;
    RequestKind kind;
    int requestLength;
    int replyLength;
    std::string_view name;
};

// Kinds with two variants (passcode slot, assignment sub-code, output number)
// have one row per variant; the first row of a kind gives its lengths and name.
constexpr std::array<Row, 18> rows{{
    {FUNCTION_READ, READ_STATUS, RequestKind::ReadStatus, 6, 44, "ReadStatus"},
    {FUNCTION_READ, READ_FILE, RequestKind::ReadFile, 6, 28, "ReadFile"},
    {FUNCTION_READ, READ_FILE_STATUS, RequestKind::ReadFileStatus, 6, 192, "ReadFileStatus"},
    {FUNCTION_READ, READ_SIGNAL_DATA, RequestKind::ReadSignalData, 6, 450, "ReadSignalData"},
    {FUNCTION_READ, READ_FLICKER_DATA, RequestKind::ReadFlickerData, 6, 134, "ReadFlickerData"},
    {FUNCTION_READ, READ_NAME, RequestKind::ReadName, 6, 133, "ReadName"},
    {FUNCTION_READ, READ_DEFAULT_PASSCODE, RequestKind::ReadBluetoothPasscode, 6, 8, "ReadBluetoothPasscode"},
    {FUNCTION_READ, READ_ACTIVE_PASSCODE, RequestKind::ReadBluetoothPasscode, 6, 8, "ReadBluetoothPasscode"},
    {FUNCTION_READ, READ_IDENTITY, RequestKind::ReadIdentity, 6, 256, "ReadIdentity"},
    {FUNCTION_ASSIGN_ADDRESS, ASSIGN_ADDRESS, RequestKind::AssignAddress, 9, 9, "AssignAddress"},
    {FUNCTION_ASSIGN_ADDRESS, ASSIGN_ADDRESS_ALTERNATIVE, RequestKind::AssignAddress, 9, 9, "AssignAddress"},
    {FUNCTION_TEST_OUTPUT_1, 0x00, RequestKind::TestCurrentOutput, 6, 6, "TestCurrentOutput"},
    {FUNCTION_TEST_OUTPUT_2, 0x00, RequestKind::TestCurrentOutput, 6, 6, "TestCurrentOutput"},
    {FUNCTION_WRITE_NAME, 0x00, RequestKind::WriteName, 133, 133, "WriteName"},
    {FUNCTION_SET_PASSCODE, 0x00, RequestKind::SetBluetoothPasscode, 8, 0, "SetBluetoothPasscode"},
    {FUNCTION_RESTORE_PASSCODE, 0x00, RequestKind::RestoreBluetoothPasscode, 6, 0,
     "RestoreBluetoothPasscode"},
    {FUNCTION_WRITE_FILE, READ_FILE, RequestKind::WriteFile, 28, 6, "WriteFile"},
    {FUNCTION_WRITE_CONFIG_PAGE, 0x00, RequestKind::WriteConfigPage, 256, 256, "WriteConfigPage"},
}};

// constexpr so that the static_assert below can run it; a linear search over the 18 rows, nullptr
// when no row carries the kind.
constexpr const Row* findRow(RequestKind kind) {
    for (const Row& row : rows) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

constexpr bool everyKindHasARow() {
    // Walks the enumerators 0 to WriteConfigPage, which takes them to be consecutive from 0 with
    // WriteConfigPage last; a new enumerator must keep that true or this bound must move.
    for (int k = 0; k <= static_cast<int>(RequestKind::WriteConfigPage); ++k) {
        if (findRow(static_cast<RequestKind>(k)) == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(everyKindHasARow());

const Row& firstRowOf(RequestKind kind) {
    // Cannot be null: the static_assert above proves that every kind has a row.
    return *findRow(kind);
}

} // namespace

RequestInfo requestInfo(RequestKind kind) {
    const Row& row = firstRowOf(kind);
    // For ReadBluetoothPasscode the default-passcode row answers; both of its rows carry lengths 6
    // and 8.
    return {row.kind, row.requestLength, row.replyLength};
}

std::optional<RequestInfo> requestKindOf(std::span<const uint8_t> frame) {
    // Function and sub-code sit at bytes 1 and 2, so at least three bytes are needed.
    if (frame.size() < 3) {
        return std::nullopt;
    }
    for (const Row& row : rows) {
        // Both bytes must match, so an equal sub-code under different functions stays apart:
        // (0x41, 0x01) is ReadFile, while (0x43, 0x01) is WriteFile.
        if (row.function == frame[1] && row.subCode == frame[2]) {
            return RequestInfo{row.kind, row.requestLength, row.replyLength};
        }
    }
    return std::nullopt;
}

std::string_view requestName(RequestKind kind) {
    return firstRowOf(kind).name;
}

} // namespace core::protocol
