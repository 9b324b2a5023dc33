// The network window inside the program: its menus in the main window's menu
// bar while it is the current window, and Add Scanner Icon's Find Available
// Scanner on the application's own search of the simulated line.
#include "gui/app/DemoNetwork.h"
#include "gui/app/DocumentManager.h"
#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace gui::app;
using namespace gui::services;

// Each test gets a fresh scripted session, a simulated line and a started application from init,
// which cleanup tears down again.
class GrfCommViewFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menusShowWhileTheNetworkWindowIsCurrent();
    void findAvailableScannerUsesTheApplicationsSearch();

private:
    QStringList menuTitles() const;

    // Optional so that init can emplace a new session for every test and cleanup can reset it.
    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<DemoNetwork> m_line;
    std::unique_ptr<SptCommApp> m_app;
};

void GrfCommViewFrameTest::init() {
    m_session.emplace();
    guitest::shortenNetworkIntervals();
    // Scanners at addresses 1 to 9, so that the short search finds one at
    // every address it asks.
    m_line = std::make_unique<DemoNetwork>();
    QVERIFY(m_line->start(9, false));
    // All settings are written before the application is constructed and started below, and the
    // port names the simulated line's link path.
    AppSettings::setText(setting::PORT, m_line->linkPath());
    AppSettings::setText(setting::BAUD, BAUD_19200);
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    m_app = std::make_unique<SptCommApp>();
    QVERIFY(m_app->start(guitest::quietStart()));
}

// Teardown runs in the reverse order of init: the application before the line it was pointed at,
// and the session last.
void GrfCommViewFrameTest::cleanup() {
    m_app.reset();
    m_line.reset();
    m_session.reset();
}

// Collects the top-level menu bar titles in bar order, so whole lists can be compared before and
// after a window opens.
QStringList GrfCommViewFrameTest::menuTitles() const {
    QStringList titles;
    for (const QAction* menu : m_app->mainFrame()->menuBar()->actions()) {
        titles << menu->text();
    }
    return titles;
}

void GrfCommViewFrameTest::menusShowWhileTheNetworkWindowIsCurrent() {
    const QStringList before = menuTitles();
    QVERIFY(!before.contains("Add/Remove &Scanners"));
    m_app->mainFrame()->action("actionNew")->trigger();
    auto* document = qobject_cast<gui::network::GrfCommDoc*>(m_app->documents().activeDocument());
    QVERIFY(document);
    QVERIFY(qobject_cast<gui::network::GrfCommView*>(m_app->documents().viewOf(*document)));

    const QStringList titles = menuTitles();
    // indexOf gives -1 when &Window is missing, so window > 0 requires it present and not first.
    // If it sits at index 5, mid(2, 3) checks indices 2 to 4, the three menus just before it.
    const int window = static_cast<int>(titles.indexOf("&Window"));
    QVERIFY(window > 0);
    QCOMPARE(titles.mid(window - 3, 3),
             (QStringList{"Add/Remove &Scanners", "&Scanner Status", "&Display Options"}));

    // Closing the document must take its three menus away again, leaving the bar exactly as it
    // was.
    m_app->documents().close(*document);
    QCOMPARE(menuTitles(), before);
}

void GrfCommViewFrameTest::findAvailableScannerUsesTheApplicationsSearch() {
    m_app->mainFrame()->action("actionNew")->trigger();
    auto* document = qobject_cast<gui::network::GrfCommDoc*>(m_app->documents().activeDocument());
    QVERIFY(document);
    auto* view = qobject_cast<gui::network::GrfCommView*>(m_app->documents().viewOf(*document));
    // Waits until the view's networkTick timer is running before the menu command is triggered.
    QVERIFY(guitest::waitFor([&] { return view->findChild<QTimer*>("networkTick")->isActive(); }));

    QString proposed;
    // Scripted dialog handlers are used in order. This one clicks Find Available, records the
    // proposed address and serial, then accepts. The next handler lets the following dialog,
    // WhosDia in the check below, run its own exec.
    m_session->prompts.dialogs.push_back([&proposed](QDialog& dialog) {
        dialog.findChild<QPushButton*>("findAvailableButton")->click();
        proposed = dialog.findChild<QLineEdit*>("addressEdit")->text() + " " +
                   dialog.findChild<QLineEdit*>("serialEdit")->text();
        dialog.findChild<QPushButton*>("okButton")->click();
        return dialog.result();
    });
    m_session->prompts.dialogs.push_back([](QDialog& search) { return search.exec(); });
    // From the menu bar, as the operator chooses it.
    QAction* add = nullptr;
    // Takes the first action of the Add/Remove Scanners menu; if that menu is absent, add stays
    // null and the test fails.
    for (QAction* menu : m_app->mainFrame()->menuBar()->actions()) {
        if (menu->text() == "Add/Remove &Scanners") {
            add = menu->menu()->actions().front();
        }
    }
    QVERIFY(add);
    add->trigger();
    QCOMPARE(m_session->prompts.dialogNames, (QStringList{"AddScanner", "WhosDia"}));

    // The first scanner found goes to the first address nobody answered at.
    const uint32_t serial = m_line->scanners().front().serial;
    // With scanners answering at 1 to 9, the expected address is 10, paired with the serial of the
    // line's first scanner.
    QCOMPARE(proposed, QString("10 %1").arg(serial));
    QCOMPARE(m_app->scanResults().serial[1], serial);
    QVERIFY(document->record().inUse(10));
    gui::network::FlameIcon* icon = view->iconFor(10);
    QVERIFY(icon);
    // Allows up to 10000 ms for the new icon's own polling to report that same serial.
    QVERIFY(guitest::waitFor([&] { return icon->poll().serialNumber() == serial; }, 10000));
    // The whole flow must finish without showing any notice.
    QVERIFY(m_session->notices.shown.empty());
}

GUITEST_MAIN(GrfCommViewFrameTest)
#include "GrfCommViewFrameTest.moc"
