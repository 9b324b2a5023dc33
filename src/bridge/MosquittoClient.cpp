/*
 * Implements the broker client over libmosquitto without the library's own network thread.
 * connect() builds the instance on demand through setUp(), starts the connection, then runs
 * mosquitto_loop() in turns of at most 100 ms until the connect callback stores the broker's
 * answer. The static callbacks get the object back as their user pointer and write its state: the
 * broker's answer, the connected flag, the ids still waiting for acknowledgement, and the first
 * error-level log line of an attempt, which failure() adds to the library's code.
 */
#include "bridge/MosquittoClient.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace bridge {

namespace {

using Clock = std::chrono::steady_clock;

// The pointer stays valid only while the optional's string is left unchanged.
const char* orNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// call_once runs mosquitto_lib_init once per process, however many clients are built and from
// whichever threads.
void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

// A host holding ':' is taken as an IPv6 literal and bracketed: "::1" with port 1883 gives
// "[::1]:1883", "broker.local" gives "broker.local:1883".
std::string brokerName(const BrokerSettings& settings) {
    const bool v6 = settings.host.find(':') != std::string::npos;
    return (v6 ? "[" + settings.host + "]" : settings.host) + ":" + std::to_string(settings.port);
}

// The library is initialised before setUp() can create any instance.
MosquittoClient::MosquittoClient(BrokerSettings settings) : m_settings(std::move(settings)) {
    initialiseLibrary();
}

MosquittoClient::~MosquittoClient() {
    tearDown();
}

std::string MosquittoClient::setUp() {
    // No client id of our own: the broker gives each connection a fresh one,
    // so monitors on several machines never push each other off.
    m_mosq = mosquitto_new(nullptr, true, this);
    // errno is read at once, before another call can change it.
    if (!m_mosq) {
        return "cannot create an MQTT client: " + std::string(std::strerror(errno));
    }
    // The callbacks are in place before any connection, so the broker's first answer is not
    // missed.
    mosquitto_connect_callback_set(m_mosq, onConnect);
    mosquitto_disconnect_callback_set(m_mosq, onDisconnect);
    mosquitto_publish_callback_set(m_mosq, onPublish);
    mosquitto_log_callback_set(m_mosq, onLog);
    // A refusal here returns with m_mosq already created; connect() tears it down, so a
    // half-configured instance is never reused.
    if (const auto& will = m_settings.lastWill) {
        const int code =
            mosquitto_will_set(m_mosq, will->topic.c_str(), static_cast<int>(will->payload.size()),
                               will->payload.data(), will->qos, will->retain);
        if (code != MOSQ_ERR_SUCCESS) {
            return "the last will for " + will->topic + " was refused: " + failure(code);
        }
    }
    if (m_settings.user) {
        const int code =
            mosquitto_username_pw_set(m_mosq, m_settings.user->c_str(), orNull(m_settings.password));
        if (code != MOSQ_ERR_SUCCESS) {
            return "the MQTT user name was refused: " + failure(code);
        }
    }
    if (m_settings.caFile) {
        const int code = mosquitto_tls_set(m_mosq, m_settings.caFile->c_str(), nullptr,
                                           orNull(m_settings.certFile), orNull(m_settings.keyFile), nullptr);
        if (code != MOSQ_ERR_SUCCESS) {
            return "TLS cannot be set up with CA file " + *m_settings.caFile +
                   (m_settings.certFile ? ", certificate " + *m_settings.certFile : "") +
                   (m_settings.keyFile ? " and key " + *m_settings.keyFile : "") + ": " + failure(code);
        }
    }
    return {};
}

// The connected flag and pending ids belonged to the destroyed instance, so they go with it.
void MosquittoClient::tearDown() {
    if (m_mosq) {
        mosquitto_destroy(m_mosq);
        m_mosq = nullptr;
    }
    m_connected = false;
    m_unacknowledged.clear();
}

std::string MosquittoClient::connect(std::chrono::milliseconds limit) {
    // Cleared so onLog records the first complaint of this attempt, not of an earlier one.
    m_lastLibraryError.clear();
    // An instance that was set up is kept across attempts; only its absence builds a new one.
    if (!m_mosq) {
        if (std::string error = setUp(); !error.empty()) {
            tearDown();
            return error;
        }
    }
    // Reset so the wait below sees only this attempt's answer.
    m_connack.reset();
    m_connected = false;
    const std::string name = brokerName(m_settings);
    const int code =
        mosquitto_connect(m_mosq, m_settings.host.c_str(), m_settings.port, m_settings.keepAliveSeconds);
    // An immediate failure leaves the instance in place for the next attempt.
    if (code != MOSQ_ERR_SUCCESS) {
        return (code == MOSQ_ERR_TLS ? "TLS failure with " : "cannot connect to ") + name + ": " +
               failure(code);
    }
    // Each turn waits at most 100 ms or what is left: with 50 ms left the turn is 50 ms. The wait
    // ends once onConnect stores a code.
    const auto deadline = Clock::now() + limit;
    while (!m_connack) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            mosquitto_disconnect(m_mosq);
            // Whole seconds by integer division: a limit of 1500 ms reads "1 s", one of 500 ms "0
            // s".
            return "no answer from " + name + " within " + std::to_string(limit.count() / 1000) + " s";
        }
        const int served =
            mosquitto_loop(m_mosq, static_cast<int>(std::min<long long>(left.count(), 100)), 1);
        // A loop error after the answer came is not taken as a failure here; the answer decides
        // below.
        if (served != MOSQ_ERR_SUCCESS && !m_connack) {
            return (served == MOSQ_ERR_TLS ? "TLS failure with " : "connection to ") + name +
                   (served == MOSQ_ERR_TLS ? ": " : " closed before the broker answered: ") + failure(served);
        }
    }
    // Any code but 0 is a refusal; mosquitto_connack_string puts it in words.
    if (*m_connack != 0) {
        mosquitto_disconnect(m_mosq);
        return name + " refused the connection: " + mosquitto_connack_string(*m_connack);
    }
    m_connected = true;
    return {};
}

std::string MosquittoClient::serve(std::chrono::milliseconds limit) {
    if (!m_connected) {
        return "not connected to " + brokerName(m_settings);
    }
    const int code = mosquitto_loop(m_mosq, static_cast<int>(limit.count()), 1);
    // onDisconnect may clear m_connected during the loop even when the loop succeeds;
    // failure(MOSQ_ERR_SUCCESS) then reads "the broker closed it".
    if (code != MOSQ_ERR_SUCCESS || !m_connected) {
        m_connected = false;
        return "connection to " + brokerName(m_settings) + " lost: " + failure(code);
    }
    return {};
}

bool MosquittoClient::publish(const Publication& publication) {
    if (!m_connected) {
        return false;
    }
    int id = 0;
    const int code = mosquitto_publish(m_mosq, &id, publication.topic.c_str(),
                                       static_cast<int>(publication.payload.size()),
                                       publication.payload.data(), publication.qos, publication.retain);
    if (code != MOSQ_ERR_SUCCESS) {
        return false;
    }
    // Only QoS 1 ids are tracked; onPublish erases one when its acknowledgement is read in a later
    // mosquitto_loop, which is what allAcknowledged() waits for.
    if (publication.qos > 0) {
        m_unacknowledged.insert(id);
    }
    return true;
}

void MosquittoClient::disconnect() {
    // The flag is cleared at once rather than left to onDisconnect.
    if (m_connected) {
        mosquitto_disconnect(m_mosq);
        m_connected = false;
    }
}

std::string MosquittoClient::failure(int code) const {
    std::string text;
    // errno must still hold the library's error, so this has to come before any call that may
    // change it.
    if (code == MOSQ_ERR_ERRNO) {
        text = std::strerror(errno);
    } else if (code == MOSQ_ERR_SUCCESS) {
        text = "the broker closed it";
    } else {
        text = mosquitto_strerror(code);
    }
    if (!m_lastLibraryError.empty()) {
        text += " (" + m_lastLibraryError + ")";
    }
    return text;
}

void MosquittoClient::onConnect(mosquitto*, void* self, int code) {
    // Runs inside mosquitto_loop while connect() waits; 0 means accepted.
    static_cast<MosquittoClient*>(self)->m_connack = code;
}

void MosquittoClient::onDisconnect(mosquitto*, void* self, int) {
    // The reason code is ignored: any end of the connection, clean or not, clears the flag, and
    // serve() reports it afterwards.
    static_cast<MosquittoClient*>(self)->m_connected = false;
}

void MosquittoClient::onPublish(mosquitto*, void* self, int messageId) {
    // Erasing an id that is not in the set does nothing.
    static_cast<MosquittoClient*>(self)->m_unacknowledged.erase(messageId);
}

void MosquittoClient::onLog(mosquitto*, void* self, int level, const char* text) {
    // The library tells the reason behind a TLS failure only to its log; the
    // first complaint of an attempt is the one that names it.
    auto* client = static_cast<MosquittoClient*>(self);
    if ((level & MOSQ_LOG_ERR) != 0 && client->m_lastLibraryError.empty() && text) {
        client->m_lastLibraryError = text;
    }
}

} // namespace bridge
