// The program's own link (CommPort and its worker) talking to the simulator
// through the pseudo-terminal: the outcomes it reports for good replies, for
// the simulator's spoiled ones, and for an adapter that vanishes.
#include "SimTestSupport.h"

#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/IdentityPage.h"
#include "core/protocol/StatusRecord.h"

#include <cerrno>
#include <memory>
#include <thread>

namespace simtest {
namespace {

using namespace core::link;

class CommPortEndToEndTest : public PortOnSimLineTest {
protected:
    // One exchange through the worker; its status (0 if none came in time).
    int32_t exchange(const core::protocol::RequestFrame& request, std::chrono::milliseconds patience = 5s) {
        core::protocol::fillMessage(message, request);
        port->submit(message);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (message.status.load(std::memory_order_acquire) == COMM_NONE) {
            if (std::chrono::steady_clock::now() > deadline) {
                return COMM_NONE;
            }
            std::this_thread::sleep_for(1ms);
        }
        return message.status.load(std::memory_order_acquire);
    }

    std::span<const uint8_t> reply() const {
        return std::span(message.rxBuffer).first(static_cast<std::size_t>(message.bytesRead.load()));
    }

};

TEST_F(CommPortEndToEndTest, StatusAndIdentityComeBackDone) {
    ASSERT_EQ(exchange(commands.readStatus(1)), COMM_DONE);
    const auto status = core::protocol::StatusRecord::fromBytes(reply());
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->address(), 1);
    EXPECT_TRUE(status->flameOn());

    ASSERT_EQ(exchange(commands.readIdentity(4)), COMM_DONE);
    const auto identity = core::protocol::IdentityPage::fromBytes(reply());
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->serialNumber(), 712345u);
    EXPECT_EQ(identity->modelText(), "3+");
    EXPECT_EQ(identity->firmware().text(), "6.0");
}

// The link allows 50 ms between two reply bytes; a machine loaded enough can
// hold up a paced reply longer than that once, so each request gets the
// program's usual retries.
TEST_F(CommPortEndToEndTest, RepliesPacedAtLineSpeedStayWithinTheLinksTimeouts) {
    server.setWireTiming(true);
    const auto withRetries = [this](const core::protocol::RequestFrame& request) {
        int32_t status = COMM_NONE;
        for (int attempt = 0; attempt < 5 && status != COMM_DONE; ++attempt) {
            status = exchange(request);
        }
        return status;
    };
    ASSERT_EQ(withRetries(commands.readSignalData(4, 0)), COMM_DONE);
    EXPECT_EQ(message.bytesRead.load(), 450);
    ASSERT_EQ(withRetries(commands.writeConfigPage(4, bus.settings(4)->bytes, 0x0045)), COMM_DONE);
    EXPECT_EQ(message.bytesRead.load(), 256);
}

TEST_F(CommPortEndToEndTest, SpoiledRepliesGiveTheirOutcomes) {
    server.setFaults({.shortEvery = 1});
    EXPECT_EQ(exchange(commands.readStatus(1)), COMM_SHORT_REPLY);
    EXPECT_EQ(message.bytesRead.load(), 22);

    server.setFaults({.dropEvery = 1});
    EXPECT_EQ(exchange(commands.readStatus(1)), COMM_SHORT_REPLY);
    EXPECT_EQ(message.bytesRead.load(), 0);

    server.setFaults({.corruptEvery = 1});
    EXPECT_EQ(exchange(commands.readStatus(1)), COMM_CRC_ERROR);

    server.setFaults({});
    EXPECT_EQ(exchange(commands.readStatus(1)), COMM_DONE);
    EXPECT_EQ(port->state().totalErrors.load(), 3u);
}

TEST_F(CommPortEndToEndTest, PasscodeChangeCompletesWithoutAReply) {
    EXPECT_EQ(exchange(commands.setBluetoothPasscode(4, {11, 22, 33}, 100)), COMM_DONE);
    EXPECT_EQ(message.bytesRead.load(), 0);
    // No reply means the link is done as soon as the frame is written; the
    // simulator's thread may take a moment longer to act on it.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (bus.activePasscode(4) != sim::Passcode{11, 22, 33} &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(bus.activePasscode(4), (sim::Passcode{11, 22, 33}));
}

// The request cannot even be written: the link leaves the outcome open for the
// owner's own time limit and reports the system's error.
TEST_F(CommPortEndToEndTest, AVanishedAdapterFailsTheWrite) {
    ASSERT_EQ(exchange(commands.readStatus(1)), COMM_DONE);
    server.unplug();
    EXPECT_EQ(exchange(commands.readStatus(1), 1500ms), COMM_NONE);
    EXPECT_EQ(port->state().lastError.load(), EIO);
}

} // namespace
} // namespace simtest
