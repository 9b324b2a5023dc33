#pragma once
// sptctl run as a child process that goes on running (`monitor`): the test
// reads its standard output line by line while it runs, signals it, and
// collects the rest once it has ended.
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace cmdtest {

class RunningSptctl {
public:
    explicit RunningSptctl(const std::vector<std::string>& arguments);
    // Another program watched the same way (a broker's subscriber), found on
    // the PATH when `program` has no slash.
    RunningSptctl(const std::string& program, const std::vector<std::string>& arguments);
    // Kills sptctl if the test did not end it.
    ~RunningSptctl();
    RunningSptctl(const RunningSptctl&) = delete;
    RunningSptctl& operator=(const RunningSptctl&) = delete;

    // The next whole line of standard output, without its line end; nothing
    // when sptctl ended or printed no line within `patience`.
    std::optional<std::string> nextLine(std::chrono::milliseconds patience = std::chrono::seconds(15));
    void signal(int number);
    // Waits for sptctl to end and reads what is left; its exit code, or -1
    // when it did not exit by itself in time.
    int finish();

    // Every line read so far, and standard error once finished.
    const std::vector<std::string>& lines() const { return m_lines; }
    const std::string& errors() const { return m_errors; }

private:
    void readSome(std::chrono::milliseconds patience);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_pending;
    std::vector<std::string> m_lines;
    std::size_t m_given = 0;
    std::string m_errors;
};

} // namespace cmdtest
