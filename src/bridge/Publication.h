#pragma once
// One message for the broker: where it goes, what it says and how the broker
// keeps it.
#include <string>

namespace bridge {

struct Publication {
    std::string topic;
    std::string payload;
    // 0 or 1: the monitor's messages that matter are sent at least once.
    int qos = 1;
    // The broker hands a retained message to every later subscriber.
    bool retain = false;

    bool operator==(const Publication&) const = default;
};

} // namespace bridge
