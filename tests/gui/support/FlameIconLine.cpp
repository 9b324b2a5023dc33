/*
 * Builds the icon tests' line. The constructor adds two scanners to the bus, serves it on a
 * pseudo-terminal at a file in the temporary folder and opens a port on that file. currentLink
 * looks up m_port on every use, so it keeps working after reopen replaces the port. The destructor
 * closes the port before it stops the server.
 */
#include "support/FlameIconLine.h"

#include "gui/services/Intervals.h"

namespace guitest {

FlameIconLine::FlameIconLine() {
    bus.add({1, 123456, {5, 7}});
    bus.add({4, 712345, {6, 0}});
    if (server.start(m_folder.filePath(QStringLiteral("line")).toStdString())) {
        open();
    }
}

bool FlameIconLine::open() {
    core::link::CommSettings settings;
    settings.portName = m_folder.filePath(QStringLiteral("line")).toStdString();
    m_port = std::make_unique<core::link::CommPort>(settings);
    return ready();
}

bool FlameIconLine::reopen() {
    // A port that fails to close is kept, and reopen reports failure.
    if (m_port && !m_port->Close()) {
        return false;
    }
    m_port.reset();
    return open();
}

gui::network::IconLink FlameIconLine::currentLink() {
    gui::network::IconLink link;
    link.registerMessage = [this](core::link::CommMessage& message) {
        // After the port is reset, messages are dropped rather than registered.
        if (m_port) {
            m_port->Register(message, false);
        }
    };
    link.port = [this] { return m_port.get(); };
    return link;
}

FlameIconLine::~FlameIconLine() {
    if (m_port) {
        m_port->Close();
    }
    server.stop();
}

bool FlameIconLine::ready() const {
    return m_port && m_port->openResult() == core::link::CommOpenResult::Running;
}

FlameIconFixture::FlameIconFixture() {
    // Resets the process-wide intervals to their defaults, so a shortened interval from an earlier
    // test does not carry over.
    gui::services::intervals() = gui::services::Intervals{};
}

core::network::IconSetup iconSetup(uint8_t address, int32_t style, const char* name) {
    core::network::IconSetup setup;
    setup.address = address;
    setup.name = name;
    setup.group = "North";
    setup.style = style;
    setup.signalBottom = -42;
    return setup;
}

void stepAndWait(gui::network::FlameIcon& icon) {
    icon.pollStep();
    // A nonzero status marks the exchange as ended; after 3000 ms the step returns either way.
    waitFor([&icon] { return icon.message().status.load(std::memory_order_acquire) != 0; }, 3000);
}

bool stepUntil(gui::network::FlameIcon& icon, const std::function<bool()>& done, int steps) {
    for (int i = 0; i < steps; ++i) {
        stepAndWait(icon);
        if (done()) {
            return true;
        }
    }
    return false;
}

} // namespace guitest
