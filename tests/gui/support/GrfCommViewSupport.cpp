/*
 * Builds network records and services for the network window tests. networkRecord marks each
 * listed scanner in use at its own address, with its name, group, icon kind and position.
 * TestServices::on returns callbacks that point back at the TestServices object, so that object
 * must outlive any window using them.
 */
#include "support/GrfCommViewSupport.h"

#include "core/link/CommPort.h"
#include "core/network/NetworkFile.h"
#include "gui/services/Intervals.h"
#include "support/AppTestSupport.h"

#include <QTest>
#include <QTimer>

namespace guitest {

core::network::NetworkRecord networkRecord(const std::vector<ScannerPlace>& scanners) {
    core::network::NetworkRecord record = core::network::NetworkRecord::createNew();
    for (const ScannerPlace& scanner : scanners) {
        // Each entry points to its own address.
        record.setAddressEntry(scanner.address, scanner.address);
        record.setInUse(scanner.address, true);
        record.setName(scanner.address, scanner.name.toStdString());
        record.setGroup(scanner.address, scanner.group.toStdString());
        record.setIconKind(scanner.address, scanner.kind);
        record.setIconPosition(scanner.address, scanner.at.x(), scanner.at.y());
    }
    // The count is the list's size, so a list of three scanners gives a count of 3.
    record.setCount(static_cast<int32_t>(scanners.size()));
    return record;
}

bool writeNetwork(const QString& path, const core::network::NetworkRecord& record) {
    // A copy is stored, so the caller's record stays as it was.
    core::network::NetworkRecord stored = record;
    return core::network::storeNetworkFile(path.toStdString(), stored).ok;
}

gui::network::NetworkServices TestServices::on(core::link::CommPort* port) {
    gui::network::NetworkServices services;
    if (port) {
        // Without a port the services keep a default link.
        services.link = gui::network::IconLink::forPort(*port);
    }
    services.password = password;
    services.findScanners = [this] {
        ++searches;
        // With no search set, a search finds 0 scanners but is still counted.
        return search ? search() : 0;
    };
    services.scanResults = [this]() -> core::network::ScanResults& { return results; };
    services.startupComplete = [this] { return startupComplete; };
    return services;
}

void shortenNetworkIntervals() {
    auto& intervals = gui::services::intervals();
    intervals.networkTick = 20;
    intervals.networkSettle = 400;
    intervals.networkArrange = 50;
    intervals.stripChartLines = 50;
}

bool showNetwork(gui::network::GrfCommView& view, QSize size) {
    view.resize(size);
    view.show();
    // Besides exposure, waits until the networkTick timer is running.
    return QTest::qWaitForWindowExposed(&view) &&
           waitFor([&view] { return view.findChild<QTimer*>("networkTick")->isActive(); });
}

} // namespace guitest
