/*
 * Implements the backup and restore commands. backup reads a scanner's settings image over the
 * serial line and saves it to a settings file. restore reads such a file, checks it against the
 * scanner's own image and writes it back. Both open a LinkSession on --port with one message for
 * the given address and call readSettings before anything else goes on the line. Exit code 2 means
 * a command-line, file or compatibility problem, 1 a failure of the line or of the write, and 0
 * success.
 */
#include "BackupCommands.h"

#include "Arguments.h"
#include "LinkSession.h"
#include "RecordedWrite.h"
#include "ScannerNow.h"
#include "SptCommands.h"

#include "core/analysis/HistoryNotices.h"
#include "core/audit/ChangeRecorder.h"
#include "core/protocol/CommandSet.h"
#include "core/settings/BackupNotices.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/RestoreCheck.h"
#include "core/settings/SettingsChanges.h"
#include "core/settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

namespace sptctl {

using namespace core::link;
using namespace core::settings;

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only the path's extension is lower-cased and the constant is compared as it stands, so
// upper-case letters in the file name's extension still match. A path with no extension gives an
// empty string and fails.
bool hasSettingsExtension(const std::filesystem::path& path) {
    return lowerCase(path.extension().string()) == "." + std::string(SETTINGS_FILE_EXTENSION);
}

} // namespace

int runBackup(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "-o"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\" (the file goes after -o)"};
    }
    const std::optional<std::string> named = args.value("-o");
    // This is checked before the port is opened, so a bad file name never touches the line.
    if (named && !hasSettingsExtension(*named)) {
        std::cerr << INVALID_FILE_NAME_TEXT << "\n";
        return 2;
    }
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    std::string problem;
    // This first read only has to succeed: its image is discarded, and a failure ends with the
    // communications text and exit 1.
    if (!readSettings(session, message, address, 2, problem)) {
        std::cerr << core::analysis::COMMUNICATIONS_ERROR_TEXT << "\nscanner " << int(address) << ": "
                  << problem << "\n";
        return 1;
    }
    // The image saved is the one read right before the write, as the File
    // Editor does it.
    const std::optional<SettingsImage> image = readSettings(session, message, address, 1, problem);
    if (!image) {
        std::cerr << SAVE_COMM_ERROR_TEXT << "\nscanner " << int(address) << ": " << problem << "\n";
        return 1;
    }
    // Without -o the file is named as the save dialog proposes: the serial number.
    const std::string path =
        named ? *named : image->serialText() + "." + std::string(SETTINGS_FILE_EXTENSION);
    // On failure the file notice is printed before the general save error, and nothing is reported
    // as saved.
    const SettingsFileResult written = writeSettingsFile(path, *image);
    if (!written.ok()) {
        printFileNotice(written);
        std::cerr << SAVE_FILE_ERROR_TEXT << "\n";
        return 2;
    }
    std::cout << SAVED_TEXT << path << "\n";
    return 0;
}

int runRestore(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {"--yes"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    // Exactly one positional word is accepted; none, or two or more, is a usage error.
    const std::string path = args.onlyPositional("FILE");
    const std::string port = args.required("--port");

    // The file is read before the line is touched: a file that cannot be
    // restored needs no scanner to say so.
    SettingsImage file;
    const SettingsFileResult read = readSettingsFile(path, file);
    if (!read.ok()) {
        printFileNotice(read);
        return 2;
    }
    // Only now is the port opened. A file that could not be read has already ended the command
    // with exit 2.
    LinkSession session(port);
    CommMessage& message = session.addMessage(address);
    std::string problem;
    const std::optional<SettingsImage> scanner = readSettings(session, message, address, 2, problem);
    if (!scanner) {
        std::cerr << core::analysis::COMMUNICATIONS_ERROR_TEXT << "\nscanner " << int(address) << ": "
                  << problem << "\n";
        return 1;
    }
    if (!restoreCompatible(file, *scanner)) {
        std::cerr << INCOMPATIBLE_TEXT << "\n";
        return 2;
    }
    // With --yes, the image's address is rewritten to the target before it is sent, so the bytes
    // written carry the target address and not the one the file was saved from.
    if (file.address() != address) {
        // The program asks; here --yes is the answer given in advance.
        if (!args.flag("--yes")) {
            std::cerr << OTHER_ADDRESS_QUESTION_START << path << OTHER_ADDRESS_QUESTION_END
                      << TEST_AFTER_COPY_TEXT << "\n\n"
                      << path << " holds the settings of address " << int(file.address())
                      << "; nothing was copied (add --yes to copy it to address " << int(address) << ")\n";
            return 2;
        }
        file.setAddress(address);
    }
    std::cerr << TEST_AFTER_COPY_TEXT << "\n";

    // imageChanges below is computed after this call and after any setAddress. The record
    // therefore lists the differences in the image actually sent, not in the file as read.
    prepareRestoreWrite(file, *scanner);
    const auto result = session.request(
        message, core::protocol::CommandSet().writeConfigPage(address, file.bytes, SELECTOR_COMMON_DATA));
    // An empty problem text means the write was accepted; any text makes the outcome Failed.
    problem = replyProblem(result.lastStatus, message, address);
    // The write is recorded before the exit code is chosen, so a failed restore is logged as well
    // as a confirmed one.
    core::audit::WriteReport write = writeTo(session, address, "restore");
    write.scanner = core::settings::scannerOf(*scanner);
    write.changes = core::settings::imageChanges(*scanner, file);
    write.outcome = problem.empty() ? core::audit::WriteOutcome::Confirmed : core::audit::WriteOutcome::Failed;
    core::audit::recordWrite(write);
    if (!problem.empty()) {
        std::cerr << NOT_COPIED_START << path << NOT_COPIED_END << "scanner " << int(address) << ": "
                  << problem << "\n";
        return 1;
    }
    std::cout << path << COPIED_TEXT << "\n";
    return 0;
}

} // namespace sptctl
