#pragma once
// A real mosquitto broker for a test: started on a free local port with a
// configuration written into the test's folder, stopped (and started again on
// the same port) when the test says, and killed at the end. Its subscribers
// are mosquitto_sub processes, read line by line.
#include "RunningSptctl.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace cmdtest {

struct MqttListener {
    // user:password, made into the broker's password file; anonymous
    // clients are then refused.
    std::optional<std::pair<std::string, std::string>> credentials;
    // A TLS listener with this CA and the server's certificate and key.
    std::optional<std::filesystem::path> caFile;
    std::optional<std::filesystem::path> certFile;
    std::optional<std::filesystem::path> keyFile;
};

class MqttBroker {
public:
    MqttBroker(const std::filesystem::path& folder, const MqttListener& listener = {});
    ~MqttBroker();
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    int port() const { return m_port; }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }

    // True once the broker accepts connections.
    bool start();
    // SIGTERM, and waits for the broker to end (it saves its sessions).
    void stop();

    // mosquitto_sub on `topic` with QoS 1, each message one line: the
    // retained flag (0 or 1), the topic, the payload, separated by spaces.
    // `extra`: credentials, TLS files, a persistent session.
    RunningSptctl subscribe(const std::string& topic, const std::vector<std::string>& extra = {}) const;

private:
    std::filesystem::path m_config;
    int m_port = 0;
    pid_t m_pid = -1;
};

struct MqttMessage {
    bool retained = false;
    std::string topic;
    std::string payload;
};

// A subscriber's line as a message.
MqttMessage messageOf(const std::string& line);

// Reads a subscriber's lines until one has this topic and a payload holding
// `part`; that message, or nothing within `patience`.
std::optional<MqttMessage> waitForMessage(RunningSptctl& subscriber, const std::string& topic,
                                          const std::string& part = "",
                                          std::chrono::milliseconds patience = std::chrono::seconds(15));

// Reads a running program's output until its standard error holds `part`.
bool waitForError(RunningSptctl& program, const std::string& part,
                  std::chrono::milliseconds patience = std::chrono::seconds(15));

// A certificate authority (ca.crt) and a server certificate for localhost
// and 127.0.0.1 signed by it (server.crt, server.key), made with openssl in
// `folder`. False when openssl failed.
bool makeTlsFiles(const std::filesystem::path& folder);

} // namespace cmdtest
