/*
 * Compares a saved settings file with the settings the scanner holds now and reports either
 * agreement or the differing fields side by side. The file is read and checked before the port is
 * opened, so a bad file never touches the link. Exit status follows the usual diff convention: 0
 * when they agree, 1 when they differ, 2 when either side could not be read.
 */
#include "DiffCommand.h"

#include "Arguments.h"
#include "LinkSession.h"
#include "ScannerNow.h"
#include "SptCommands.h"

#include "core/analysis/HistoryNotices.h"
#include "core/settings/SettingsDiff.h"
#include "core/settings/SettingsFile.h"

#include <iostream>

namespace sptctl {

using namespace core::settings;

// Exit 2 means nothing was compared, either because the file was refused or because the scanner
// could not be read.
int runDiff(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    const std::string path = args.onlyPositional("FILE");
    const std::string port = args.required("--port");

    // A backup whose CRC does not check is refused as a restore refuses it:
    // what it holds is not known to be what was saved.
    SettingsImage file;
    const SettingsFileResult read = readSettingsFile(path, file);
    if (!read.ok()) {
        printFileNotice(read);
        return 2;
    }
    LinkSession session(port);
    core::link::CommMessage& message = session.addMessage(address);
    std::string problem;
    const std::optional<SettingsImage> scanner = readSettings(session, message, address, 2, problem);
    if (!scanner) {
        std::cerr << core::analysis::COMMUNICATIONS_ERROR_TEXT << "\nscanner " << int(address) << ": "
                  << problem << "\n";
        return 2;
    }
    // An empty list means every compared field matches, and only the agree text is printed.
    const std::vector<SettingsDifference> differences = settingsDifferences(file, *scanner);
    if (differences.empty()) {
        std::cout << agreeText(path) << "\n";
        return 0;
    }
    for (const std::string& line : sideBySide(differences)) {
        std::cout << line << "\n";
    }
    return 1;
}

} // namespace sptctl
