#pragma once
// A scenario played on the simulated line of `sptcomm --simulate` by the
// program's own clock: each step runs in the event loop when its time has
// come, so that the network window shows trips and silent scanners without
// anyone steering the simulator.
#include "sim/Scenario.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace gui::app {

class DemoNetwork;

class DemoScenario : public QObject {
    Q_OBJECT
public:
    // Starts at once; `line` outlives the scenario.
    DemoScenario(DemoNetwork& line, sim::Scenario scenario, QObject* parent = nullptr);

private:
    void playDue();

    DemoNetwork& m_line;
    sim::ScenarioPlayer m_player;
    QElapsedTimer m_clock;
    QTimer m_nextStep;
};

} // namespace gui::app
