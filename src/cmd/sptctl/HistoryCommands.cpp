/*
 * Implements the detailed-status and history commands against one scanner on a serial link. Both
 * open a LinkSession on --port, add a message for the address and take a ScannerNow snapshot with
 * readScanner, exiting 1 when that fails. detailed-status then asks for the active file's status
 * with its data and hands the pieces to detailedStatusLines. history builds each requested report
 * from the snapshot alone and, with -o, also writes the service-information file. Core notices go
 * to stderr and reports to stdout.
 */
#include "HistoryCommands.h"

#include "Arguments.h"
#include "LinkSession.h"
#include "ScannerNow.h"

#include "core/analysis/DetailedStatus.h"
#include "core/analysis/HistoryFirstOuts.h"
#include "core/analysis/HistoryIdentity.h"
#include "core/analysis/HistoryNotices.h"
#include "core/analysis/HistoryServiceInfo.h"
#include "core/analysis/HistoryTemperature.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/FaultText.h"
#include "core/settings/SettingsText.h"

#include <algorithm>
#include <iostream>

namespace sptctl {

using namespace core::analysis;

namespace {

// The report names history accepts, and the order they print in when no name is given.
const std::vector<std::string> REPORTS{"identity", "temperature", "faults", "first-outs"};

// Prints a notice only when there is one.
void tellNotice(const std::optional<core::Notice>& notice) {
    if (notice) {
        std::cerr << notice->text << "\n";
    }
}

// When the image calls for the dialog, the name, current and maximum each get a line, and the
// minimum one too when it is not empty. Otherwise the single message text is used.
std::string temperatureReport(const ScannerNow& scanner, const std::string& name) {
    const TemperatureReadings readings = temperatureReadings(scanner.image, scanner.status.temperatureC());
    if (!temperatureUsesDialog(scanner.image)) {
        return temperatureMessageText(name, readings);
    }
    const TemperatureDialogTexts texts = temperatureDialogTexts(name, readings);
    std::string text = texts.name + "\n" + texts.current + "\n" + texts.maximum + "\n";
    if (!texts.minimum.empty()) {
        text += texts.minimum + "\n";
    }
    return text;
}

// A zero fault word gives the no-faults text. Any other word gives one line per entry from
// faultLines.
std::string faultsReport(const ScannerNow& scanner) {
    const uint32_t word = scanner.image.faultCode();
    if (word == 0) {
        return std::string(core::settings::NO_FAULTS_TEXT) + "\n";
    }
    std::string text;
    for (const std::string& line : core::protocol::faultLines(word)) {
        text += line + "\n";
    }
    return text;
}

// Firmware below 5.7 gets the legacy message built from the status reason code. Later firmware
// gets the list read from the image, with any notice it carries sent to stderr.
std::string firstOutsReport(const ScannerNow& scanner) {
    if (!scanner.image.firmwareAtLeast(5, 7)) {
        return legacyFirstOutMessage(scanner.status.reasonCode()) + "\n";
    }
    const FirstOutsText list = firstOutsDialogText(scanner.image);
    tellNotice(list.notice);
    return list.text + "\n";
}

// Every name other than the first three gets the first-outs report; runHistory lets only names
// from REPORTS through.
std::string report(const std::string& which, const ScannerNow& scanner, const std::string& name,
                   uint8_t address) {
    if (which == "identity") {
        return scannerIdentity(scanner.image, address).text + "\n";
    }
    if (which == "temperature") {
        return temperatureReport(scanner, name);
    }
    if (which == "faults") {
        return faultsReport(scanner);
    }
    return firstOutsReport(scanner);
}

// The service information is built from the snapshot's serial, firmware, image and status reason
// code plus the given name. On a failed write the fixed write-error text and the save error are
// printed and false is returned.
bool saveFile(const std::string& path, const ScannerNow& scanner, const std::string& name) {
    ServiceInfoInput input;
    input.scannerName = name;
    input.packedSerial = scanner.image.packedSerialValue();
    input.firmware = scanner.image.firmware();
    input.reasonCode = scanner.status.reasonCode();
    input.image = scanner.image;
    // The command line keeps no network log.
    const ServiceInfo info = serviceInfo(input);
    tellNotice(info.notice);
    const auto saved = saveServiceInfo(path, info.text);
    if (!saved.ok) {
        std::cerr << SERVICE_INFO_WRITE_ERROR_TEXT << "\n" << saved.error << "\n";
    }
    return saved.ok;
}

} // namespace

// The address is range-checked to 1 to 127 before it is narrowed to uint8_t, and any positional
// word is a usage error. Exit 1 covers every failed read.
int runDetailedStatus(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "--name"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\""};
    }
    LinkSession session(args.required("--port"));
    core::link::CommMessage& message = session.addMessage(address);
    const std::optional<ScannerNow> scanner = readScanner(session, message, address);
    if (!scanner) {
        return 1;
    }
    // The active file's setpoints come with its status, as the icon reads them.
    const auto reply = askScanner(
        session, message, core::protocol::CommandSet().readFileStatus(address, scanner->status.activeFile()));
    // A missing reply and a reply that does not parse both end in nullopt, and with it exit 1.
    const auto data = reply ? core::protocol::StatusWithData::fromBytes(*reply) : std::nullopt;
    if (!data) {
        return 1;
    }
    DetailedStatusInput input;
    input.scannerName = args.value("--name").value_or("");
    // The model comes from the identity page parsed out of the snapshot's image bytes. Status and
    // file record come from the file-status reply.
    input.identity = core::protocol::IdentityPage::fromBytes(scanner->image.bytes);
    input.status = data->status();
    std::ranges::copy(data->fileRecordBytes(), input.fileRecord.begin());
    input.model = input.identity->model();
    input.shownFileIsActive = data->fileIsActive();
    for (const DetailedStatusLine& line : detailedStatusLines(input)) {
        std::cout << line.text << "\n";
    }
    return 0;
}

// Takes at most one positional, naming a report. With no name, all four reports print unless -o is
// given, in which case nothing prints and only the file is saved; "history faults -o x" prints the
// faults report and also saves.
int runHistory(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "--name", "-o"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    if (args.positional().size() > 1) {
        throw UsageError{"unexpected \"" + args.positional()[1] + "\""};
    }
    std::vector<std::string> reports;
    if (!args.positional().empty()) {
        const std::string& which = args.positional().front();
        if (std::ranges::find(REPORTS, which) == REPORTS.end()) {
            throw UsageError{"unknown report \"" + which +
                             "\" (identity, temperature, faults or first-outs)"};
        }
        reports.push_back(which);
    } else if (!args.value("-o")) {
        reports = REPORTS;
    }
    LinkSession session(args.required("--port"));
    core::link::CommMessage& message = session.addMessage(address);
    const std::optional<ScannerNow> scanner = readScanner(session, message, address);
    if (!scanner) {
        return 1;
    }
    const std::string name = args.value("--name").value_or("");
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // A newline is written before every report but the first, which leaves one blank line
        // between reports, since each already ends in a newline.
        std::cout << (i > 0 ? "\n" : "") << report(reports[i], *scanner, name, address);
    }
    if (const auto path = args.value("-o")) {
        // Exit 2 on a failed write; the printed reports have already gone out.
        return saveFile(*path, *scanner, name) ? 0 : 2;
    }
    return 0;
}

} // namespace sptctl
