/*
 * Reads a flame scanner replay recording and prints its summary, either as labelled text or as one
 * JSON object. readReplayFile checks the file, and on refusal the program's notice and the reason
 * go to standard error with exit 2. Otherwise summarizeReplay and the image's first-out text give
 * the reported fields. runFsr strips the subcommand word before handing the rest to the show
 * handler.
 */
#include "FsrCommands.h"

#include "Arguments.h"
#include "Json.h"

#include "core/analysis/ReplayFile.h"
#include "core/analysis/ReplaySummary.h"

#include <iostream>

namespace sptctl {

using namespace core::analysis;

namespace {

int runFsrShow(const std::vector<std::string>& words) {
    const Arguments args(words, {}, {"--json"});
    const std::string path = args.onlyPositional("FILE");
    const ReplayReadResult read = readReplayFile(path);
    if (!read.ok()) {
        // The program's notice, then why: the system's words already name
        // the file, the content checks do not.
        if (read.status == ReplayReadStatus::AccessError) {
            std::cerr << REPLAY_ACCESS_ERROR_TEXT << "\n" << read.reason << "\n";
        } else {
            std::cerr << REPLAY_REFUSED_TEXT << "\n" << path << ": " << read.reason << "\n";
        }
        // Exit 2 marks a recording that was not read, unlike the 1 used for communications and
        // edit failures elsewhere.
        return 2;
    }
    const ReplaySummary summary = summarizeReplay(*read.image);
    const std::string firstOut = read.image->firstOutText();
    // The JSON always carries firstOutText, even when it is empty, so a script sees the same keys
    // every time.
    if (args.flag("--json")) {
        JsonObject out;
        out.add("file", path)
            .add("title", summary.title)
            .add("lowerAxis", summary.lowerAxis)
            .add("marker", summary.marker)
            .add("frameCount", summary.frameCount)
            .add("firstFrameText", summary.firstFrameText)
            .add("lastFrameText", summary.lastFrameText)
            .add("firstOutText", firstOut);
        std::cout << out.text() << "\n";
        return 0;
    }
    std::cout << "Recording " << path << "\n"
              << "  Title:       " << summary.title << "\n"
              << "  Lower axis:  " << summary.lowerAxis << " dB\n"
              << "  Marker:      frame " << summary.marker << "\n"
              << "  Frames:      " << summary.frameCount << "\n"
              << "  First frame: " << summary.firstFrameText << "\n"
              << "  Last frame:  " << summary.lastFrameText << "\n";
    // The text form leaves out the First out line when there is no first-out text.
    if (!firstOut.empty()) {
        std::cout << "  First out:   " << firstOut << "\n";
    }
    return 0;
}

} // namespace

int runFsr(const std::vector<std::string>& words) {
    // rest drops the first word, the subcommand name, so runFsrShow parses only its own options
    // and FILE. An empty words list gives an empty rest instead of starting past the end.
    const std::vector<std::string> rest(words.begin() + (words.empty() ? 0 : 1), words.end());
    subcommand(words, {"show"});
    return runFsrShow(rest);
}

} // namespace sptctl
