/*
 * Implements the status, identity, poll and ports commands. status and identity make one request
 * on a LinkSession and decode the leading bytes of the message's receive buffer into a
 * StatusRecord or an IdentityPage, then print text or one JSON object. poll keeps one message per
 * address in flight for a set time, counting each finished exchange by its status code, and then
 * reports throughput, the port's own totals and per-address counts. ports lists what
 * listSerialPorts finds and opens no session.
 */
#include "LineCommands.h"

#include "Arguments.h"
#include "Json.h"
#include "LinkSession.h"

#include "core/link/SerialPorts.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/FaultText.h"
#include "core/protocol/IdentityPage.h"
#include "core/protocol/ReasonText.h"
#include "core/protocol/StatusRecord.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <thread>

namespace sptctl {

using namespace core::link;
using namespace core::protocol;

namespace {

// For example fixed(3.14159, 2) gives "3.14".
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One exchange with one scanner; prints the reason and returns false when the
// reply cannot be used.
bool readOne(LinkSession& session, CommMessage& message, const RequestFrame& request, uint8_t address) {
    // An empty text from replyProblem means the reply is usable; any other text is printed with
    // the address and makes the caller exit 1.
    const auto result = session.request(message, request);
    const std::string problem = replyProblem(result.lastStatus, message, address);
    if (!problem.empty()) {
        std::cerr << "scanner " << int(address) << ": " << problem << "\n";
        return false;
    }
    return true;
}

// JSON keeps the raw numbers, while text rounds the dB values to two decimals and gain to one. The
// fault word is given both as a number and as the list from faultList.
void printStatus(const StatusRecord& status, bool json) {
    // The active file letter as a one-character string, so both outputs print a letter rather than
    // a character code.
    const std::string file(1, status.activeFileLetter());
    if (json) {
        JsonObject out;
        out.add("address", int(status.address()))
            .add("activeFile", file)
            .add("flameOn", status.flameOn())
            .add("flickerDb", status.flickerDb())
            .add("dcDb", status.dcSignalDb())
            .add("acDb", status.acSignalDb())
            .add("gain", status.gain())
            .add("thresholdDb", status.thresholdDisplayDb())
            .add("autoGain", status.autoGain())
            .add("highGain", status.highGain())
            .add("faultWord", status.faultWord())
            .add("faults", faultList(status.faultWord()))
            .add("temperatureC", status.temperatureC())
            .add("temperatureText", status.temperatureText())
            .add("reasonCode", int(status.reasonCode()))
            .add("reasonText", reasonText(status.reasonCode()))
            .add("frequencyHz", int(status.flickerFrequency()))
            .add("bandwidthHz", int(status.flickerBandwidth()))
            .add("hardware", int(status.hardware()));
        std::cout << out.text() << "\n";
        return;
    }
    // The fault word prints in hex, for example 0x12, and std::dec is restored straight after so
    // later numbers on cout print in decimal. Each fault line follows, indented.
    std::cout << "Scanner " << int(status.address()) << "\n"
              << "  Flame:        " << (status.flameOn() ? "ON" : "OFF") << "\n"
              << "  Active file:  " << file << "\n"
              << "  Flicker:      " << fixed(status.flickerDb(), 2) << " dB\n"
              << "  DC signal:    " << fixed(status.dcSignalDb(), 2) << " dB\n"
              << "  AC signal:    " << fixed(status.acSignalDb(), 2) << " dB\n"
              << "  Threshold:    " << fixed(status.thresholdDisplayDb(), 2) << " dB\n"
              << "  Gain:         " << fixed(status.gain(), 1) << (status.autoGain() ? " (auto" : " (manual")
              << (status.highGain() ? ", high channel)" : ", low channel)") << "\n"
              << "  Flicker band: " << int(status.flickerFrequency()) << " Hz, "
              << int(status.flickerBandwidth()) << " Hz wide\n"
              << "  Temperature:  " << status.temperatureText() << "\n"
              << "  Reason:       " << reasonText(status.reasonCode()) << "\n"
              << "  Hardware:     " << int(status.hardware()) << "\n"
              << "  Faults:       "
              << "0x" << std::hex << status.faultWord() << std::dec << "\n";
    for (const auto& line : faultList(status.faultWord())) {
        std::cout << "    " << line << "\n";
    }
}

// In text an empty part number shows as "-", while JSON keeps the empty string.
void printIdentity(const IdentityPage& page, bool json) {
    if (json) {
        JsonObject out;
        out.add("address", int(page.address()))
            .add("serial", page.serialNumber())
            .add("serialText", page.serialText())
            .add("model", page.model())
            .add("modelText", page.modelText())
            .add("modelName", page.modelName())
            .add("firmware", page.firmware().text())
            .add("productCode", page.productCodeText())
            .add("partNumber", page.partNumber());
        std::cout << out.text() << "\n";
        return;
    }
    std::cout << page.iconTitle() << "\n"
              << "  Address:      " << int(page.address()) << "\n"
              << "  Serial:       " << page.serialText() << "\n"
              << "  Model:        " << page.modelName() << "\n"
              << "  Firmware:     " << page.firmware().text() << "\n"
              << "  Product code: " << page.productCodeText() << "\n"
              << "  Part number:  " << (page.partNumber().empty() ? "-" : page.partNumber()) << "\n";
}

} // namespace

// Exit 1 when the exchange fails. Otherwise the first STATUS_RECORD_SIZE bytes of the receive
// buffer are decoded and printed.
int runStatus(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {"--json"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    if (!readOne(session, message, CommandSet().readStatus(address), address)) {
        return 1;
    }
    const auto status = StatusRecord::fromBytes(std::span(message.rxBuffer).first(STATUS_RECORD_SIZE));
    printStatus(*status, args.flag("--json"));
    return 0;
}

int runIdentity(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {"--json"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    if (!readOne(session, message, CommandSet().readIdentity(address), address)) {
        return 1;
    }
    // The identity reply is decoded from the first SETTINGS_IMAGE_SIZE bytes of the receive
    // buffer.
    const auto page = IdentityPage::fromBytes(std::span(message.rxBuffer).first(SETTINGS_IMAGE_SIZE));
    printIdentity(*page, args.flag("--json"));
    return 0;
}

// Polls for 1 to 86400 seconds. Addresses come from parseAddressList, and each address gets its
// own message on the one session.
int runPoll(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--addresses", "--seconds"}, {"--json"});
    const std::vector<int> addresses = parseAddressList(args.required("--addresses"));
    const int seconds = args.requiredInt("--seconds", 1, 86400);
    LinkSession session(args.required("--port"));

    // One per address, holding the message it reuses and a count for each finished-exchange status
    // it has seen.
    struct Poller {
        uint8_t address;
        CommMessage* message;
        std::map<int32_t, int> outcomes;

        // A status never seen counts as 0.
        int count(int32_t status) const {
            const auto found = outcomes.find(status);
            return found == outcomes.end() ? 0 : found->second;
        }
        int total() const {
            int sum = 0;
            for (const auto& [status, n] : outcomes) {
                sum += n;
            }
            return sum;
        }
    };
    std::vector<Poller> pollers;
    const CommandSet commands;
    // Each message is filled with its read-status request only here; later submits in the loop
    // send it again without refilling.
    for (const int address : addresses) {
        CommMessage& message = session.addMessage(address);
        pollers.push_back({static_cast<uint8_t>(address), &message, {}});
        fillMessage(message, commands.readStatus(static_cast<uint8_t>(address)));
        session.port().submit(message);
    }

    // Each message is kept busy: as soon as one exchange ends the next is
    // asked for, as a scanner icon does on every tick, only faster.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (auto& poller : pollers) {
            // COMM_NONE means the exchange is still running. Any other code counts as one finished
            // exchange under that code, and the message goes straight back to the port. The load
            // uses acquire ordering, so writes published by a release store of the status are seen
            // first.
            const int32_t status = poller.message->status.load(std::memory_order_acquire);
            if (status != COMM_NONE) {
                ++poller.outcomes[status];
                session.port().submit(*poller.message);
            }
        }
        // Sleeping 1 ms between sweeps keeps the loop from spinning, at the cost of seeing a
        // finished exchange up to about 1 ms late.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Measured rather than taken from `seconds`, because the last sweep and sleep can run past
    // `end`.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // exchanges adds up every counted code. The four columns show only done, short reply, CRC
    // error and failed, so other codes appear only in the total.
    int exchanges = 0;
    JsonObject byAddress;
    for (const auto& poller : pollers) {
        exchanges += poller.total();
        JsonObject one;
        one.add("done", poller.count(COMM_DONE))
            .add("shortReply", poller.count(COMM_SHORT_REPLY))
            .add("crcError", poller.count(COMM_CRC_ERROR))
            .add("failed", poller.count(COMM_FAILED));
        // Keyed by the address as a string, since JSON object keys are strings.
        byAddress.add(std::to_string(poller.address), one);
    }
    const uint32_t totalMessages = session.port().state().totalMessages.load();
    const uint32_t totalErrors = session.port().state().totalErrors.load();
    // For example 5000 exchanges in 10.0 s give 500.0 per second.
    const double perSecond = exchanges / elapsed;

    if (args.flag("--json")) {
        JsonObject out;
        out.add("seconds", elapsed)
            .add("exchanges", exchanges)
            .add("perSecond", perSecond)
            .add("totalMessages", totalMessages)
            .add("totalErrors", totalErrors)
            .add("byAddress", byAddress);
        std::cout << out.text() << "\n";
        return 0;
    }
    std::cout << exchanges << " exchanges in " << fixed(elapsed, 1) << " s: " << fixed(perSecond, 1)
              << " per second\n"
              << "Total messages " << totalMessages << ", total errors " << totalErrors << "\n"
              << "Address      done  short    crc  failed\n";
    for (const auto& poller : pollers) {
        char line[80];
        // The widths line up under the header above; the uint8_t address is promoted to int for
        // %d.
        std::snprintf(line, sizeof line, "%7d %9d %6d %6d %7d", poller.address, poller.count(COMM_DONE),
                      poller.count(COMM_SHORT_REPLY), poller.count(COMM_CRC_ERROR),
                      poller.count(COMM_FAILED));
        std::cout << line << "\n";
    }
    return 0;
}

// With --json an empty search gives {"ports":[]}, while text prints a single notice.
int runPorts(const std::vector<std::string>& words) {
    const Arguments args(words, {}, {"--json"});
    const auto ports = listSerialPorts();
    if (args.flag("--json")) {
        std::vector<JsonObject> list;
        for (const auto& port : ports) {
            JsonObject one;
            one.add("path", port.path)
                .add("device", port.device)
                .add("manufacturer", port.manufacturer)
                .add("product", port.product)
                .add("serial", port.serial);
            list.push_back(one);
        }
        JsonObject out;
        out.add("ports", list);
        std::cout << out.text() << "\n";
        return 0;
    }
    if (ports.empty()) {
        std::cout << "No serial ports found.\n";
    }
    for (const auto& port : ports) {
        std::cout << port.path;
        // The device is added after "->" only when it differs from the path.
        if (port.device != port.path) {
            std::cout << " -> " << port.device;
        }
        // The space is added only when there is a manufacturer. When both names are empty the
        // parenthesised part is left out.
        const std::string description =
            port.manufacturer + (port.manufacturer.empty() ? "" : " ") + port.product;
        if (!description.empty()) {
            std::cout << "  (" << description << ")";
        }
        std::cout << "\n";
    }
    return 0;
}

} // namespace sptctl
