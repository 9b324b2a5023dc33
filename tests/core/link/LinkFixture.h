#pragma once
// A running port on a pseudo-terminal with a scripted peer behind it, and a
// handful of messages that outlive both.
#include "LinkTestSupport.h"
#include "PtyPeer.h"
#include "core/link/CommPort.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace linktest {

inline constexpr int32_t STATUS_REPLY_LENGTH = 44;

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        peer_ = std::make_unique<PtyPeer>();
        peer_->setScript([](const std::vector<uint8_t>& frame) {
            return PtyPeer::Answer{goodReply(frame[0], STATUS_REPLY_LENGTH)};
        });
        port_ = std::make_unique<core::link::CommPort>(settingsFor(peer_->devicePath()));
        ASSERT_EQ(port_->openResult(), core::link::CommOpenResult::Running);
    }

    // Registers message `slot` as the status poll of scanner `address`, not yet pending.
    core::link::CommMessage& registerPoll(std::size_t slot, uint8_t address, bool priority = false,
                                          int32_t replyLength = STATUS_REPLY_LENGTH) {
        core::link::CommMessage& message = messages_[slot];
        message.ownerKey = address;
        fillRequest(message, statusRequest(address), replyLength);
        port_->Register(message, priority);
        EXPECT_EQ(message.queued.load(), 1);
        return message;
    }

    // Asks for one exchange and waits for its outcome.
    int32_t exchange(core::link::CommMessage& message) {
        port_->submit(message);
        return waitForOutcome(message);
    }

    std::vector<uint8_t> addressesServed() const {
        std::vector<uint8_t> addresses;
        for (const auto& frame : peer_->frames()) {
            addresses.push_back(frame.bytes[0]);
        }
        return addresses;
    }

    // Declared first so that they outlive the port and the peer's thread.
    std::array<core::link::CommMessage, 4> messages_{};
    std::unique_ptr<PtyPeer> peer_;
    std::unique_ptr<core::link::CommPort> port_;
};

} // namespace linktest
