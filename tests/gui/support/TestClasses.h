#pragma once
// One program holds the Qt Test classes of a folder; it runs the class named
// as its first argument, so that each class still runs in a process of its
// own, with its own CTest entry:
//
//     test_gui_app FirstRunSetupTest [Qt Test arguments]
//
// Each test file ends with GUITEST_MAIN(ItsClass) where a stand-alone test
// would have QTEST_MAIN.
#include <QApplication>
#include <QTest>

#include <string_view>

namespace guitest {

// Runs one test class as QTEST_MAIN's main() would: application, class, qExec.
using TestClassRunner = int (*)(int argc, char** argv);

// Called from the test files before main(); returns true.
bool registerTestClass(std::string_view name, TestClassRunner run);

} // namespace guitest

#define GUITEST_MAIN(TestObject)                                                                             \
    namespace {                                                                                              \
    const bool testClassRegistered##TestObject = guitest::registerTestClass(#TestObject, [](int argc, char** argv) {     \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    });                                                                                                      \
    }
