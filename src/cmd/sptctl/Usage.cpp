/*
 * Builds sptctl's help texts from the command table and runs the help command. There are three
 * texts: the grouped listing of every command, one command's usage, and the raw form lines for
 * shell completion. synopsisPieces splits a synopsis into pieces, keeping bracketed groups and
 * option values whole, and wrapped lays those pieces out against an 80-column width. wordsOf
 * breaks descriptions into words, which are wrapped into a column of their own. runHelp throws
 * UsageError for a second word or an unknown command name.
 */
#include "Usage.h"

#include "Arguments.h"

#include <iostream>
#include <sstream>

namespace sptctl {

namespace {

constexpr std::size_t LINE_WIDTH = 80;
// Where a command's description starts in the listing of every command.
constexpr std::size_t DESCRIPTION_COLUMN = 48;

std::string groupTitle(CommandGroup group) {
    switch (group) {
    case CommandGroup::Line:
        return "Scanners on a line (PATH is the serial device, e.g. /dev/ttyUSB0):";
    case CommandGroup::Files:
        return "Files:";
    case CommandGroup::Service:
        return "Service:";
    case CommandGroup::Help:
        return "Help:";
    }
    // The switch returns for every listed group; this gives an unlisted value an empty title.
    return {};
}

constexpr const char* EXIT_CODES =
    "Exit codes: 0 success; 1 the scanner did not answer or the reply was bad, a change was refused or its "
    "entry is wrong, or no service secret is set; 2 wrong usage, a port that cannot be opened, a file "
    "that cannot be used, or a write that could not be added to the change record.";

// The pieces a synopsis is broken between lines at: a bracketed group stays
// whole, and so does an option with its value.
std::vector<std::string> synopsisPieces(std::string_view synopsis) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(synopsis)};
    std::string word;
    // depth counts open brackets; while it is above zero, each word is glued onto the previous
    // piece. For example, "grf add FILE [--name NAME]" gives "grf", "add", "FILE" and "[--name
    // NAME]".
    int depth = 0;
    while (stream >> word) {
        // A word counts as a value when the previous piece is a lone option with no value yet and
        // the word is neither an option nor a bracket. So "--link PATH" stays one piece, while
        // "--a --b" stays two.
        const bool isValue = !words.empty() && words.back().starts_with('-') &&
                             words.back().find(' ') == std::string::npos && !word.starts_with('-') &&
                             !word.starts_with('[');
        if (depth > 0 || isValue) {
            words.back() += ' ' + word;
        } else {
            words.push_back(word);
        }
        for (const char c : word) {
            // depth is updated after the word is placed. A word that opens a bracket therefore
            // starts a new piece, and the word that closes it still joins the open one.
            depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        }
    }
    return words;
}

// Words laid out from `column` up to the line width, lines after the first
// indented by `indent`; no line end after the last line.
std::string wrapped(const std::vector<std::string>& words, std::size_t column, std::size_t indent) {
    std::string text;
    // used is the column reached on the current line; on the first line it starts at `column`.
    std::size_t used = column;
    for (const std::string& word : words) {
        // A break comes only when something beyond the indent already stands on the line. An
        // overlong first word therefore stays where it is instead of leaving an empty line. For
        // example, at column 48 a 40-character word stays: used is not above the indent of 48.
        if (used > indent && used + 1 + word.size() > LINE_WIDTH) {
            text += '\n' + std::string(indent, ' ');
            used = indent;
        } else if (!text.empty()) {
            // The space goes only between words, never before the first.
            text += ' ';
            ++used;
        }
        text += word;
        used += word.size();
    }
    return text;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// A form as the listing of every command shows it: the synopsis, and the
// description in a column of its own.
std::string listed(const CommandForm& form) {
    const std::vector<std::string> pieces = synopsisPieces(form.synopsis);
    // After the two-space lead, continuation lines are indented 3 plus the first piece's length.
    // For "grf add ..." that is 6, the column where "add" starts.
    std::string text = "  " + wrapped(pieces, 2, 3 + pieces.front().size());
    // The description shares the line only if the synopsis fit on one line and leaves at least two
    // spaces before column 48. Otherwise it starts on the next line at column 48.
    if (text.find('\n') == std::string::npos && text.size() + 2 <= DESCRIPTION_COLUMN) {
        text += std::string(DESCRIPTION_COLUMN - text.size(), ' ');
    } else {
        text += '\n' + std::string(DESCRIPTION_COLUMN, ' ');
    }
    return text + wrapped(wordsOf(form.description), DESCRIPTION_COLUMN, DESCRIPTION_COLUMN) + '\n';
}

// The words of a form that name the command: "grf add" of "grf add FILE ...".
std::string commandWords(std::string_view synopsis) {
    std::string words;
    for (const std::string& word : wordsOf(synopsis)) {
        // Collecting stops at the first word that has anything but lowercase letters and hyphens,
        // or that starts with a hyphen. For example, "grf add FILE" gives "grf add".
        if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos ||
            word.starts_with('-')) {
            break;
        }
        words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

} // namespace

std::string programUsage() {
    std::string text = "Usage: sptctl COMMAND [OPTIONS]\n"
                       "       sptctl COMMAND --help\n"
                       "       sptctl --version\n";
    for (const CommandGroup group :
         {CommandGroup::Line, CommandGroup::Files, CommandGroup::Service, CommandGroup::Help}) {
        text += "\n" + groupTitle(group) + "\n";
        for (const Command& command : commandTable()) {
            if (command.group == group) {
                for (const CommandForm& form : command.forms) {
                    text += listed(form);
                }
            }
        }
    }
    // The exit codes are wrapped from column 0 with no indent.
    return text + "\n" + wrapped(wordsOf(EXIT_CODES), 0, 0) + "\n";
}

std::string commandUsage(const Command& command) {
    std::string text;
    for (const CommandForm& form : command.forms) {
        text += (text.empty() ? "Usage: sptctl " : "       sptctl ");
        const std::vector<std::string> pieces = synopsisPieces(form.synopsis);
        // 14 is the width of both "Usage: sptctl " and "       sptctl ". The indent of 15 plus the
        // first piece lines continuation lines up under the second piece.
        text += wrapped(pieces, 14, 15 + pieces.front().size()) + "\n";
    }
    std::size_t nameWidth = 0;
    for (const CommandForm& form : command.forms) {
        // Every description starts at the same column: 4 past the widest command words among the
        // forms, so column - name.size() cannot underflow.
        nameWidth = std::max(nameWidth, commandWords(form.synopsis).size());
    }
    text += "\n";
    for (const CommandForm& form : command.forms) {
        const std::string name = commandWords(form.synopsis);
        const std::size_t column = nameWidth + 4;
        text += name + std::string(column - name.size(), ' ') +
                wrapped(wordsOf(form.description), column, column) + "\n";
    }
    return text;
}

std::string formLines() {
    std::string text;
    for (const Command& command : commandTable()) {
        for (const CommandForm& form : command.forms) {
            // The synopses are printed unwrapped, exactly as the table holds them.
            text += std::string(form.synopsis) + "\n";
        }
    }
    return text;
}

int runHelp(const std::vector<std::string>& words) {
    if (words.empty()) {
        std::cout << programUsage();
        return 0;
    }
    // help takes at most one word, the command name.
    if (words.size() > 1) {
        throw UsageError{"unexpected \"" + words[1] + "\""};
    }
    const Command* command = findCommand(words.front());
    if (command == nullptr) {
        throw UsageError{"unknown command \"" + words.front() + "\""};
    }
    std::cout << commandUsage(*command);
    return 0;
}

} // namespace sptctl
