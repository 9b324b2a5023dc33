/*
 * Turns the words after a command's name into option values, flags and positional words, and
 * parses the numbers and address lists those options carry. The constructor sorts every word once,
 * against the two sets of option names the caller passes, and stores the result. value, required
 * and requiredInt then read what it stored, each one stricter than the one before. subcommand,
 * parseInt and parseAddressList are free helpers that work on text alone, and every mistake comes
 * out as a UsageError.
 */
#include "Arguments.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace sptctl {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                     const std::set<std::string>& flags) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word with a dash in front is meant as an option: a mistyped one
        // must not be taken for a file name.
        if (word.size() < 2 || word[0] != '-') {
            // A lone "-" is kept as a positional word too, because it is shorter than two
            // characters.
            m_positional.push_back(word);
            continue;
        }
        // Help is checked before the option sets, so it works even for a command that lists no
        // flags. A --help that follows a valued option is taken as that option's value and never
        // reaches this test.
        if (word == "--help" || word == "-h") {
            throw HelpRequest{};
        }
        if (flags.count(word)) {
            m_flags.insert(word);
        } else if (valued.count(word)) {
            if (i + 1 >= words.size()) {
                throw UsageError{word + " needs a value"};
            }
            // The next word becomes the value whatever it looks like, so "--port --json" sets
            // --port to "--json". A repeated option keeps its last value.
            m_values[word] = words[++i];
        } else {
            // A negative number such as "-5" also ends here, because it starts with a dash.
            throw UsageError{"unknown option " + word};
        }
    }
}

std::optional<std::string> Arguments::value(const std::string& name) const {
    const auto found = m_values.find(name);
    if (found == m_values.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string Arguments::required(const std::string& name) const {
    const auto found = value(name);
    if (!found) {
        throw UsageError{name + " is required"};
    }
    return *found;
}

// A missing option fails inside required with "is required" before any parsing. With range 1 to
// 127, "--address 200" fails here with "--address must be a whole number from 1 to 127, not
// "200"".
int Arguments::requiredInt(const std::string& name, int low, int high) const {
    const std::string text = required(name);
    const auto number = parseInt(text, low, high);
    if (!number) {
        std::ostringstream message;
        message << name << " must be a whole number from " << low << " to " << high << ", not \"" << text
                << "\"";
        throw UsageError{message.str()};
    }
    return *number;
}

std::string Arguments::onlyPositional(const std::string& what) const {
    // With two or more words, the message quotes the second one, the first that is too many.
    if (m_positional.size() != 1) {
        throw UsageError{m_positional.empty() ? what + " is required"
                                              : "one " + what + " only, not \"" + m_positional[1] + "\""};
    }
    return m_positional.front();
}

std::string subcommand(const std::vector<std::string>& words, const std::set<std::string>& names) {
    if (words.empty() || names.count(words.front()) == 0) {
        std::string list;
        for (const std::string& name : names) {
            // names is a std::set, so the list comes out sorted: {"show", "new"} reads "new or
            // show".
            list += (list.empty() ? "" : " or ") + name;
        }
        throw UsageError{words.empty() ? "needs " + list
                                       : "unknown subcommand \"" + words.front() + "\" (use " + list + ")"};
    }
    return words.front();
}

std::optional<int> parseInt(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts no leading space or plus sign and stops at the first non-digit, so " 7",
    // "+7" and "7a" all fail. A number too large for int gives result_out_of_range, and "-7"
    // parses but falls below any low bound of 0 or more.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::vector<int> parseAddressList(const std::string& text) {
    std::vector<int> addresses;
    std::istringstream parts(text);
    std::string part;
    const auto bad = [&] {
        return UsageError{"bad address list \"" + text + "\": use addresses 1 to 127 like 1-5,7"};
    };
    while (std::getline(parts, part, ',')) {
        const auto dash = part.find('-');
        const auto first = parseInt(part.substr(0, dash), 1, 127);
        // Without a dash the part is a single address, used as both first and last. In "3-" or
        // "-3" one side is empty, and parseInt rejects it.
        const auto last = dash == std::string::npos ? first : parseInt(part.substr(dash + 1), 1, 127);
        // A reversed range such as "5-1" is refused, not swapped.
        if (!first || !last || *last < *first) {
            throw bad();
        }
        // "1-3,2-4" gives 1 2 3 4: every address once, in the order it first appears.
        for (int address = *first; address <= *last; ++address) {
            // One message per scanner, as one icon per address: a repeat adds nothing.
            if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
                addresses.push_back(address);
            }
        }
    }
    // Empty text yields no parts at all, so this is where it is caught.
    if (addresses.empty()) {
        throw bad();
    }
    return addresses;
}

} // namespace sptctl
