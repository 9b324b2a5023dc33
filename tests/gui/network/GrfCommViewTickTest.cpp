// The network window's tick on the simulator's line: status entries in the
// network log follow the communication-error rule, nothing is polled or
// logged while another child window is the active one, and the strip chart
// follows the strip icons' signals.
#include "core/link/Crc16.h"
#include "core/protocol/CommandSet.h"
#include "core/settings/ActiveFileBlock.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/GrfInitDialog.h"
#include "gui/network/LogEditBoxDia.h"
#include "gui/widgets/StripChart.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

using gui::network::FlameIcon;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;

namespace {

std::vector<uint8_t> sealed(const core::protocol::RequestFrame& request) {
    std::vector<uint8_t> bytes(request.bytes().begin(), request.bytes().end());
    core::link::appendCrc(bytes);
    return bytes;
}

// Makes `file` (0 to 3) the scanner's active file, as a File Editor would.
bool setActiveFile(sim::Bus& bus, uint8_t address, uint8_t file) {
    const core::protocol::CommandSet commands;
    auto block = core::settings::ActiveFileBlock::fromBytes(
        bus.handle(sealed(commands.readFile(address, file)), sim::Clock::now()));
    if (!block) {
        return false;
    }
    block->setActiveFile(file);
    block->setWriteMarker(core::protocol::WRITE_MARKER);
    return !bus.handle(sealed(commands.writeFile(address, block->bytes)), sim::Clock::now()).empty();
}

} // namespace

class GrfCommViewTickTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void communicationErrorsAreLoggedOnlyWhenAskedFor();
    void nothingIsPolledOrLoggedWhileAnotherWindowIsActive();
    void activeFileChangesAreLoggedOnceEach();
    void stripChartFollowsEachStripIconsSignal();

private:
    // Burner 1 at address 1 (on the line), its network saved with its log
    // running.
    std::unique_ptr<GrfCommDoc> openLoggedNetwork();
    int linesWith(const GrfCommDoc& document, const QString& text) const;

    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<guitest::ScanLine> m_line;
    guitest::TestServices m_services;
};

void GrfCommViewTickTest::init() {
    m_session.emplace();
    QVERIFY(m_session->folder.isValid());
    m_line = std::make_unique<guitest::ScanLine>();
    QVERIFY(m_line->ready());
    QVERIFY(m_line->bus.add({1, 123456, {5, 7}}));
    guitest::shortenNetworkIntervals();
}

void GrfCommViewTickTest::cleanup() {
    m_line.reset();
    m_session.reset();
}

std::unique_ptr<GrfCommDoc> GrfCommViewTickTest::openLoggedNetwork() {
    const QString file = m_session->file("Boiler.grf");
    if (!guitest::writeNetwork(
            file, guitest::networkRecord({{1, "Burner 1", core::network::ICON_BAR, {10, 10}}}))) {
        return nullptr;
    }
    auto document = std::make_unique<GrfCommDoc>();
    document->setLogEnabled(true);
    if (!document->load(file) || !document->network().log().running()) {
        return nullptr;
    }
    return document;
}

int GrfCommViewTickTest::linesWith(const GrfCommDoc& document, const QString& text) const {
    int count = 0;
    for (const QString& line : document.logWindow()->lines()) {
        count += line.contains(text) ? 1 : 0;
    }
    return count;
}

void GrfCommViewTickTest::communicationErrorsAreLoggedOnlyWhenAskedFor() {
    const auto document = openLoggedNetwork();
    QVERIFY(document);
    m_line->bus.setFlame(1, true);
    GrfCommView view(*document, m_services.on(&m_line->port()));
    QVERIFY(guitest::showNetwork(view));
    FlameIcon* icon = view.icons().front();
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "Flame On") == 1; }));
    QCOMPARE(icon->flameStateText(), QString("Flame On"));
    const QString entry = document->logWindow()->lines().last();
    // The address column is 27 characters wide.
    QVERIFY2(entry.startsWith("  1    ") && entry.mid(27).startsWith("Burner 1"), qPrintable(entry));

    // Every third reply arrives with a broken CRC: the icon goes from "Flame
    // On" to "CRC" (not logged) and back (logged, as a change from "CRC").
    m_line->server.setFaults({.corruptEvery = 3});
    int crcSeen = 0;
    QVERIFY(guitest::waitFor(
        [&] {
            crcSeen += icon->flameStateText() == "CRC" ? 1 : 0;
            return crcSeen >= 2 && linesWith(*document, "Flame On") >= 3;
        },
        8000));
    QCOMPARE(linesWith(*document, "CRC"), 0);

    // Asked for, they are written.
    document->logWindow()->logCommErrorsAction()->trigger();
    QVERIFY(document->logCommErrors());
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "CRC") >= 1; }, 8000));
    m_line->server.setFaults({});

    // A flame that goes out is a change the log gets, with its reason.
    m_line->bus.setFlame(1, false);
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "Flame Off") >= 1; }));
    QVERIFY(m_session->notices.shown.empty());
}

void GrfCommViewTickTest::nothingIsPolledOrLoggedWhileAnotherWindowIsActive() {
    const auto document = openLoggedNetwork();
    QVERIFY(document);
    // The scanner's first replies get lost, so the first poll cycle takes a
    // while.
    m_line->server.setFaults({.dropEvery = 1});
    QMdiArea area;
    area.resize(1000, 800);
    auto* view = new GrfCommView(*document, m_services.on(&m_line->port()));
    QMdiSubWindow* network = area.addSubWindow(view);
    auto* other = new QWidget;
    other->setObjectName("otherDocument");
    QMdiSubWindow* otherWindow = area.addSubWindow(other);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    network->showMaximized();
    area.setActiveSubWindow(network);
    QVERIFY(guitest::waitFor([&] { return view->initDialog() != nullptr; }));
    QCOMPARE(view->initDialog()->windowTitle(), QString("Initializing"));
    QVERIFY(view->initDialog()->isVisible());
    QCOMPARE(view->initDialog()->findChild<QLabel*>("initializingText")->text(),
             QString("Initializing Communications..."));

    // Another window comes to the front before the first poll cycle is over.
    area.setActiveSubWindow(otherWindow);
    QVERIFY(guitest::waitFor([&] { return view->initDialog() == nullptr; }));
    const int steps = view->icons().front()->poll().pollStepCount();
    const QStringList lines = document->logWindow()->lines();
    m_line->bus.setFlame(1, true);
    QTest::qWait(300);
    QCOMPARE(view->icons().front()->poll().pollStepCount(), steps);
    QCOMPARE(document->logWindow()->lines(), lines);
    QVERIFY(!view->initialised());

    // Back in front, it polls and logs again.
    m_line->server.setFaults({});
    area.setActiveSubWindow(network);
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "Flame On") == 1; }));
    QVERIFY(guitest::waitFor([&] { return view->initialised() && view->initDialog() == nullptr; }));
    QVERIFY(m_session->notices.shown.empty());
    area.closeAllSubWindows();
}

void GrfCommViewTickTest::activeFileChangesAreLoggedOnceEach() {
    const auto document = openLoggedNetwork();
    QVERIFY(document);
    GrfCommView view(*document, m_services.on(&m_line->port()));
    QVERIFY(guitest::showNetwork(view));
    QVERIFY(
        guitest::waitFor([&] { return view.initialised() && document->logWindow()->lines().size() >= 2; }));
    QCOMPARE(linesWith(*document, "Config File changed"), 0);

    QVERIFY(setActiveFile(m_line->bus, 1, 2));
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "Config File changed from A to C") == 1; }));
    const QString entry = document->logWindow()->lines().last();
    QVERIFY2(entry.startsWith("  1    ") && entry.mid(27).startsWith("Burner 1"), qPrintable(entry));
    QTest::qWait(200);
    QCOMPARE(linesWith(*document, "Config File changed"), 1);

    QVERIFY(setActiveFile(m_line->bus, 1, 0));
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "Config File changed from C to A") == 1; }));
    QVERIFY(setActiveFile(m_line->bus, 1, 2));
    QVERIFY(guitest::waitFor([&] { return linesWith(*document, "Config File changed from A to C") == 2; }));
    QTest::qWait(200);
    QCOMPARE(linesWith(*document, "Config File changed"), 3);
}

void GrfCommViewTickTest::stripChartFollowsEachStripIconsSignal() {
    QVERIFY(m_line->bus.add({2, 354321, {5, 6}}));
    QVERIFY(m_line->bus.add({3, 654321, {5, 7}}));
    // Two strip icons and a bar icon, which has no line on the chart.
    core::network::NetworkRecord record = guitest::networkRecord({
        {1, "Burner 1", core::network::ICON_STRIP, {10, 10}},
        {2, "Burner 2", core::network::ICON_STRIP, {10, 60}},
        {3, "Burner 3", core::network::ICON_BAR, {200, 10}},
    });
    record.setChartSpan(1);
    record.setChartUnit(60);
    record.setChartUnitName("Minutes");
    record.setIconColour(2, 0x000000FF);
    const QString file = m_session->file("Strips.grf");
    QVERIFY(guitest::writeNetwork(file, record));
    GrfCommDoc document;
    QVERIFY(document.load(file));
    m_line->bus.setFlame(1, true);
    m_line->bus.setFlame(2, true);

    GrfCommView view(document, m_services.on(&m_line->port()));
    QVERIFY(guitest::showNetwork(view));
    QVERIFY(guitest::waitFor([&] { return view.stripChart() != nullptr; }, 2000));
    const gui::widgets::StripChart& chart = *view.stripChart();
    const auto line = [&](int series) -> const core::analysis::PlotSeries& {
        return chart.series().series(series);
    };
    QVERIFY(guitest::waitFor([&] { return line(0).points.size() >= 3 && line(1).points.size() >= 3; }, 8000));

    // Burner 1's caption is black like the background: its line is drawn in
    // the chart's ink. Burner 2's is in its caption colour.
    QCOMPARE(line(0).colour, 0x00FFFFFFu);
    QCOMPARE(line(1).colour, 0x000000FFu);
    QVERIFY(line(2).points.empty());

    // The points are the icon's own samples, the newest at the right-hand end.
    const auto sampleLevels = [&](int address) {
        std::set<float> levels;
        for (const core::network::StripSample& sample :
             view.iconFor(address)->poll().view().strip().samples()) {
            levels.insert(sample.signalDb);
        }
        return levels;
    };
    const std::set<float> levels = sampleLevels(1);
    for (const core::analysis::PlotPoint& point : line(0).points) {
        QVERIFY2(levels.count(point.y) == 1, qPrintable(QString::number(point.y)));
        QVERIFY(point.x > 0.8f && point.x <= 1.0f);
    }
    QVERIFY(std::is_sorted(line(0).points.begin(), line(0).points.end(),
                           [](auto a, auto b) { return a.x < b.x; }));

    // Flame off: the line follows the falling signal.
    const float flameOn = line(0).points.back().y;
    m_line->bus.setFlame(1, false);
    QVERIFY(guitest::waitFor([&] { return line(0).points.back().y < flameOn - 10; }, 8000));

    // Its icon deleted, Burner 2 draws the first line and the second goes.
    view.destroyIcon(view.iconFor(1));
    QVERIFY(guitest::waitFor([&] { return line(0).colour == 0x000000FFu && line(1).points.empty(); }, 4000));
}

GUITEST_MAIN(GrfCommViewTickTest)
#include "GrfCommViewTickTest.moc"
