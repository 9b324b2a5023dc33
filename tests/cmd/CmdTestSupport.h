#pragma once
// What the sptctl tests share: sptctl run as a child process with its output
// captured, a real temporary folder, and simulated scanners served in-process
// on a pseudo-terminal for sptctl to open as its port.
#include "JsonReader.h"

#include "sim/SimTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace cmdtest {

// The program under test, from this build.
inline const std::string SPTCTL = SPT_BINARY_DIR "/src/cmd/sptctl";

struct Outcome {
    // The exit code; -1 when sptctl did not exit by itself in time.
    int exitCode = -1;
    std::string out;
    std::string err;

    JsonValue json() const { return parseJson(out); }
};

// Runs sptctl with these arguments, in `workingDirectory` when one is given,
// and waits for it to end.
Outcome sptctl(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory = {});

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

using simtest::TempFolder;

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Writes the text, making the folders it needs.
void writeText(const std::filesystem::path& path, const std::string& content);

// Keeps one environment variable for the test and puts the old value back.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value);
    ~EnvironmentValue();
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    void set(const std::optional<std::string>& value);
    const char* m_name;
    std::optional<std::string> m_old;
};

// Three scanners on a line under a temporary link: address 1, serial 123456,
// firmware 5.5 (model 1); address 4, serial 712345, firmware 6.0 (model 3+);
// address 5, serial 798765, firmware 6.0 (model 3+). Nobody answers at 9.
class SimulatedLine : public simtest::ServedBusTest {
protected:
    static constexpr uint8_t SILENT_ADDRESS = 9;

    void SetUp() override;
};

} // namespace cmdtest
