#pragma once
// Spoils replies on purpose, every Nth one, the way a bad line or a failing
// adapter would: drops them, cuts them short, corrupts their CRC, sends them
// too late, or puts noise in front of them. Counting is over the replies that
// would have been sent, so the injections are exactly repeatable.
#include "sim/Scanner.h"

#include <chrono>
#include <cstdint>

namespace sim {

struct FaultSettings {
    // 0 = never; N = the Nth, 2Nth, ... reply. When several apply to the same
    // reply, the first of drop, short, corrupt, late, garbage wins.
    int dropEvery = 0;
    int shortEvery = 0;
    int corruptEvery = 0;
    int lateEvery = 0;
    int garbageEvery = 0;
    // Beyond the link's time-out for even the longest reply (1000 ms + 1 ms
    // per byte), so that the reply lands in the next exchange.
    std::chrono::milliseconds lateBy{1600};
};

enum class ReplyFault { None, Dropped, Shortened, Corrupted, Late, Garbage };

class FaultInjector {
public:
    void configure(const FaultSettings& settings);
    const FaultSettings& settings() const { return settings_; }

    // Counts the reply and spoils it if its turn has come: a dropped reply is
    // emptied, a short one loses its second half, a corrupted one its CRC, a
    // garbage one gets noise bytes in front. A late one is left as it is; the
    // caller delays it by settings().lateBy.
    ReplyFault apply(Frame& reply);

private:
    FaultSettings settings_;
    long count_ = 0;
};

} // namespace sim
