#pragma once
// The broker client over libmosquitto, driven without its own thread: the
// publisher's thread makes each connection attempt and runs the network
// through mosquitto_loop() with a limit.
#include "bridge/BrokerClient.h"

#include <memory>
#include <set>
#include <string>

struct mosquitto;
struct mosquitto_message;

namespace bridge {

class MosquittoClient final : public BrokerClient {
public:
    explicit MosquittoClient(BrokerSettings settings);
    ~MosquittoClient() override;
    MosquittoClient(const MosquittoClient&) = delete;
    MosquittoClient& operator=(const MosquittoClient&) = delete;

    std::string connect(std::chrono::milliseconds limit) override;
    std::string serve(std::chrono::milliseconds limit) override;
    bool publish(const Publication& publication) override;
    bool allAcknowledged() const override { return m_unacknowledged.empty(); }
    void disconnect() override;

private:
    static void onConnect(mosquitto*, void* self, int code);
    static void onDisconnect(mosquitto*, void* self, int code);
    static void onPublish(mosquitto*, void* self, int messageId);
    static void onLog(mosquitto*, void* self, int level, const char* text);

    // A fresh libmosquitto instance with the settings applied; empty or why
    // the settings were refused.
    std::string setUp();
    void tearDown();
    // mosquitto's code in words, with the library's own last complaint.
    std::string failure(int code) const;

    BrokerSettings m_settings;
    mosquitto* m_mosq = nullptr;
    // The broker's answer to the connection: nullopt while none came.
    std::optional<int> m_connack;
    bool m_connected = false;
    std::string m_lastLibraryError;
    std::set<int> m_unacknowledged;
};

} // namespace bridge
