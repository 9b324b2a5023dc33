#pragma once
// The far end of a real pseudo-terminal, standing in for the scanners on the
// line: it cuts what arrives into request frames, records each with the time
// it arrived, and answers as the test scripts it, after a delay of its choosing.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace linktest {

using Clock = std::chrono::steady_clock;

class PtyPeer {
public:
    struct Frame {
        std::vector<uint8_t> bytes;
        Clock::time_point arrived;
        // When the scripted answer was written (arrival time when none was).
        Clock::time_point answered;
    };

    struct Answer {
        std::vector<uint8_t> bytes;
        std::chrono::milliseconds delay{0};
        // Close the terminal instead of answering, as an unplugged adapter would.
        bool hangUp = false;
    };

    // Called on the peer's thread for every frame; answers nothing by default.
    using Script = std::function<Answer(const std::vector<uint8_t>& frame)>;

    explicit PtyPeer(std::size_t frameLength = 6);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The path a port opens to reach this peer.
    const std::string& devicePath() const { return slavePath_; }

    void setScript(Script script);
    std::vector<Frame> frames() const;
    // Waits until at least `count` frames have arrived; false on time-out.
    bool waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void run();
    void stopThread();

    std::size_t frameLength_;
    int master_ = -1;
    // Held open so that the pair stays usable while no port has it open.
    int keeper_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::string slavePath_;
    Script script_;
    std::vector<Frame> frames_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::thread thread_;
};

// Frames and answers as a scanner would see and send them.
std::vector<uint8_t> statusRequest(uint8_t address);
// A reply of `length` bytes from `address` with a correct CRC in its last two.
std::vector<uint8_t> goodReply(uint8_t address, std::size_t length);

} // namespace linktest
