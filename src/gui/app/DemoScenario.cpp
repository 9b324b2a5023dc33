#include "gui/app/DemoScenario.h"

#include "gui/app/DemoNetwork.h"
#include "sim/SteeringCommands.h"

#include <QtGlobal>

#include <algorithm>

namespace gui::app {

DemoScenario::DemoScenario(DemoNetwork& line, sim::Scenario scenario, QObject* parent)
    : QObject(parent), m_line(line), m_player(std::move(scenario)) {
    m_nextStep.setObjectName("scenarioStepTimer");
    m_nextStep.setSingleShot(true);
    m_nextStep.setTimerType(Qt::PreciseTimer);
    connect(&m_nextStep, &QTimer::timeout, this, &DemoScenario::playDue);
    m_clock.start();
    playDue();
}

void DemoScenario::playDue() {
    const std::chrono::milliseconds elapsed(m_clock.elapsed());
    for (const sim::ScenarioStep& step : m_player.due(elapsed)) {
        const sim::SteeringResult result = m_line.steer(step.command);
        // A step for a scanner this run does not have (--simulate 2 with the
        // demonstration) is told on the terminal, where the operator who
        // chose both can see it; the window goes on.
        if (!result.ok) {
            qWarning("sptcomm: scenario line %d: %s: %s", step.line, step.command.c_str(),
                     result.message.c_str());
        }
    }
    if (const auto next = m_player.nextAt()) {
        m_nextStep.start(static_cast<int>(std::max<qint64>(0, next->count() - m_clock.elapsed())));
    }
}

} // namespace gui::app
