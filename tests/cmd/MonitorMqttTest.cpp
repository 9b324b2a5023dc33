// sptctl monitor publishing to a real mosquitto broker: a flame change on the
// state and log topics, two lines under two prefixes, the last will of a
// killed monitor, a broker that goes away and comes back, a broker that
// wants a password, and one that speaks TLS only.
#include "CmdTestSupport.h"
#include "MqttBroker.h"
#include "RunningSptctl.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "sim/ScannerSetup.h"
#include "sim/SteeringCommands.h"

#include <csignal>
#include <gtest/gtest.h>

namespace cmdtest {
namespace {

using namespace std::chrono_literals;

// Topic root the tests expect for the Boiler.grf network when no --mqtt-topic is given; every
// state, log, info and online topic they check hangs under it.
const std::string PREFIX = "sptcomm/Boiler";
// Environment variable the tests use to hand the monitor a password; the fixture unsets it, and
// the password test sets a wrong value in it for one run.
constexpr const char* PASSWORD_VARIABLE = "SPTCOMM_MQTT_PASSWORD";

// Builds a new network record with one scanner per address, named "Burner <n>", and writes it to
// path. It returns false as soon as one address is not added or the file cannot be stored. For {1,
// 4, 5} this gives Burner 1, Burner 4 and Burner 5, the names later looked for in state payloads
// and log entries.
bool storeNetwork(const std::string& path, const std::vector<int>& addresses) {
    auto record = core::network::NetworkRecord::createNew();
    for (const int address : addresses) {
        if (core::network::addScanner(record, address, "Burner " + std::to_string(address), "", "") !=
            core::network::AddOutcome::Added) {
            return false;
        }
    }
    return core::network::storeNetworkFile(path, record).ok;
}

// Each test gets the simulated line from SimulatedLine and a fresh three-scanner Boiler network in
// its own folder. Two environment fields also apply to every test: the config home points inside
// that folder, and the password variable is unset.
class MonitorMqttTest : public SimulatedLine {
protected:
    void SetUp() override {
        SimulatedLine::SetUp();
        // An ASSERT in SetUp stops the test before its body if the network file cannot be written.
        ASSERT_TRUE(storeNetwork(network(), {1, 4, 5}));
    }

    std::string network() const { return folder.file("Boiler.grf"); }

    // Builds the command line for a monitor of the Boiler network on the simulated link. That
    // monitor prints JSON lines, writes the log and publishes to broker. Words in extra come last,
    // for example {"--mqtt-keepalive", "5"}.
    std::vector<std::string> monitorWords(const std::string& broker,
                                          const std::vector<std::string>& extra = {}) {
        std::vector<std::string> words{"monitor", network(), "--port", link(),
                                       "--json",  "--log",   "--mqtt", broker};
        words.insert(words.end(), extra.begin(), extra.end());
        return words;
    }

    // Applies a steering command such as "flame 1 off" straight to the simulated bus and server. A
    // refused command fails the test and shows the command.
    void steer(const std::string& command) {
        sim::SteeringCommands steering(bus, server);
        ASSERT_TRUE(steering.execute(command).ok) << command;
    }

    // Every message a subscriber of `topic` is handed at once: the retained
    // ones.
    static std::vector<MqttMessage> retainedNow(const MqttBroker& broker, const std::string& topic) {
        // A fresh subscriber is handed the retained messages at once. Collecting stops after 1.5 s
        // without a line, so the result is what the broker held at that moment.
        RunningSptctl late = broker.subscribe(topic);
        std::vector<MqttMessage> messages;
        while (const auto line = late.nextLine(1500ms)) {
            messages.push_back(messageOf(*line));
        }
        return messages;
    }

    // Settings are looked up under the config home, which now points inside the test's folder
    // rather than the running user's home.
    EnvironmentValue config{"XDG_CONFIG_HOME", folder.file("config")};
    EnvironmentValue noPassword{PASSWORD_VARIABLE, std::nullopt};
};

TEST_F(MonitorMqttTest, FlameChangeReachesTheStateAndLogTopicsAndTheEndSaysOffline) {
    MqttBroker broker(folder.path());
    ASSERT_TRUE(broker.start());
    // The subscriber is started before the monitor, so the monitor's first publications arrive
    // live and not only as retained copies.
    RunningSptctl subscriber = broker.subscribe(PREFIX + "/#");
    RunningSptctl monitor(monitorWords(broker.address()));

    // The monitor's stderr is attached so that a failed connection shows its reason.
    ASSERT_TRUE(waitForMessage(subscriber, PREFIX + "/online", "true")) << monitor.errors();
    const auto info = waitForMessage(subscriber, PREFIX + "/info");
    ASSERT_TRUE(info);
    // The info payload names the serial port and the network file and counts the scanners, which
    // is 3 for addresses 1, 4 and 5.
    const JsonValue described = parseJson(info->payload);
    EXPECT_EQ(described["port"].text(), link());
    EXPECT_EQ(described["network"].text(), network());
    EXPECT_EQ(described["scanners"].integer(), 3);
    // Waiting for flameOn first means the flameOff after steering is a change from a known state.
    ASSERT_TRUE(waitForMessage(subscriber, PREFIX + "/scanner/1", "\"flameOn\""));

    steer("flame 1 off");
    // The state and the log entry, in whichever order the monitor sent them.
    std::optional<MqttMessage> state;
    std::optional<MqttMessage> entry;
    // Messages for other topics are skipped. A missing state or log entry ends the loop through
    // the ASSERT once nextLine gives up.
    while (!state || !entry) {
        const auto line = subscriber.nextLine();
        ASSERT_TRUE(line) << monitor.errors();
        MqttMessage message = messageOf(*line);
        if (message.topic == PREFIX + "/scanner/1" &&
            message.payload.find("\"flameOff\"") != std::string::npos) {
            state = std::move(message);
        } else if (message.topic == PREFIX + "/log" &&
                   message.payload.find("Flame Off") != std::string::npos) {
            entry = std::move(message);
        }
    }
    const JsonValue reading = parseJson(state->payload);
    EXPECT_EQ(reading["name"].text(), "Burner 1");
    EXPECT_EQ(reading["reasonText"].text(), "Signal Below Minimum");
    // The same object as the JSON line.
    bool printed = false;
    // Drains the monitor's stdout until it is silent for 1 s. The published state must equal one
    // printed JSON line exactly.
    while (const auto line = monitor.nextLine(1s)) {
        printed = printed || *line == state->payload;
    }
    EXPECT_TRUE(printed) << state->payload;
    EXPECT_NE(entry->payload.find("Burner 1"), std::string::npos);
    EXPECT_NE(entry->payload.find("Signal Below Minimum"), std::string::npos);

    // A control room that subscribes later gets the picture, not the log.
    std::map<std::string, MqttMessage> retained;
    // Every message a late subscriber gets must carry the retained flag.
    for (MqttMessage& message : retainedNow(broker, PREFIX + "/#")) {
        EXPECT_TRUE(message.retained) << message.topic;
        retained[message.topic] = std::move(message);
    }
    // Log entries are published without the retained flag, so a late subscriber finds none.
    EXPECT_EQ(retained.count(PREFIX + "/log"), 0u);
    // operator[] inserts an empty message for a topic that is missing. A missing online topic then
    // fails here with an empty payload.
    EXPECT_EQ(retained[PREFIX + "/online"].payload, "true");
    EXPECT_EQ(parseJson(retained[PREFIX + "/scanner/1"].payload)["state"].text(), "flameOff");
    EXPECT_EQ(parseJson(retained[PREFIX + "/scanner/4"].payload)["state"].text(), "flameOn");
    EXPECT_EQ(parseJson(retained[PREFIX + "/scanner/5"].payload)["state"].text(), "flameOn");

    // On SIGTERM the monitor must exit with 0, publish online false itself and write nothing to
    // stderr.
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    EXPECT_TRUE(waitForMessage(subscriber, PREFIX + "/online", "false"));
    EXPECT_EQ(monitor.errors(), "");
}

TEST_F(MonitorMqttTest, TwoLinesAppearUnderTheirPrefixesInOneSubscriber) {
    // A second simulated line with one scanner at address 2 on its own pty. It is steered through
    // its own bus and server, not the fixture's.
    sim::Bus otherBus;
    sim::PtyServer otherServer{otherBus};
    ASSERT_TRUE(otherBus.add(*sim::parseScannerSetup("2:234567:6.0")));
    ASSERT_TRUE(otherServer.start(folder.file("line2"))) << otherServer.lastError();
    const std::string kiln = folder.file("Kiln.grf");
    ASSERT_TRUE(storeNetwork(kiln, {2}));

    MqttBroker broker(folder.path());
    ASSERT_TRUE(broker.start());
    // Subscribing to "#" sees both monitors' topics in one stream.
    RunningSptctl subscriber = broker.subscribe("#");
    RunningSptctl boiler(monitorWords(broker.address()));
    // This monitor runs without a log and with an explicit prefix ending in "/". Its topics come
    // out as "plant/kiln/scanner/2", with no doubled slash.
    RunningSptctl other({"monitor", kiln, "--port", folder.file("line2"), "--json", "--no-log", "--mqtt",
                         broker.address(), "--mqtt-topic", "plant/kiln/"});

    ASSERT_TRUE(waitForMessage(subscriber, "plant/kiln/scanner/2", "\"flameOn\"")) << other.errors();
    {
        sim::SteeringCommands steering(otherBus, otherServer);
        ASSERT_TRUE(steering.execute("flame 2 off").ok);
    }
    EXPECT_TRUE(waitForMessage(subscriber, "plant/kiln/scanner/2", "\"flameOff\""));
    // Both monitors' state and online topics must be retained side by side on the one broker.
    const auto retained = retainedNow(broker, "#");
    const auto has = [&retained](const std::string& topic) {
        return std::any_of(retained.begin(), retained.end(),
                           [&topic](const MqttMessage& message) { return message.topic == topic; });
    };
    for (const std::string& topic :
         std::vector<std::string>{PREFIX + "/scanner/1", PREFIX + "/scanner/4", PREFIX + "/scanner/5",
                                  PREFIX + "/online", "plant/kiln/scanner/2", "plant/kiln/online"}) {
        EXPECT_TRUE(has(topic)) << topic;
    }
    // Both monitors are stopped and reaped before the second line's server is stopped.
    boiler.signal(SIGTERM);
    other.signal(SIGTERM);
    EXPECT_EQ(boiler.finish(), 0) << boiler.errors();
    EXPECT_EQ(other.finish(), 0) << other.errors();
    otherServer.stop();
}

TEST_F(MonitorMqttTest, KilledMonitorIsShownOfflineByItsLastWill) {
    MqttBroker broker(folder.path());
    ASSERT_TRUE(broker.start());
    RunningSptctl subscriber = broker.subscribe(PREFIX + "/online");
    // A keepalive of 5 s lets the broker notice the dead client within one and a half keepalives,
    // about 7.5 s, which fits in the 10 s wait below.
    RunningSptctl monitor(monitorWords(broker.address(), {"--mqtt-keepalive", "5"}));
    ASSERT_TRUE(waitForMessage(subscriber, PREFIX + "/online", "true")) << monitor.errors();
    // SIGKILL gives the monitor no chance to publish offline itself. The false must come from the
    // will it registered when connecting.
    monitor.signal(SIGKILL);
    const auto offline = waitForMessage(subscriber, PREFIX + "/online", "false", 10s);
    ASSERT_TRUE(offline);
    // The will is published retained, so a later subscriber also reads false; at(0) throws if
    // nothing was retained.
    EXPECT_EQ(retainedNow(broker, PREFIX + "/online").at(0).payload, "false");
}

TEST_F(MonitorMqttTest, BrokerBackAfterAnOutageGetsEverythingAgainAndTheLineNeverWaited) {
    MqttBroker broker(folder.path());
    ASSERT_TRUE(broker.start());
    // A persistent session: the broker keeps what comes for it while it is
    // away, so nothing depends on who reconnects first.
    RunningSptctl subscriber = broker.subscribe(PREFIX + "/#", {"-c", "-i", "spt-test-plant"});
    // The subscriber is started before the monitor, so the monitor's first publications reach it
    // live.
    RunningSptctl monitor(monitorWords(broker.address()));
    ASSERT_TRUE(waitForMessage(subscriber, PREFIX + "/scanner/1", "\"flameOn\"")) << monitor.errors();

    // The broker is stopped with SIGTERM. The monitor must report the lost connection on stderr.
    broker.stop();
    ASSERT_TRUE(waitForError(monitor, "lost")) << monitor.errors();
    steer("flame 1 off");
    // The line goes on without the broker: the JSON line comes as ever.
    bool seen = false;
    // Each wait allows up to 10 s for scanner 1's flameOff line. The comma after ":1" keeps an
    // address such as 10 from matching.
    while (!seen) {
        const auto line = monitor.nextLine(10s);
        ASSERT_TRUE(line) << monitor.errors();
        seen = line->find("\"address\":1,") != std::string::npos &&
               line->find("\"flameOff\"") != std::string::npos;
    }
    // The restart uses the same config and port, so the monitor's address is still right. The
    // subscriber's persistent session comes back too.
    ASSERT_TRUE(broker.start());
    // The long wait gives the monitor time to reconnect on its own schedule.
    EXPECT_TRUE(waitForMessage(subscriber, PREFIX + "/online", "true", 40s)) << monitor.errors();
    EXPECT_TRUE(waitForMessage(subscriber, PREFIX + "/scanner/1", "\"flameOff\"", 5s));
    // The entry written while the broker was away waited for it.
    const auto entry = waitForMessage(subscriber, PREFIX + "/log", "Flame Off", 5s);
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->payload.find("Burner 1"), std::string::npos);
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
}

// The broker accepts only the listener's user and password; anonymous clients are refused.
TEST_F(MonitorMqttTest, PasswordListenerRefusesTheWrongPasswordAndTakesTheRightOne) {
    MqttListener listener;
    listener.credentials = std::pair{"plant", "s3cret"};
    MqttBroker broker(folder.path(), listener);
    ASSERT_TRUE(broker.start());
    // The subscriber logs in with the broker's own credentials.
    RunningSptctl subscriber = broker.subscribe(PREFIX + "/online", {"-u", "plant", "-P", "s3cret"});
    {
        EnvironmentValue wrong{PASSWORD_VARIABLE, "guess"};
        // --mqtt-insecure is needed because this listener has no TLS, and without it the monitor
        // refuses to send a password at all.
        RunningSptctl monitor(monitorWords(broker.address(), {"--mqtt-user", "plant", "--mqtt-insecure"}));
        ASSERT_TRUE(waitForError(monitor, "refused the connection")) << monitor.errors();
        // Checks the exact stderr line: program, broker address and the broker's reason for
        // refusing.
        EXPECT_NE(monitor.errors().find("sptctl monitor: MQTT: " + broker.address() +
                                        " refused the connection: Connection Refused: not authorised.\n"),
                  std::string::npos)
            << monitor.errors();
        // Still watching the line.
        EXPECT_TRUE(monitor.nextLine());
        // A refused broker is not fatal: SIGTERM still ends the monitor with exit code 0.
        monitor.signal(SIGTERM);
        EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    }
    // The password file ends in a newline. The broker then accepting the login shows that the
    // newline is not sent as part of the password.
    writeText(folder.file("password"), "s3cret\n");
    RunningSptctl monitor(monitorWords(broker.address(), {"--mqtt-user", "plant", "--mqtt-password-file",
                                                          folder.file("password"), "--mqtt-insecure"}));
    EXPECT_TRUE(waitForMessage(subscriber, PREFIX + "/online", "true")) << monitor.errors();
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    EXPECT_EQ(monitor.errors(), "");
}

TEST_F(MonitorMqttTest, PasswordIsNotSentInTheClearUnlessAskedFor) {
    writeText(folder.file("password"), "s3cret\n");
    const Outcome run = sptctl(monitorWords(
        "127.0.0.1:1", {"--mqtt-user", "plant", "--mqtt-password-file", folder.file("password")}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "sptctl monitor: refusing to send the MQTT password without TLS: give --mqtt-cafile, or "
              "--mqtt-insecure to send it in the clear\nTry 'sptctl monitor --help'.\n");
}

TEST_F(MonitorMqttTest, TlsListenerTakesTheMonitorWithItsCaAndRefusesAnother) {
    // Two independent sets of TLS files. The stranger's CA did not sign the broker's certificate.
    const std::filesystem::path tls = folder.path() / "tls";
    const std::filesystem::path stranger = folder.path() / "stranger";
    std::filesystem::create_directories(tls);
    std::filesystem::create_directories(stranger);
    ASSERT_TRUE(makeTlsFiles(tls));
    ASSERT_TRUE(makeTlsFiles(stranger));
    MqttListener listener;
    listener.caFile = tls / "ca.crt";
    listener.certFile = tls / "server.crt";
    listener.keyFile = tls / "server.key";
    MqttBroker broker(folder.path(), listener);
    ASSERT_TRUE(broker.start());
    // The address uses localhost because the server certificate is made for that name.
    const std::string address = "localhost:" + std::to_string(broker.port());
    RunningSptctl subscriber =
        broker.subscribe(PREFIX + "/online", {"--cafile", (tls / "ca.crt").string(), "-h", "localhost"});
    {
        // With the wrong CA the monitor must report a TLS failure and still exit with 0 on
        // SIGTERM.
        RunningSptctl monitor(monitorWords(address, {"--mqtt-cafile", (stranger / "ca.crt").string()}));
        ASSERT_TRUE(waitForError(monitor, "TLS failure with " + address)) << monitor.errors();
        monitor.signal(SIGTERM);
        EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    }
    // With the CA that signed the broker's certificate, the monitor connects and publishes online
    // true.
    RunningSptctl monitor(monitorWords(address, {"--mqtt-cafile", (tls / "ca.crt").string()}));
    EXPECT_TRUE(waitForMessage(subscriber, PREFIX + "/online", "true")) << monitor.errors();
    monitor.signal(SIGTERM);
    EXPECT_EQ(monitor.finish(), 0) << monitor.errors();
    EXPECT_EQ(monitor.errors(), "");
}

} // namespace
} // namespace cmdtest
