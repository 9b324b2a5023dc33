#pragma once
// Publishes a monitor's states and log to a broker from a thread of its own,
// so that the broker, however slow or absent, never holds up the line: the
// monitor hands in what changed and goes on at once. The thread connects,
// publishes the whole picture on each connection, then whatever comes, and
// after a failure waits as the back-off says before it tries again. What
// waits meanwhile is bounded by the outbox.
#include "bridge/Backoff.h"
#include "bridge/BrokerClient.h"
#include "bridge/Outbox.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace bridge {

struct PublisherTimings {
    // How long a connection attempt may wait for the broker's answer.
    std::chrono::milliseconds connectLimit{10000};
    // How long the goodbye waits for the broker to take the last messages.
    std::chrono::milliseconds finishLimit{2000};
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds retryLimit{30000};
};

class Publisher {
public:
    // `warn` receives one line for each failed attempt, each lost connection
    // and each batch of dropped log entries; it is called on the publisher's
    // thread. `goodbye` is published before a clean disconnection.
    Publisher(std::unique_ptr<BrokerClient> client, Outbox outbox, Publication goodbye,
              std::function<void(const std::string&)> warn, PublisherTimings timings = {});
    // Stops as stop() does.
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    void state(int address, std::string json);
    void logEntry(std::string text);

    // Publishes the goodbye when connected, disconnects cleanly and ends the
    // thread. A thread caught in a connection attempt (a name lookup or a
    // broker that does not answer) is left behind after `patience`: the
    // monitor's end does not wait on the network.
    void stop(std::chrono::milliseconds patience = std::chrono::seconds(5));

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace bridge
