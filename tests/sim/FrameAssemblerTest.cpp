// Cutting the received byte stream into frames: whole frames however the bytes
// are split, resynchronisation after noise and bad CRCs, the 50 ms gap, and a
// bounded buffer whatever arrives.
#include "SimTestSupport.h"

#include "core/link/Crc16.h"
#include "core/protocol/RequestTable.h"
#include "sim/FrameAssembler.h"

#include <random>

namespace simtest {
namespace {

using sim::FrameAssembler;
using Clock = std::chrono::steady_clock;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The same stream is cut into pieces of 1, 5, 64 and all of its bytes, all fed at one instant so
// no gap intervenes. Every split must give the three frames in order with nothing left pending.
TEST(FrameAssemblerTest, FramesComeOutWholeHoweverTheBytesAreSplit) {
    core::protocol::CommandSet commands;
    const Bytes status = withCrc(commands.readStatus(1));
    const Bytes name = withCrc(commands.writeName(4, "Kiln"));
    const Bytes stream = concat({status, name, status});
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{64}, stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameAssembler assembler;
        std::vector<Bytes> frames;
        const auto now = Clock::now();
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // The last piece is shortened to the bytes remaining, for example 2 bytes when 5-byte
            // pieces meet a stream length one past a multiple of 5.
            const auto part = std::span(stream).subspan(at, std::min(chunk, stream.size() - at));
            for (auto& frame : assembler.feed(part, now)) {
                frames.push_back(std::move(frame));
            }
        }
        EXPECT_EQ(frames, (std::vector<Bytes>{status, name, status}));
        EXPECT_EQ(assembler.pending(), 0u);
    }
}

TEST(FrameAssemblerTest, NoiseAndBrokenFramesAreSkippedUntilAFrameLinesUp) {
    core::protocol::CommandSet commands;
    const Bytes status = withCrc(commands.readStatus(1));
    Bytes broken = withCrc(commands.readIdentity(4));
    // Flipping one bit of byte 4 leaves the header intact but makes the CRC fail.
    broken[4] ^= 0x10;
    const struct {
        const char* what;
        Bytes stream;
        std::vector<Bytes> frames;
    } cases[] = {
        {"noise", concat({{0x00, 0x41, 0x99, 0xFF}, status}), {status}},
        {"bad CRC", concat({broken, status}), {status}},
        {"truncated frame", concat({Bytes(status.begin(), status.begin() + 4), status}), {status}},
        // What looks like the start of a 256-byte page swallows what follows
        // until the page is complete or the line pauses.
        {"header of a long frame", concat({{0x01, 0x47, 0x00}, status}), {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        FrameAssembler assembler;
        // Each case's whole stream is fed at once; the expected list names the frames that must
        // come out.
        EXPECT_EQ(assembler.feed(test.stream, Clock::now()), test.frames);
    }
}

// The unfinished header and the first two status bytes arrive within 10 ms of each other. The full
// status frame comes FRAME_GAP + 1 ms after the second feed, so the pending bytes are dropped and
// the frame comes out alone. The later 3 + rest split is 40 ms apart, inside the gap, and joins
// into one frame.
TEST(FrameAssemblerTest, APauseLongerThanTheFrameGapStartsAfresh) {
    core::protocol::CommandSet commands;
    const Bytes status = withCrc(commands.readStatus(1));
    const auto start = Clock::now();
    FrameAssembler assembler;
    // A long frame's header that never finishes is forgotten after the gap.
    EXPECT_TRUE(assembler.feed(Bytes{0x01, 0x47, 0x00}, start).empty());
    EXPECT_TRUE(assembler.feed(std::span(status).first(2), start + 10ms).empty());
    const auto frames = assembler.feed(status, start + 10ms + FrameAssembler::FRAME_GAP + 1ms);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], status);

    // Within the gap the pieces belong together.
    EXPECT_TRUE(assembler.feed(std::span(status).first(3), start + 1s).empty());
    EXPECT_EQ(assembler.feed(std::span(status).subspan(3), start + 1s + 40ms).size(), 1u);
}

// The fixed seed makes the 2000 rounds repeat exactly. Each round feeds 0 to 63 bytes. Any frame
// that comes out must be a known request of its table length with a valid CRC, and the pending
// buffer must never exceed MAX_REQUEST_LENGTH.
TEST(FrameAssemblerTest, RandomBytesNeverOverfillTheBufferNorMakeFalseFrames) {
    std::mt19937 generator(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    FrameAssembler assembler;
    const auto now = Clock::now();
    for (int round = 0; round < 2000; ++round) {
        Bytes chunk(static_cast<std::size_t>(byte(generator) % 64));
        for (uint8_t& b : chunk) {
            // Mostly bytes that look like requests' headers, to reach deep states.
            const int pick = byte(generator);
            // For about half the bytes (pick below 128), one of 0x41, 0x47 and 0x00 is chosen; the
            // rest are fresh random bytes.
            b = pick < 128 ? static_cast<uint8_t>(pick % 3 == 0   ? 0x41
                                                  : pick % 3 == 1 ? 0x47
                                                                  : 0x00)
                           : static_cast<uint8_t>(byte(generator));
        }
        for (const Bytes& frame : assembler.feed(chunk, now)) {
            const auto info = core::protocol::requestKindOf(frame);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(frame.size(), static_cast<std::size_t>(info->requestLength));
            EXPECT_TRUE(core::link::crcChecks(frame));
        }
        ASSERT_LE(assembler.pending(), static_cast<std::size_t>(core::protocol::MAX_REQUEST_LENGTH));
    }
}

} // namespace
} // namespace simtest
