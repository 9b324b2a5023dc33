// How sptctl says how it is used: the whole usage, each command's own, the
// version, and one line (with where to look) for a word it does not know.
// The forms come from sptctl itself, so every command added later is held
// to the same rules.
#include "CmdTestSupport.h"

#include <regex>
#include <set>
#include <sstream>

namespace cmdtest {
namespace {

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

bool isCommandWord(const std::string& word) {
    return std::regex_match(word, std::regex("[a-z][a-z-]*"));
}

// Every form sptctl lists for its completion, one per line.
std::vector<std::string> forms() {
    const Outcome run = sptctl({"__forms"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return linesOf(run.out);
}

std::set<std::string> commandNames() {
    std::set<std::string> names;
    for (const std::string& form : forms()) {
        names.insert(wordsOf(form).front());
    }
    return names;
}

TEST(SptctlUsageTest, HelpIsTheOutputWhenAskedFor) {
    const Outcome run = sptctl({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: sptctl COMMAND [OPTIONS]\n", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
    // Every form is in it, so nothing is known to sptctl but left out there.
    for (const std::string& form : forms()) {
        EXPECT_NE(run.out.find("  " + wordsOf(form).front() + " "), std::string::npos) << form;
    }
}

TEST(SptctlUsageTest, EveryCommandShowsItsOwnUsageAlone) {
    const std::set<std::string> names = commandNames();
    ASSERT_GT(names.size(), 20u);
    const std::string whole = sptctl({"--help"}).out;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Outcome asked = sptctl({name, "--help"});
        EXPECT_EQ(asked.exitCode, 0);
        EXPECT_EQ(asked.err, "");
        EXPECT_EQ(asked.out.rfind("Usage: sptctl " + name + " ", 0), 0u) << asked.out;
        EXPECT_LT(asked.out.size(), whole.size() / 4) << "more than the command's own usage";
    }
    // The other ways of asking, and --help where a command reads its options
    // or below a subcommand, give the same text.
    const std::vector<std::vector<std::string>> sameAsStatus{
        {"status", "-h"}, {"help", "status"}, {"status", "--port", "/dev/null", "--help"}};
    const std::string status = sptctl({"status", "--help"}).out;
    for (const auto& arguments : sameAsStatus) {
        const Outcome run = sptctl(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.back();
        EXPECT_EQ(run.out, status) << arguments.back();
    }
    EXPECT_EQ(sptctl({"grf", "add", "--help"}).out, sptctl({"grf", "--help"}).out);
    EXPECT_EQ(sptctl({"help"}).out, whole);
}

TEST(SptctlUsageTest, VersionIsTheNameAndOneNumber) {
    const Outcome run = sptctl({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(std::regex_match(run.out, std::regex("sptctl [0-9]+(\\.[0-9]+)+\n"))) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(SptctlUsageTest, AWordNotKnownIsOneLineAndWhereToLook) {
    struct Case {
        std::vector<std::string> arguments;
        std::string complaint;
        std::string hint;
    };
    const std::vector<Case> cases{
        {{"frobnicate"}, "sptctl: unknown command \"frobnicate\"", "Try 'sptctl --help'."},
        {{"--frobnicate"}, "sptctl: unknown option --frobnicate", "Try 'sptctl --help'."},
        {{"help", "frobnicate"}, "sptctl help: unknown command \"frobnicate\"", "Try 'sptctl --help'."},
        {{"status", "--speed", "9600"},
         "sptctl status: unknown option --speed",
         "Try 'sptctl status --help'."},
        {{"grf", "rename"},
         "sptctl grf: unknown subcommand \"rename\" (use add or import or new or remove or show)",
         "Try 'sptctl grf --help'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        const Outcome run = sptctl(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.complaint + "\n" + c.hint + "\n");
        EXPECT_EQ(run.out, "");
    }
}

// Every option a form shows is one its command takes: the usage, the
// completion and the manual page are made from the forms, so a form naming
// an option the command refuses would mislead all three.
TEST(SptctlUsageTest, EveryOptionShownIsTaken) {
    TempFolder folder;
    for (const std::string& form : forms()) {
        SCOPED_TRACE(form);
        std::vector<std::string> arguments;
        std::vector<std::string> words;
        for (std::string word : wordsOf(form)) {
            std::erase_if(word, [](char c) { return c == '[' || c == ']'; });
            words.push_back(word);
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (arguments.size() == i && isCommandWord(words[i])) {
                arguments.push_back(words[i]);
            } else if (words[i].starts_with('-')) {
                arguments.push_back(words[i]);
                const bool valued =
                    i + 1 < words.size() && !words[i + 1].starts_with('-') && words[i + 1] != "|";
                if (valued) {
                    // No port of that name: nothing reaches a line or a file.
                    arguments.push_back(folder.file("none/0"));
                    ++i;
                }
            }
        }
        const Outcome run = sptctl(arguments, folder.path());
        EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("needs a value"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace cmdtest
