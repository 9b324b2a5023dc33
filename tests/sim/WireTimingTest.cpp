// With wire timing, replies leave at the pace of 19200 baud after a turnaround:
// the bytes of one reply arrive spread over the time the line needs for them.
#include "SimTestSupport.h"

#include <array>
#include <poll.h>
#include <unistd.h>

namespace simtest {
namespace {

class WireTimingTest : public SimLineTest {};

TEST_F(WireTimingTest, ReplyBytesArriveAtLineSpeed) {
    server.setWireTiming(true);
    LineClient client(link());
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.send(withCrc(commands.readIdentity(4))));

    std::chrono::steady_clock::time_point firstByte{};
    std::size_t received = 0;
    while (received < 256) {
        pollfd ready{client.fd(), POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 5000), 1);
        std::array<uint8_t, 512> buffer{};
        const ssize_t length = read(client.fd(), buffer.data(), buffer.size());
        ASSERT_GT(length, 0);
        if (received == 0) {
            firstByte = std::chrono::steady_clock::now();
        }
        received += static_cast<std::size_t>(length);
    }
    const auto lastByte = std::chrono::steady_clock::now();
    EXPECT_EQ(received, 256u);
    EXPECT_GE(firstByte - sent, sim::WIRE_TURNAROUND);
    // The last byte cannot leave before the turnaround and 255 byte times after
    // the first. (Measured from the request: when this test reads the first
    // byte depends on how the machine schedules it.)
    EXPECT_GE(lastByte - sent, sim::WIRE_TURNAROUND + 255 * sim::WIRE_BYTE_TIME);
}

} // namespace
} // namespace simtest
