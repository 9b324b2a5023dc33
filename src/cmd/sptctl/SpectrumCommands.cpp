/*
 * The spectrum command reads one file-status reply for file 0, turns it into a SpectrumUpdate and
 * prints it either as text or as one JSON line. The record command checks the output folder, then
 * reads a spectrum each interval and feeds every frame to a Recorder started for a 30 or 60 second
 * sample. Once the recorder hands back a finished sample, it writes that sample as a replay file.
 * Both commands return 1 when a read fails; record returns 2 when the folder or the file cannot be
 * used.
 */
#include "SpectrumCommands.h"

#include "Arguments.h"
#include "Json.h"
#include "LinkSession.h"

#include "core/analysis/Recorder.h"
#include "core/analysis/ReplayFile.h"
#include "core/analysis/SpectrumUpdate.h"
#include "core/protocol/CommandSet.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace sptctl {

using namespace core::analysis;
using core::link::CommMessage;

namespace {

// The scanner icon asks for the spectrum with no file chosen: file index 0.
constexpr uint8_t SPECTRUM_FILE = 0;
// One frame per poll step of the network window, as the window records.
constexpr int DEFAULT_FRAME_INTERVAL_MS = 250;

// An empty reply from askScanner returns nothing. A reply that does not decode as StatusWithData
// prints a line to standard error and also returns nothing.
std::optional<SpectrumUpdate> readSpectrum(LinkSession& session, CommMessage& message, uint8_t address) {
    const auto reply =
        askScanner(session, message, core::protocol::CommandSet().readFileStatus(address, SPECTRUM_FILE));
    if (!reply) {
        return std::nullopt;
    }
    const auto data = core::protocol::StatusWithData::fromBytes(*reply);
    if (!data) {
        std::cerr << "scanner " << int(address) << ": the reply is no spectrum\n";
        return std::nullopt;
    }
    return spectrumUpdate(*data);
}

void printSpectrum(uint8_t address, const SpectrumUpdate& update, bool json) {
    const SpectrumReadings& r = update.readings;
    if (json) {
        std::vector<JsonObject> bins;
        for (const RecordingPoint& point : update.series.spectrum) {
            JsonObject bin;
            // The casts truncate: a bin at 12.7 Hz is written as 12.
            bin.add("hz", static_cast<int>(point.x)).add("db", static_cast<int>(point.y));
            bins.push_back(bin);
        }
        JsonObject out;
        // thresholdDb is truncated to int in JSON, while the text output prints it as read.
        out.add("address", int(address))
            .add("flameOn", r.flameOn)
            .add("frequencyHz", r.frequencyHz)
            .add("bandwidthHz", r.bandwidthHz)
            .add("thresholdDb", int(r.thresholdDb))
            .add("lowerAxis", update.lowerAxis)
            .add("topLine", update.topLine)
            .add("bins", bins);
        std::cout << out.text() << "\n";
        return;
    }
    std::cout << "Spectrum of scanner " << int(address) << "\n"
              << "  " << update.topLine << "\n"
              << "  Flicker frequency: " << r.frequencyHz << " Hz\n"
              << "  Bandwidth:         " << r.bandwidthHz << " Hz\n"
              << "  Threshold:         " << r.thresholdDb << " dB\n"
              << "  Lower axis:        " << update.lowerAxis << " dB\n"
              << "   Hz   dB\n";
    for (const RecordingPoint& point : update.series.spectrum) {
        char line[32];
        // The %3d fields keep the columns aligned up to three digits; wider values push the dB
        // column to the right.
        std::snprintf(line, sizeof line, "  %3d  %3d\n", static_cast<int>(point.x),
                      static_cast<int>(point.y));
        std::cout << line;
    }
}

// localtime_r fills the zero-initialised tm with the local time for the current second.
std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

int runSpectrum(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address"}, {"--json"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);
    const auto update = readSpectrum(session, message, address);
    if (!update) {
        return 1;
    }
    printSpectrum(address, *update, args.flag("--json"));
    return 0;
}

int runRecord(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "--seconds", "-o", "--interval"}, {});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    // The range check takes 30 to 60, and the next line keeps only the two sample lengths, so 45,
    // for example, is refused.
    const int seconds = args.requiredInt("--seconds", 30, 60);
    if (seconds != static_cast<int>(SampleLength::Short) && seconds != static_cast<int>(SampleLength::Long)) {
        throw UsageError{"--seconds must be 30 or 60"};
    }
    const std::string output = args.required("-o");
    // --interval is optional and ranges from 0 to 10000 ms, with 250 as the default. At 0 the
    // spectra are read back to back.
    const auto interval = std::chrono::milliseconds(
        args.value("--interval") ? args.requiredInt("--interval", 0, 10000) : DEFAULT_FRAME_INTERVAL_MS);
    // A folder that is not there would only show after the whole recording.
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder)) {
        std::cerr << REPLAY_ACCESS_ERROR_TEXT << "\n" << folder.string() << ": no such folder\n";
        return 2;
    }
    LinkSession session(args.required("--port"));
    CommMessage& message = session.addMessage(address);

    Recorder recorder;
    recorder.startSample(static_cast<SampleLength>(seconds));
    // Only counts progress for display; the recorder alone decides when the sample is done,
    // through done.sample.
    const int frames = seconds * RECORDER_FRAMES_PER_SECOND;
    const std::string title = std::string(SPECTRUM_WINDOW_TITLE) + "Address " + std::to_string(address);
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    // next advances by the interval from one steady start, so the read time does not add to the
    // pace. When a read overruns, sleep_until returns at once and the following frames catch up.
    auto next = std::chrono::steady_clock::now();
    for (int frame = 1;; ++frame) {
        const auto update = readSpectrum(session, message, address);
        if (!update) {
            // Ends the \r progress line before returning with the read failure.
            if (terminal) {
                std::cout << "\n";
            }
            return 1;
        }
        const RecorderOutput done = recorder.addFrame(
            update->frame(), {update->readings.flameOn, title, update->lowerAxis, localNow(), {}});
        if (terminal) {
            // \r rewrites the same line. This happens only on a terminal, so redirected output
            // gets no progress text.
            std::cout << "\rRecording frame " << frame << " of " << frames << std::flush;
        }
        if (done.sample) {
            if (terminal) {
                std::cout << "\n";
            }
            // The file is written only once, when the recorder returns the finished sample.
            const core::io::FileResult written = writeReplayFile(output, done.sample->image);
            if (!written.ok) {
                std::cerr << REPLAY_ACCESS_ERROR_TEXT << "\n" << written.error << "\n";
                return 2;
            }
            std::cout << "Recorded " << frames << " frames to " << output << "\n";
            return 0;
        }
        next += interval;
        std::this_thread::sleep_until(next);
    }
}

} // namespace sptctl
