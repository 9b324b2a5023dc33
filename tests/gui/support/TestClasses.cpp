#include "support/TestClasses.h"

#include "core/audit/ChangeLogFile.h"
#include "gui/services/RecordedWrites.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace guitest {

namespace {

// Filled while the test files' statics are initialised, before main().
std::map<std::string, TestClassRunner, std::less<>>& testClasses() {
    static std::map<std::string, TestClassRunner, std::less<>> classes;
    return classes;
}

} // namespace

bool registerTestClass(std::string_view name, TestClassRunner run) {
    testClasses().emplace(name, run);
    return true;
}

} // namespace guitest

int main(int argc, char** argv) {
    const auto& classes = guitest::testClasses();
    const auto found = argc > 1 ? classes.find(std::string_view(argv[1])) : classes.end();
    if (found == classes.end()) {
        std::cerr << "Usage: " << argv[0] << " TEST_CLASS [Qt Test arguments]\nTest classes:\n";
        for (const auto& entry : classes) {
            std::cerr << "  " << entry.first << "\n";
        }
        return 2;
    }
    // Writes to simulated scanners are recorded like any other; never in the
    // change record of whoever runs the tests.
    const QTemporaryDir changeLogFolder;
    ::setenv(core::audit::CHANGE_LOG_VARIABLE, (changeLogFolder.path() + "/changes.jsonl").toLocal8Bit().constData(), 1);
    gui::services::installRecordFailureNotices();
    // The class runs as if it were the program: its name takes the place of
    // the program's in the arguments it sees.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
