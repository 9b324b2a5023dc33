#pragma once
// What the network window's tests share: networks of scanners written as the
// program writes them, the window's services on a test line, the window shown
// on the screen, and intervals short enough for tests.
#include "core/network/NetworkRecord.h"
#include "gui/app/SptCommApp.h"
#include "gui/network/GrfCommView.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace core::link {
class CommPort;
}

namespace guitest {

struct ScannerPlace {
    int address;
    QString name;
    int kind = core::network::ICON_BAR;
    QPoint at{0, 0};
    QString group = {};
};

// A new network's record with these scanners in use.
core::network::NetworkRecord networkRecord(const std::vector<ScannerPlace>& scanners);
// The record written to `path` as the program writes networks.
bool writeNetwork(const QString& path, const core::network::NetworkRecord& record);

// The window's services on `port` (none: no line at all). Find Available
// Scanner searches by calling `search` and reads `results`.
struct TestServices {
    core::network::ScanResults results;
    std::function<int()> search;
    int searches = 0;
    gui::services::PasswordVerifier password;
    bool startupComplete = true;

    gui::network::NetworkServices on(core::link::CommPort* port);
};

// Ticks, the settling of an opened network, the arrangement after adding and
// the strip chart's redrawing, short enough for tests; the icons' own timings
// stay.
void shortenNetworkIntervals();

// Shows the window at `size` and waits until it has drawn itself (and built
// its icons).
bool showNetwork(gui::network::GrfCommView& view, QSize size = {900, 700});

} // namespace guitest
