#pragma once
// One connection at a time to an MQTT broker, driven by one thread: the
// publisher's. Every call returns within the time it is given (a connection
// attempt within its limit, give or take the name lookup), so the thread
// that drives it can always be asked to stop.
#include "bridge/Publication.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace bridge {

struct BrokerSettings {
    std::string host;
    int port = 1883;
    // Seconds without traffic after which broker and client look for each
    // other; the broker publishes the last will once the client misses it.
    int keepAliveSeconds = 10;
    std::optional<std::string> user;
    std::optional<std::string> password;
    // TLS when a CA file is given; a client certificate and key optional.
    std::optional<std::string> caFile;
    std::optional<std::string> certFile;
    std::optional<std::string> keyFile;
    // Published by the broker when the connection ends without a goodbye.
    std::optional<Publication> lastWill;
};

// "HOST:PORT" of the settings, for messages.
std::string brokerName(const BrokerSettings& settings);

class BrokerClient {
public:
    virtual ~BrokerClient() = default;

    // Opens a connection and waits at most `limit` for the broker to accept
    // it. Empty when connected, else why not, in one line.
    virtual std::string connect(std::chrono::milliseconds limit) = 0;
    // Sends and receives for up to `limit`, keeping the connection alive.
    // Empty while connected, else why the connection was lost.
    virtual std::string serve(std::chrono::milliseconds limit) = 0;
    // Queues a message on the connection; false when it cannot be.
    virtual bool publish(const Publication& publication) = 0;
    // Every QoS 1 message published on this connection has been acknowledged.
    virtual bool allAcknowledged() const = 0;
    // Ends the connection with a goodbye, so the last will is not published.
    virtual void disconnect() = 0;
};

} // namespace bridge
