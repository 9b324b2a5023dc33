// The network window's first poll cycle on the simulator's line: the
// "Initializing" window while it runs, and one report naming the scanner that
// does not answer, once, however many ticks it stayed silent.
#include "core/link/Crc16.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/GrfInitDialog.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QTest>

#include <array>

using gui::network::GrfCommDoc;
using gui::network::GrfCommView;

class GrfCommViewInitTest : public QObject {
    Q_OBJECT

private slots:
    void silentScannerIsReportedOnce();
};

void GrfCommViewInitTest::silentScannerIsReportedOnce() {
    guitest::ScriptedSession session;
    const guitest::ScriptedNotices& notices = session.notices;
    guitest::shortenNetworkIntervals();
    guitest::ScanLine line;
    QVERIFY(line.ready());
    // Burner 1 and Burner 4 answer. Two scanners share address 3, so every
    // reply from there is garbled: Burner 3 keeps failing, quickly.
    QVERIFY(line.bus.add({1, 123456, {5, 7}}));
    QVERIFY(line.bus.add({4, 712345, {6, 0}}));
    QVERIFY(line.bus.add({3, 654321, {5, 7}}));
    QVERIFY(line.bus.add({8, 222222, {5, 7}}));
    line.bus.setFlame(3, true);
    std::array<uint8_t, 9> assign{0x00, 0x42, 0x09, 0x22, 0x22, 0x22, 0x03};
    core::link::appendCrc(assign);
    QVERIFY(!line.bus.handle(assign, sim::Clock::now()).empty());

    GrfCommDoc document;
    QVERIFY(document.createNew());
    document.record() = guitest::networkRecord({
        {1, "Burner 1", core::network::ICON_BAR, {10, 10}},
        {3, "Burner 3", core::network::ICON_BAR, {130, 10}},
        {4, "Burner 4", core::network::ICON_PICTURE, {250, 10}},
    });
    guitest::TestServices services;
    GrfCommView view(document, services.on(&line.port()));
    QVERIFY(guitest::showNetwork(view));
    QVERIFY(guitest::waitFor([&] { return view.initDialog() != nullptr; }));
    QVERIFY(view.initDialog()->isVisible());

    QVERIFY(guitest::waitFor([&] { return view.initialised(); }, 10000));
    QCOMPARE(notices.captions(), QStringList{"Initialization Results"});
    QCOMPARE(notices.texts(),
             QStringList{"Initialization complete.  The following scanners are not responding: Burner 3"});
    QCOMPARE(notices.shown.front().icon, core::NoticeIcon::Warning);
    QVERIFY(view.initDialog() == nullptr);
    QCOMPARE(view.icons()[1]->poll().errorCount(), core::network::ICON_MAX_ERRORS);
    QCOMPARE(view.icons()[1]->poll().flameState(), core::network::FlameState::CommError);

    // Later silence reaches only the log.
    QTest::qWait(300);
    QCOMPARE(notices.shown.size(), std::size_t{1});
}

GUITEST_MAIN(GrfCommViewInitTest)
#include "GrfCommViewInitTest.moc"
