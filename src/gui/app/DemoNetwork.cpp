/*
 * Builds the simulated scanner line and its network. scannerSetups turns a count into setups that
 * cycle through MODEL_MIX, start adds them to the owned bus and serves that bus on a
 * pseudo-terminal, and addTo writes the same scanners into a network record with styles, colours
 * and positions. The bus exists from construction; the server exists only after a successful
 * start, and steer and linkPath check for it. addTo reads the setups stored by start, so it adds
 * nothing before start.
 */
#include "gui/app/DemoNetwork.h"

#include "core/network/ArrangeIcons.h"
#include "core/network/NetworkEditing.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "sim/SteeringCommands.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <string>

#include <unistd.h>

namespace gui::app {

namespace {

// One scanner of each model (1, 2, 3 and 3+), each on other firmware.
constexpr sim::ScannerSetup MODEL_MIX[] = {
    {1, 123456, {5, 5}},
    {2, 354321, {5, 6}},
    {3, 654321, {5, 7}},
    {4, 712345, {6, 0}},
};

// Space around icons laid out row after row.
constexpr int GAP = 16;

// The icons take the three styles in turn, so that the demonstration shows
// each of them.
constexpr int32_t STYLE_ROTATION[] = {core::network::ICON_BAR, core::network::ICON_PICTURE,
                                      core::network::ICON_STRIP};

// Strip icons' caption colours (0x00BBGGRR), which their lines on the strip
// chart share: orange, sky blue, yellow-green, violet.
constexpr uint32_t STRIP_COLOURS[] = {0x0000A5FF, 0x00EBCE87, 0x0032CD9A, 0x00EE82EE};

// The strip chart shows the last minute, counted in seconds so that its
// scale reads 0 to 60, and the demonstration asks nothing.
constexpr int32_t CHART_SPAN = 60;
constexpr int32_t CHART_UNIT_SECONDS = 1;
constexpr char CHART_UNIT_NAME[] = "Seconds";

// Uses $XDG_RUNTIME_DIR only when it is set, non-empty and names an existing folder; otherwise it
// falls back to the system temporary folder.
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
}

} // namespace

// The bus is made here, so bus() works before start() and also after a failed start.
DemoNetwork::DemoNetwork() : m_bus(std::make_unique<sim::Bus>()) {}

DemoNetwork::~DemoNetwork() {
    if (m_server) {
        m_server->stop();
    }
}

std::vector<sim::ScannerSetup> DemoNetwork::scannerSetups(int count) {
    std::vector<sim::ScannerSetup> setups;
    for (int i = 0; i < count; ++i) {
        // Addresses run from 1 to count, and the model cycles every four scanners. For count 6, i
        // = 4 takes the first model again, with address 5 and serial 123456 + 1 * 1111 = 124567. A
        // count of zero or less gives an empty list.
        const sim::ScannerSetup& model = MODEL_MIX[i % std::size(MODEL_MIX)];
        sim::ScannerSetup setup = model;
        setup.address = static_cast<uint8_t>(i + 1);
        // Later rounds keep the model (the serial number's range) but are
        // other units.
        setup.serial = model.serial + static_cast<uint32_t>(i / std::size(MODEL_MIX)) * 1111;
        setups.push_back(setup);
    }
    return setups;
}

bool DemoNetwork::start(int count, bool wireTiming) {
    m_scanners = scannerSetups(count);
    for (const sim::ScannerSetup& setup : m_scanners) {
        m_bus->add(setup);
    }
    m_server = std::make_unique<sim::PtyServer>(*m_bus);
    m_server->setWireTiming(wireTiming);
    // The process id in the link name gives each run on one machine its own link path.
    const QString link = QDir(runtimeFolder()).filePath(QString("sptcomm-simulated-line-%1").arg(getpid()));
    // On failure the server is dropped, so linkPath() returns an empty string and steer() refuses.
    if (!m_server->start(link.toStdString())) {
        m_error = QString::fromStdString(m_server->lastError());
        m_server.reset();
        return false;
    }
    return true;
}

sim::SteeringResult DemoNetwork::steer(std::string_view command) {
    if (!m_server) {
        return {false, "the simulated line is not served", false};
    }
    return sim::SteeringCommands(*m_bus, *m_server).execute(command);
}

QString DemoNetwork::linkPath() const {
    return m_server ? QString::fromStdString(m_server->linkPath()) : QString();
}

void DemoNetwork::addTo(core::network::NetworkRecord& record, QSize clientSize, QSize iconSize) const {
    std::vector<int> added;
    for (const sim::ScannerSetup& setup : m_scanners) {
        const std::string name = "Burner " + std::to_string(setup.address);
        const std::string serial = std::to_string(setup.serial);
        // Only scanners that the record reports as Added get a style and a place. Any other
        // outcome leaves that address out, so the rotation below counts added scanners, not all of
        // them.
        if (core::network::addScanner(record, setup.address, name, "", serial) ==
            core::network::AddOutcome::Added) {
            added.push_back(setup.address);
        }
    }
    // Styles rotate over the added icons, but the colour index counts strip icons only. With six
    // added, the third and sixth are strips and take the first and second colours.
    int strips = 0;
    for (std::size_t i = 0; i < added.size(); ++i) {
        const int32_t style = STYLE_ROTATION[i % std::size(STYLE_ROTATION)];
        record.setIconKind(added[i], style);
        if (style == core::network::ICON_STRIP) {
            record.setIconColour(added[i], STRIP_COLOURS[strips++ % std::size(STRIP_COLOURS)]);
        }
    }
    // Chart settings are written only when some icon is a strip. With fewer than three added
    // scanners there is no strip, and the record's chart is left as it was.
    if (strips > 0) {
        record.setChartSpan(CHART_SPAN);
        record.setChartUnit(CHART_UNIT_SECONDS);
        record.setChartUnitName(CHART_UNIT_NAME);
    }
    const core::network::Arrangement arranged =
        core::network::arrangeIcons(static_cast<int>(added.size()), clientSize.width(), clientSize.height(),
                                    iconSize.width(), iconSize.height());
    // The fallback grid fits as many columns as the width allows, at least one. For a width of 400
    // and icons 64 wide, (400 - 16) / (64 + 16) = 4 columns, so the fifth icon goes to column 0,
    // row 1, at x = 16.
    const int columns = std::max(1, (clientSize.width() - GAP) / std::max(1, iconSize.width() + GAP));
    for (std::size_t i = 0; i < added.size(); ++i) {
        // The arranged places are used only when arrangeIcons returns exactly one per added
        // scanner; otherwise every icon uses the grid.
        if (arranged.places.size() == added.size()) {
            record.setIconPosition(added[i], arranged.places[i].x, arranged.places[i].y);
        } else {
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            record.setIconPosition(added[i], GAP + column * (iconSize.width() + GAP),
                                   GAP + row * (iconSize.height() + GAP));
        }
    }
}

} // namespace gui::app
