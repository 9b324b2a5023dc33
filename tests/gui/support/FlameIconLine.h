#pragma once
// The scanner icon tests' line: the simulator's bus served on a real
// pseudo-terminal in a temporary folder, and the program's own port on it.
// Two scanners to begin with: address 1 (serial 123456, firmware 5.7, model 1)
// and address 4 (serial 712345, firmware 6.0, model 3+). With it, what each
// icon test starts from, and the steps that drive an icon.
#include "core/link/CommPort.h"
#include "gui/network/FlameIcon.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"
#include "support/AppTestSupport.h"
#include "support/GuiTestEnvironment.h"
#include "support/ScriptedNotices.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace guitest {

class FlameIconLine {
public:
    FlameIconLine();
    ~FlameIconLine();
    FlameIconLine(const FlameIconLine&) = delete;
    FlameIconLine& operator=(const FlameIconLine&) = delete;

    bool ready() const;
    core::link::CommPort& port() { return *m_port; }
    gui::network::IconLink link() { return gui::network::IconLink::forPort(*m_port); }
    // A link to whichever port is open now, as the program's link is.
    gui::network::IconLink currentLink();
    // Closes the port and opens a new one on the same line, as the program
    // does when the operator chooses a port again.
    bool reopen();

    sim::Bus bus;
    sim::PtyServer server{bus};

private:
    bool open();

    QTemporaryDir m_folder;
    std::unique_ptr<core::link::CommPort> m_port;
};

// What one icon test function runs against: settings of its own, notices
// recorded, the program's intervals as they ship (a test shortens those it
// waits on) and the line. Emplaced in init() and reset in cleanup().
struct FlameIconFixture {
    FlameIconFixture();

    TemporarySettings settings;
    ScriptedNotices notices;
    FlameIconLine line;
};

// An icon's setup in group "North" with the scale's lower end at -42 dB.
core::network::IconSetup iconSetup(uint8_t address, int32_t style = core::network::ICON_BAR,
                                   const char* name = "Boiler 1");

// One poll step as the network window's tick makes it, then waits (at most
// 3000 ms) for the exchange it started to end.
void stepAndWait(gui::network::FlameIcon& icon);

// Steps until `done` holds; false when it did not within `steps` steps.
bool stepUntil(gui::network::FlameIcon& icon, const std::function<bool()>& done, int steps = 20);

} // namespace guitest
