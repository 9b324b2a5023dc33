/*
 * Counts the non-empty replies since the last configure and checks drop, short, corrupt, late and
 * garbage in that order. Only the first fault that is due is applied.
 */
#include "sim/FaultInjector.h"

namespace sim {

namespace {

// A period of 0 or less never fires; with 3, counts 3, 6, 9 fire.
bool due(int every, long count) {
    return every > 0 && count % every == 0;
}

// Line noise: bytes that neither start a reply nor form a CRC with what follows.
constexpr uint8_t NOISE[] = {0xFF, 0x00, 0xAA};

} // namespace

void FaultInjector::configure(const FaultSettings& settings) {
    settings_ = settings;
    // Restarts the count so that the pattern repeats from the first reply.
    count_ = 0;
}

ReplyFault FaultInjector::apply(Frame& reply) {
    if (reply.empty()) {
        return ReplyFault::None;
    }
    ++count_;
    if (due(settings_.dropEvery, count_)) {
        reply.clear();
        return ReplyFault::Dropped;
    }
    if (due(settings_.shortEvery, count_)) {
        // Seven bytes become three; a one-byte reply becomes empty.
        reply.resize(reply.size() / 2);
        return ReplyFault::Shortened;
    }
    if (due(settings_.corruptEvery, count_)) {
        // Flips all the bits of the last byte.
        reply.back() ^= 0xFF;
        return ReplyFault::Corrupted;
    }
    if (due(settings_.lateEvery, count_)) {
        return ReplyFault::Late;
    }
    if (due(settings_.garbageEvery, count_)) {
        reply.insert(reply.begin(), std::begin(NOISE), std::end(NOISE));
        return ReplyFault::Garbage;
    }
    return ReplyFault::None;
}

} // namespace sim
