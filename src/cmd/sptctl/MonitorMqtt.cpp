/*
 * Turns sptctl monitor's MQTT options into broker settings and a topic prefix, then builds the
 * publisher from them. mqttOptions checks that the options fit together before anything connects.
 * Without --mqtt, every other MQTT option is an error, and the CA file alone switches TLS on and,
 * with it, the default port. A password needs a user and, unless --mqtt-insecure is given, TLS.
 * The prefix also yields the last-will message, and startPublishing derives the same offline
 * message with its own TopicMap.
 */
#include "MonitorMqtt.h"

#include "bridge/MosquittoClient.h"
#include "bridge/TopicMap.h"

#include <cstdlib>
#include <fstream>

namespace sptctl {

namespace {

constexpr int MQTT_PORT = 1883;
constexpr int MQTT_TLS_PORT = 8883;
// libmosquitto refuses a keep-alive below five seconds.
constexpr int KEEP_ALIVE_LOW = 5;
constexpr int KEEP_ALIVE_DEFAULT = 10;

// HOST, HOST:PORT, [IPv6] or [IPv6]:PORT; an IPv6 address without brackets
// has no port.
void parseBroker(const std::string& text, int defaultPort, bridge::BrokerSettings& broker) {
    std::string host = text;
    std::optional<std::string> port;
    // "[::1]:1884" gives close 4, host "::1" and port "1884"; anything but a colon after the
    // bracket, as in "[::1]x", is refused.
    if (text.starts_with("[")) {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            throw UsageError{"--mqtt wants HOST[:PORT], not \"" + text + "\""};
        }
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            port = text.substr(close + 2);
        }
    } else if (const std::size_t colon = text.find(':');
               colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // Catches "[]" and ":1884", whose host part comes out empty.
    if (host.empty()) {
        throw UsageError{"--mqtt wants HOST[:PORT], not \"" + text + "\""};
    }
    broker.host = host;
    broker.port = defaultPort;
    if (port) {
        const auto number = parseInt(*port, 1, 65535);
        if (!number) {
            throw UsageError{"--mqtt: the port must be a whole number from 1 to 65535, not \"" + *port +
                             "\""};
        }
        broker.port = *number;
    }
}

std::optional<std::string> password(const Arguments& args) {
    // The file wins over the environment variable. Only its first line is read, with a trailing
    // carriage return removed.
    if (const auto file = args.value("--mqtt-password-file")) {
        std::ifstream in(*file);
        std::string line;
        if (!in || !std::getline(in, line)) {
            throw UsageError{"--mqtt-password-file: cannot read a password from " + *file};
        }
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        return line;
    }
    // A variable that is set but empty counts as no password.
    if (const char* value = std::getenv(MQTT_PASSWORD_VARIABLE); value && *value) {
        return std::string(value);
    }
    return std::nullopt;
}

} // namespace

const std::set<std::string>& mqttValuedOptions() {
    // Built once on first call. runMonitor merges these into its own option sets, and mqttOptions
    // walks them to refuse each one given without --mqtt.
    static const std::set<std::string> options{
        "--mqtt",        "--mqtt-topic", "--mqtt-user", "--mqtt-password-file",
        "--mqtt-cafile", "--mqtt-cert",  "--mqtt-key",  "--mqtt-keepalive"};
    return options;
}

const std::set<std::string>& mqttFlags() {
    static const std::set<std::string> flags{"--mqtt-insecure"};
    return flags;
}

std::optional<MqttOptions> mqttOptions(const Arguments& args, const std::string& networkFile) {
    const auto broker = args.value("--mqtt");
    if (!broker) {
        for (const std::string& option : mqttValuedOptions()) {
            if (args.value(option)) {
                throw UsageError{option + " needs --mqtt"};
            }
        }
        if (args.flag("--mqtt-insecure")) {
            throw UsageError{"--mqtt-insecure needs --mqtt"};
        }
        return std::nullopt;
    }
    MqttOptions options;
    options.broker.caFile = args.value("--mqtt-cafile");
    options.broker.certFile = args.value("--mqtt-cert");
    options.broker.keyFile = args.value("--mqtt-key");
    if (options.broker.certFile.has_value() != options.broker.keyFile.has_value()) {
        throw UsageError{"--mqtt-cert and --mqtt-key go together"};
    }
    if (options.broker.certFile && !options.broker.caFile) {
        throw UsageError{"--mqtt-cert and --mqtt-key need --mqtt-cafile"};
    }
    // TLS rests on --mqtt-cafile alone, since cert and key without it were refused above. A CA
    // file makes 8883 the port when none is given; without one it is 1883.
    const bool tls = options.broker.caFile.has_value();
    parseBroker(*broker, tls ? MQTT_TLS_PORT : MQTT_PORT, options.broker);
    options.broker.keepAliveSeconds = KEEP_ALIVE_DEFAULT;
    if (args.value("--mqtt-keepalive")) {
        // Only an explicit keep-alive is range-checked, so a value below five seconds is refused
        // here rather than by libmosquitto.
        options.broker.keepAliveSeconds = args.requiredInt("--mqtt-keepalive", KEEP_ALIVE_LOW, 65535);
    }
    options.broker.user = args.value("--mqtt-user");
    options.broker.password = password(args);
    if (options.broker.password && !options.broker.user) {
        throw UsageError{"an MQTT password needs --mqtt-user"};
    }
    // The user check comes first, so a password without a user is reported as that even when TLS
    // is also missing.
    if (options.broker.password && !tls && !args.flag("--mqtt-insecure")) {
        throw UsageError{
            "refusing to send the MQTT password without TLS: give --mqtt-cafile, or --mqtt-insecure "
            "to send it in the clear"};
    }
    options.prefix =
        bridge::TopicMap(args.value("--mqtt-topic").value_or(bridge::defaultPrefix(networkFile))).prefix();
    // Checked after TopicMap has shaped the prefix, so an empty or wildcard result is refused
    // whether it came from --mqtt-topic or from the default derived from the network file.
    if (options.prefix.empty() || options.prefix.find_first_of("+#") != std::string::npos) {
        throw UsageError{"--mqtt-topic must name a topic without + or #"};
    }
    options.broker.lastWill = bridge::TopicMap(options.prefix).online(false);
    return options;
}

std::unique_ptr<bridge::Publisher> startPublishing(const MqttOptions& options, std::string info,
                                                   std::function<void(const std::string&)> warn) {
    const bridge::TopicMap topics(options.prefix);
    // The publisher also receives the offline message built from the same prefix as the last will.
    return std::make_unique<bridge::Publisher>(std::make_unique<bridge::MosquittoClient>(options.broker),
                                               bridge::Outbox(topics, std::move(info)), topics.online(false),
                                               std::move(warn));
}

} // namespace sptctl
