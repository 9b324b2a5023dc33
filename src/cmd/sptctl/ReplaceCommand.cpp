/*
 * Runs the replace procedure from the command line. It parses the arguments, opens a session with
 * one message for the address and starts a ReplaceRun with or without a settings file. It then
 * polls the run every 5 ms until it ends, printing status changes and notices, and it supplies
 * answers, a no-file choice or the serial number whenever the run waits for one. The outcome maps
 * to the exit code: 0 for replaced, 3 for replaced with settings or smoothing missing, 2 for no
 * temporary file, and 1 otherwise.
 */
#include "ReplaceCommand.h"

#include "Arguments.h"
#include "LinkSession.h"

#include "core/network/ReplaceRun.h"

#include <cctype>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace sptctl {

namespace {

using core::Notice;
using core::NoticeAnswer;
using core::NoticeButtons;
using core::network::ReplaceOutcome;
using core::network::ReplaceRun;

constexpr auto POLL_PAUSE = std::chrono::milliseconds(5);

void print(const Notice& notice) {
    std::cout << notice.caption << ": " << notice.text << "\n";
}

// The operator's answer typed on the terminal; end of input is a Cancel.
NoticeAnswer askOnTerminal(NoticeButtons buttons) {
    // Any button set other than OkCancel and YesNoCancel gets the plain yes-or-no prompt.
    const bool okCancel = buttons == NoticeButtons::OkCancel;
    const bool withCancel = buttons == NoticeButtons::YesNoCancel || okCancel;
    std::cout << (okCancel     ? "[o]k or [c]ancel? "
                  : withCancel ? "[y]es, [n]o or [c]ancel? "
                               : "[y]es or [n]o? ")
              << std::flush;
    std::string line;
    // Only the first character counts, folded to lower case, so "Yes", "y" and "yup" are all Yes.
    // 'c' is accepted only when Cancel is offered, and anything else prompts again with "? ".
    while (std::getline(std::cin, line)) {
        const char first = line.empty() ? ' ' : static_cast<char>(std::tolower(line[0]));
        if (okCancel && first == 'o') {
            return NoticeAnswer::Ok;
        }
        if (!okCancel && first == 'y') {
            return NoticeAnswer::Yes;
        }
        if (!okCancel && first == 'n') {
            return NoticeAnswer::No;
        }
        if (withCancel && first == 'c') {
            return NoticeAnswer::Cancel;
        }
        std::cout << "? " << std::flush;
    }
    // At end of input the answer is Cancel when it is offered, and No otherwise.
    return withCancel ? NoticeAnswer::Cancel : NoticeAnswer::No;
}

// Used for --yes: Ok for the OkCancel and Ok button sets, Yes for any other.
NoticeAnswer affirmative(NoticeButtons buttons) {
    return buttons == NoticeButtons::OkCancel || buttons == NoticeButtons::Ok ? NoticeAnswer::Ok
                                                                              : NoticeAnswer::Yes;
}

// Running, Cancelled and any value the switch does not name all give 1.
int exitCodeOf(ReplaceOutcome outcome) {
    switch (outcome) {
    case ReplaceOutcome::Replaced:
        return 0;
    case ReplaceOutcome::ReplacedWithoutSettings:
    case ReplaceOutcome::SmoothingNotTransferred:
        return 3;
    case ReplaceOutcome::NoTemporaryFile:
        return 2;
    case ReplaceOutcome::Running:
    case ReplaceOutcome::Cancelled:
        break;
    }
    return 1;
}

} // namespace

int runReplace(const std::vector<std::string>& words) {
    const Arguments args(words, {"--port", "--address", "--serial", "--settings", "--name"}, {"--yes"});
    const auto address = static_cast<uint8_t>(args.requiredInt("--address", 1, 127));
    const std::string serial = args.required("--serial");
    const bool yes = args.flag("--yes");
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\""};
    }
    // This check comes before the port is opened, so without a terminal nothing is sent to the
    // scanner.
    if (!yes && isatty(STDIN_FILENO) == 0) {
        throw UsageError{"standard input is not a terminal: add --yes to answer every question with Yes"};
    }
    LinkSession session(args.required("--port"));
    auto& procedure = session.procedure(session.addMessage(address));
    const std::string name = args.value("--name").value_or("Scanner " + std::to_string(address));
    ReplaceRun run(procedure, address, name, {});
    const auto settings = args.value("--settings");
    if (settings) {
        run.startWithFile(*settings, ReplaceRun::Clock::now());
    } else {
        run.start(ReplaceRun::Clock::now());
    }
    std::string shownStatus;
    bool serialGiven = false;
    // The buttons of the notice printed last decide which prompt, or which --yes answer, the
    // waiting question gets.
    Notice last;
    while (!run.ended()) {
        run.poll(ReplaceRun::Clock::now());
        // The status line is printed only when it changes, so the 5 ms loop does not repeat it.
        if (run.statusLine() != shownStatus) {
            shownStatus = run.statusLine();
            std::cout << shownStatus << "\n";
        }
        while (auto notice = run.nextNotice()) {
            print(*notice);
            last = *notice;
        }
        if (run.waitingForAnswer()) {
            const NoticeAnswer answer = yes ? affirmative(last.buttons) : askOnTerminal(last.buttons);
            run.answer(answer);
        } else if (run.waitingForFile()) {
            // A settings file is named on the command line or not at all.
            run.chooseFile(std::nullopt);
        } else if (run.waitingForSerial()) {
            // The serial number is entered at most once. A second wait for it prints the run's
            // note and cancels.
            if (serialGiven) {
                // The serial number given did not take; sptctl has no other.
                if (!run.serialNote().empty()) {
                    std::cout << run.serialNote() << "\n";
                }
                run.cancel();
            } else {
                serialGiven = true;
                std::cout << "Assigning address " << int(address) << " to serial number " << serial << "\n";
                run.enterSerial(serial, ReplaceRun::Clock::now());
            }
        }
        // The pause keeps the loop from spinning, and each pass hands poll a fresh clock reading.
        std::this_thread::sleep_for(POLL_PAUSE);
    }
    // Notices queued by the last poll are printed before the exit code is returned.
    while (auto notice = run.nextNotice()) {
        print(*notice);
    }
    return exitCodeOf(run.outcome());
}

} // namespace sptctl
