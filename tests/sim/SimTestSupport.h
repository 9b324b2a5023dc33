#pragma once
// What the simulator's tests share: the engine tests' temporary folder (the
// sptctl tests use it too), a client end of the pseudo-terminal that talks raw bytes as the
// program's port would, request frames with their CRC, and a fixture that
// serves a Bus on a real pseudo-terminal in-process.
#include "core/TempFolder.h"
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/CommandSet.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace simtest {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// A request's bytes with the CRC in its last two places.
Bytes withCrc(const core::protocol::RequestFrame& request);
// The bytes given followed by their CRC.
Bytes frameOf(std::initializer_list<uint8_t> bytesBeforeCrc);

using TempFolder = ::TempFolder;

// One session of a client on the device: opens it raw, writes requests and
// reads what comes back.
class LineClient {
public:
    explicit LineClient(const std::string& path);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool send(const Bytes& bytes);
    // Reads until `expected` bytes are in (then a short while more, to catch
    // anything extra) or until `patience` passes.
    Bytes receive(std::size_t expected, std::chrono::milliseconds patience = 5000ms);
    // Everything that arrives within `window`.
    Bytes collect(std::chrono::milliseconds window);
    // A request and its reply.
    Bytes exchange(const Bytes& request, std::size_t expected, std::chrono::milliseconds patience = 5000ms);

private:
    int fd_ = -1;
};

// Points the change record at `path` for as long as it lives.
class ChangeLogHere {
public:
    explicit ChangeLogHere(const std::string& path);
    ~ChangeLogHere();
    ChangeLogHere(const ChangeLogHere&) = delete;
    ChangeLogHere& operator=(const ChangeLogHere&) = delete;

private:
    std::optional<std::string> m_old;
};

// A Bus served on a pseudo-terminal under a temporary link; a fixture's SetUp
// puts its scanners on the bus and starts the server.
class ServedBusTest : public ::testing::Test {
protected:
    void TearDown() override;

    std::string link() const { return folder.file("line"); }
    // Where this test's writes to scanners are recorded, in place of the
    // user's change record.
    std::string changeLog() const { return folder.file("changes.jsonl"); }

    TempFolder folder;
    ChangeLogHere changeLogHere{changeLog()};
    sim::Bus bus;
    sim::PtyServer server{bus};
};

// Two scanners on the bus: address 1, serial 123456, firmware 5.7 (model 1),
// and address 4, serial 712345, firmware 6.0 (model 3+ with the Bluetooth
// option).
class SimLineTest : public ServedBusTest {
protected:
    void SetUp() override;

    core::protocol::CommandSet commands;
};

// The program's own port (CommPort with its worker) open on that line, with
// one message registered.
class PortOnSimLineTest : public SimLineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Declared before the port, so that it outlives the worker.
    core::link::CommMessage message;
    std::unique_ptr<core::link::CommPort> port;
};

} // namespace simtest
