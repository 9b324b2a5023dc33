#pragma once
// The scanner icon's poll cycle without a window or a line: the test plays the
// link worker's part on the icon's message (takes the request, writes the
// reply and the outcome) and checks what the icon makes of it and what it asks
// for next. The replies a scanner gives, and the fixture every poll test
// starts from.
#include "core/io/ByteOrder.h"
#include "core/network/IconPoll.h"
#include "core/protocol/SerialNumber.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace iconpolltest {

using namespace core::network;
using namespace std::chrono_literals;
using core::link::COMM_DONE;
using core::link::CommMessage;
using Bytes = std::vector<uint8_t>;

struct Reading {
    uint8_t activeFile = 0;
    int16_t flicker = 4200; // 10 dB
    uint8_t threshold = 240;
    uint8_t flags = 0x01;
    uint8_t hardware = 0x05;
    uint32_t faultWord = 0;
    int8_t celsius = 25;
    uint8_t reason = 0;
};

inline Bytes statusBytes(uint8_t address, const Reading& r) {
    Bytes bytes(core::protocol::STATUS_RECORD_SIZE, 0);
    bytes[0] = address;
    bytes[1] = 0x41;
    bytes[3] = r.activeFile;
    core::io::putU16(bytes, 4, static_cast<uint16_t>(r.flicker));
    bytes[9] = r.threshold;
    bytes[10] = r.flags;
    bytes[11] = r.hardware;
    core::io::putU32(bytes, 12, r.faultWord);
    bytes[16] = static_cast<uint8_t>(r.celsius);
    bytes[29] = r.reason;
    return bytes;
}

inline Bytes dataBytes(uint8_t address, uint8_t fileIndex, const Reading& r, const Bytes& fileRecord,
                       std::size_t size) {
    Bytes bytes(size, 0);
    bytes[0] = address;
    bytes[1] = 0x41;
    bytes[2] = fileIndex;
    const Bytes status = statusBytes(address, r);
    std::copy(status.begin(), status.end(), bytes.begin() + core::protocol::DATA_STATUS);
    std::copy(fileRecord.begin(), fileRecord.end(), bytes.begin() + core::protocol::DATA_FILE_RECORD);
    return bytes;
}

inline Bytes identityBytes(uint8_t address, uint32_t serial, uint8_t major = 6, uint8_t minor = 0) {
    Bytes bytes(core::protocol::SETTINGS_IMAGE_SIZE, 0);
    bytes[0] = address;
    std::array<uint8_t, 3> packed{};
    core::protocol::packSerial(serial, packed);
    std::copy(packed.begin(), packed.end(), bytes.begin() + core::protocol::IDENTITY_SERIAL);
    bytes[core::protocol::IDENTITY_FIRMWARE_MAJOR] = major;
    bytes[core::protocol::IDENTITY_FIRMWARE_MINOR] = minor;
    return bytes;
}

class IconPollTest : public ::testing::Test {
protected:
    explicit IconPollTest(int32_t style = ICON_BAR, int32_t modelIndex = 0)
        : poll(IconSetup{5, "Boiler 1", "North", style, -42, modelIndex}) {
        poll.prepareMessage(message);
    }

    // The worker takes the request in flight and ends it.
    void finish(int32_t outcome, const Bytes& reply = {}) {
        ASSERT_EQ(message.pending.load(), 1) << "no request in flight";
        message.pending.store(0);
        std::copy(reply.begin(), reply.end(), message.rxBuffer.begin());
        message.bytesRead.store(static_cast<int32_t>(reply.size()));
        message.status.store(outcome, std::memory_order_release);
    }

    // One tick of the network window.
    RequestStart step() {
        evaluation = poll.evaluate(message, now);
        const RequestStart start = poll.startNextRequest(message, now, limits, ask);
        now += 250ms;
        return start;
    }

    // The request in the message, CRC placeholders included.
    Bytes request() const {
        return Bytes(message.txBuffer.begin(), message.txBuffer.begin() + message.requestLength);
    }

    // Answers the first status and the identity read: a model 1 scanner with
    // its flame on, polled by status from then on.
    void bringUp(const Reading& reading = {}, uint32_t serial = 123456) {
        finish(COMM_DONE, statusBytes(5, reading));
        step();
        finish(COMM_DONE, identityBytes(5, serial));
        step();
        ASSERT_EQ(poll.serialNumber(), serial);
        ASSERT_EQ(request(), (Bytes{5, 0x41, 0x00, 0x00, 0xFF, 0xFF}));
    }

    IconPoll poll;
    CommMessage message;
    Evaluation evaluation;
    IconClock::time_point now = IconClock::time_point{} + 1h;
    WatchdogLimits limits;
    int asked = 0;
    bool exitChosen = false;
    std::function<bool()> ask = [this] {
        ++asked;
        return exitChosen;
    };
};

class PictureIconPollTest : public IconPollTest {
protected:
    PictureIconPollTest() : IconPollTest(ICON_PICTURE) {}
};

class StripIconPollTest : public IconPollTest {
protected:
    StripIconPollTest() : IconPollTest(ICON_STRIP) {}
};

class Model3IconPollTest : public IconPollTest {
protected:
    Model3IconPollTest() : IconPollTest(ICON_BAR, 2) {}
};

} // namespace iconpolltest
