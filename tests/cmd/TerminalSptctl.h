#pragma once
// sptctl run on a pseudo-terminal, for the commands that ask the operator:
// the test reads what sptctl prints and types the answers.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace cmdtest {

class TerminalSptctl {
public:
    // Starts sptctl with these arguments and `tmpdir` as its temporary folder.
    TerminalSptctl(const std::vector<std::string>& arguments, const std::string& tmpdir);
    ~TerminalSptctl();
    TerminalSptctl(const TerminalSptctl&) = delete;
    TerminalSptctl& operator=(const TerminalSptctl&) = delete;

    // Reads until `text` has been printed; false when sptctl ended or stayed
    // quiet for `patience` first.
    bool waitFor(const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(30));
    void type(const std::string& line);
    void signal(int number);
    // Waits for sptctl to end; its exit code, or -1.
    int finish();
    const std::string& printed() const { return printed_; }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string printed_;
};

} // namespace cmdtest
