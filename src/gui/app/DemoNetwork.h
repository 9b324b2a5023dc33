#pragma once
// The simulated line of `sptcomm --simulate`: flame scanners of the in-process
// simulator served on a pseudo-terminal at the real wire speed, which this run
// then uses as its port, and the network of those scanners.
#include "core/network/NetworkRecord.h"
#include "sim/ScannerSetup.h"

#include <QSize>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace sim {
class Bus;
class PtyServer;
struct SteeringResult;
} // namespace sim

namespace gui::app {

class DemoNetwork {
public:
    DemoNetwork();
    ~DemoNetwork();
    DemoNetwork(const DemoNetwork&) = delete;
    DemoNetwork& operator=(const DemoNetwork&) = delete;

    // `count` scanners at addresses 1 to count, of every model and of several
    // firmware versions in turn.
    static std::vector<sim::ScannerSetup> scannerSetups(int count);

    // Starts serving `count` scanners on a new pseudo-terminal linked in
    // $XDG_RUNTIME_DIR (else /tmp), at the wire's own speed or, for tests on a
    // loaded machine where paced bytes may stall past the link's gap limit,
    // each reply at once. False, with error(), when it cannot.
    bool start(int count, bool wireTiming = true);
    QString linkPath() const;
    QString error() const { return m_error; }
    const std::vector<sim::ScannerSetup>& scanners() const { return m_scanners; }
    sim::Bus& bus() { return *m_bus; }
    // A steering command as sptsim takes it on standard input; refused while
    // the line is not served.
    sim::SteeringResult steer(std::string_view command);

    // Puts the scanners into a network record at their addresses, named
    // "Burner 1" and on, as bar, picture and strip icons in turn (the strip
    // chart set to sixty seconds), placed as Arrange Icons would place icons of
    // `iconSize` in a window of `clientSize`; row after row when they do not
    // all fit.
    void addTo(core::network::NetworkRecord& record, QSize clientSize, QSize iconSize) const;

private:
    std::unique_ptr<sim::Bus> m_bus;
    std::unique_ptr<sim::PtyServer> m_server;
    std::vector<sim::ScannerSetup> m_scanners;
    QString m_error;
};

} // namespace gui::app
