#pragma once
// The serial device under the link, through POSIX termios. Every call returns
// errno-style codes (0 = success) instead of throwing, so that the worker can
// store them in the message and the port state as the system's own error.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace core::link {

// Bytes moved by one read or write, and the error that ended it (0 = none).
struct IoResult {
    int32_t count = 0;
    int error = 0;
};

// Time limits of one read, after the Windows-style model the link was designed
// for: the read ends when every byte is in, when `interval` passes after a byte
// without another, or after `total`. Before the first byte it waits at most
// `firstByte` (bounded by `total`).
struct ReadLimits {
    std::chrono::milliseconds total;
    std::chrono::milliseconds interval;
    std::chrono::milliseconds firstByte;
};

// What is waiting in the driver's queues, looked at when the line's errors are
// cleared after a failed transfer.
struct LineStatus {
    int inQueue = 0;
    int outQueue = 0;
};

class SerialLine {
public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the device for this program alone: TIOCEXCL keeps other programs
    // out, and a non-blocking exclusive flock also keeps out root, which
    // TIOCEXCL does not stop. A device already held gives EBUSY.
    int open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }

    // Raw 8 data bits, no parity, one stop bit, no flow control of any kind, the
    // modem lines left to the program. EINVAL for a speed termios does not know.
    int configure(int baudRate);

    // Discards everything not yet sent or not yet read.
    int purge();

    // Writes all of `bytes` within `timeout`; ETIMEDOUT if the driver would not
    // take them in time.
    IoResult write(std::span<const uint8_t> bytes, std::chrono::milliseconds timeout);

    // Returns once the last byte has left the transmitter.
    int waitUntilSent();

    // Reads up to `into.size()` bytes within `limits`; running out of time is
    // not an error (the count says how far it got). A device that has gone away
    // (an unplugged adapter, the far side of a pseudo-terminal closed) gives EIO.
    IoResult read(std::span<uint8_t> into, const ReadLimits& limits);

    // RTS and DTR. A device without modem lines (a pseudo-terminal, an adapter
    // that switches its driver by itself) refuses these with ENOTTY or EINVAL;
    // that is reported as success, because it has nothing to switch.
    int setRts(bool on);
    int setDtr(bool on);

    // Termios keeps no sticky error state to reset; what remains useful after a
    // failed transfer is how much is still waiting in each direction.
    LineStatus clearErrors();

    void close();

private:
    int setModemLine(int line, bool on);

    int fd_ = -1;
    // Time one byte (start, 8 data, stop bits) takes on the wire at the configured speed.
    std::chrono::nanoseconds byteTime_{0};
};

} // namespace core::link
