/*
 * Runs the two spt subcommands on a scanner settings file. show loads the file the way the
 * settings document does, prints its rendered text and then notes a bad CRC. check reads it the
 * way a backup restore does and prints a one-line summary. runSpt picks between them by the first
 * word and passes the words after it on. printFileNotice writes a failed read's notice and reason
 * to standard error; it is declared in the header, outside the anonymous namespace.
 */
#include "SptCommands.h"

#include "Arguments.h"

#include "core/settings/SettingsText.h"

#include <filesystem>
#include <iostream>

namespace sptctl {

using namespace core::settings;

namespace {

int runSptShow(const std::vector<std::string>& words) {
    // The empty lists mean the subcommand takes no options; its one positional word is the file.
    const Arguments args(words, {}, {});
    const std::string path = args.onlyPositional("FILE");
    // Opened as the document opens it: no CRC check, so that a damaged backup
    // can still be looked at.
    const SettingsDocumentLoad loaded = loadSettingsDocument(path);
    if (!loaded.document) {
        std::cerr << loaded.error << "\n";
        return 2;
    }
    const SettingsDocument& document = *loaded.document;
    if (!document.complete()) {
        // What such a file would show is mostly the zeros it lacks.
        std::cerr << path << " has " << document.bytesFromFile << " bytes; a scanner settings file has "
                  << SettingsImage::SIZE << "\n";
        return 2;
    }
    std::error_code error;
    // The error_code overload keeps a failure from throwing; the path is then shown as it was
    // given.
    const std::filesystem::path shown = std::filesystem::absolute(path, error);
    const SettingsText text = renderSettingsText(
        document.image, (error ? std::filesystem::path(path) : shown).string(), SettingsTextTarget::Screen);
    for (const std::string& line : text.lines) {
        std::cout << line << "\n";
    }
    // The CRC is checked only after the text is printed, so a damaged file is still shown in full
    // and the exit code stays 0; the note goes to standard error.
    if (!checkImage(document.image)) {
        std::cerr << "note: the file's CRC does not check; a restore refuses it\n";
    }
    return 0;
}

int runCheck(const std::vector<std::string>& words) {
    const Arguments args(words, {}, {});
    const std::string path = args.onlyPositional("FILE");
    SettingsImage image;
    // Any failed read ends with exit code 2, after the notice and reason are printed.
    const SettingsFileResult result = readSettingsFile(path, image);
    if (!result.ok()) {
        printFileNotice(result);
        return 2;
    }
    std::cout << "ok: serial " << image.serialText() << ", firmware " << image.firmwareDisplayText()
              << ", address " << int(image.address()) << "\n";
    return 0;
}

} // namespace

void printFileNotice(const SettingsFileResult& result) {
    if (const auto notice = result.notice()) {
        std::cerr << notice->text << "\n";
    }
    if (!result.reason.empty()) {
        std::cerr << result.reason << "\n";
    }
}

int runSpt(const std::vector<std::string>& words) {
    // The guard on empty words keeps begin() + 1 from running past the end; rest drops the
    // subcommand word. Every word but "show" that subcommand lets through runs check.
    const std::vector<std::string> rest(words.begin() + (words.empty() ? 0 : 1), words.end());
    return subcommand(words, {"show", "check"}) == "show" ? runSptShow(rest) : runCheck(rest);
}

} // namespace sptctl
