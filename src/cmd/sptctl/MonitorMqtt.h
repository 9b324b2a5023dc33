#pragma once
// `sptctl monitor`'s MQTT options and the publisher they start: where the
// broker is, under which prefix, with which credentials and TLS files. The
// password never comes from the command line, where every user of the
// machine could read it, and is not sent in the clear unless asked for.
#include "Arguments.h"

#include "bridge/BrokerClient.h"
#include "bridge/Publisher.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace sptctl {

// The options that take a value, and the one flag.
const std::set<std::string>& mqttValuedOptions();
const std::set<std::string>& mqttFlags();

// The environment variable that may hold the password instead of a file.
inline constexpr const char* MQTT_PASSWORD_VARIABLE = "SPTCOMM_MQTT_PASSWORD";

struct MqttOptions {
    bridge::BrokerSettings broker;
    std::string prefix;
};

// Nothing without --mqtt; a UsageError for options that do not fit together,
// a password file that cannot be read, or a password without TLS.
std::optional<MqttOptions> mqttOptions(const Arguments& args, const std::string& networkFile);

// Starts publishing: `info` is the monitor's description; `warn` gets each
// line to tell (on the publisher's thread).
std::unique_ptr<bridge::Publisher> startPublishing(const MqttOptions& options, std::string info,
                                                   std::function<void(const std::string&)> warn);

} // namespace sptctl
