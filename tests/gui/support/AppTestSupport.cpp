/*
 * Test helpers that put a document of each kind on disk through the program's own writers, build
 * start options without a splash window, and let the Qt event loop run while a condition is
 * polled. The other fixtures build their waits on waitFor.
 */
#include "support/AppTestSupport.h"

#include "core/network/NetworkFile.h"
#include "core/settings/SettingsFile.h"
#include "sim/FactorySettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace guitest {

void writeNetworkFile(const QString& path) {
    core::network::NetworkRecord record = core::network::NetworkRecord::createNew();
    core::network::storeNetworkFile(path.toStdString(), record);
}

void writeSettingsFile(const QString& path) {
    sim::ScannerSetup setup;
    // A fixed address and serial make the written settings the same in every test.
    setup.address = 3;
    setup.serial = 654321;
    core::settings::writeSettingsFile(path.toStdString(), sim::factorySettings(setup));
}

void writeTextFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
    }
}

void writeDocumentFile(const QString& path) {
    if (path.endsWith(".grf", Qt::CaseInsensitive)) {
        writeNetworkFile(path);
    } else if (path.endsWith(".spt", Qt::CaseInsensitive)) {
        writeSettingsFile(path);
    } else {
        writeTextFile(path);
    }
}

gui::app::StartOptions quietStart(const QString& file) {
    gui::app::StartOptions options;
    options.splash = false;
    options.file = file;
    return options;
}

bool waitFor(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) {
            // Asks once more after the deadline, so a condition met during the last sleep still
            // counts as done.
            return done();
        }
        // Short steps: the icon tests wait on single exchanges of a few ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The sleep keeps the loop from spinning between checks when no events are pending.
        QThread::msleep(2);
    }
    return true;
}

} // namespace guitest
