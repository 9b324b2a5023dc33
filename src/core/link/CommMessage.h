#pragma once
// One request/response exchange record, shared between its owner (GUI thread)
// and the link worker. Fields that one thread writes and the other reads are
// atomics: the owner fills the request, then publishes it by storing `pending`
// with release; the worker fills the reply, `bytesRead` and `errorCode`, then
// publishes the outcome by storing `status` with release. Readers load these two
// with acquire before touching anything they guard.
#include <array>
#include <atomic>
#include <cstdint>

namespace core::link {

inline constexpr int32_t COMM_NONE = 0;
inline constexpr int32_t COMM_DONE = 2;
inline constexpr int32_t COMM_FAILED = 3;
inline constexpr int32_t COMM_SHORT_REPLY = 0x40000001;
inline constexpr int32_t COMM_CRC_ERROR = 0x40000002;

inline constexpr std::size_t COMM_BUFFER_SIZE = 1024;

struct CommMessage {
    std::atomic<int32_t> pending{0};
    std::atomic<int32_t> cancel{0};
    std::atomic<int32_t> status{COMM_NONE};
    std::atomic<int32_t> queued{0};
    std::atomic<int32_t> errorCode{0};
    int32_t replyLength = 0;
    std::atomic<int32_t> bytesRead{0};
    int32_t requestLength = 0;
    std::atomic<int32_t> bytesWritten{0};
    std::array<uint8_t, COMM_BUFFER_SIZE> txBuffer{};
    std::array<uint8_t, COMM_BUFFER_SIZE> rxBuffer{};
    std::atomic<int32_t> duplicate{0};
    int32_t ownerKey = 0;
    uint16_t holdId = 0;
    uint16_t holdMs = 0;
};

// The owner's half of a withdrawal: no exchange is asked for any more, and the
// worker whose table holds the message removes it (`queued` 0) on its next
// sweep.
inline void markWithdrawn(CommMessage& message) {
    message.pending.store(0, std::memory_order_relaxed);
    message.cancel.store(1, std::memory_order_release);
}

} // namespace core::link
