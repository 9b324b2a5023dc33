// The network window opening a network: icons in address order, kinds
// repaired, animation frames staggered, the timers, the document left without
// changes once the icons have settled, icon moves written back, the strip
// chart configured once, the demonstration scanner, and the window's menus.
#include "gui/network/GrfCommView.h"
#include "core/network/NetworkEditing.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/NetworkEditCommands.h"
#include "gui/services/Intervals.h"
#include "gui/widgets/StripChart.h"
#include "support/AppTestSupport.h"
#include "support/FileBytes.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using gui::network::FlameIcon;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;
using guitest::ScannerPlace;

// Each private slot runs as one case between init and cleanup, and each case builds its own
// document and view, so no window state carries over from one case to the next.
class GrfCommViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingBuildsIconsInAddressOrderAndSettlesUnmodified();
    void movedIconIsWrittenBackToTheRecord();
    void stripIconConfiguresTheChartOnce();
    void stripChartAlreadyConfiguredAsksNothing();
    void demoFlagAddsTheDemonstrationScanner();
    void fileWithoutTheNetworkMarkShowsNoIcons();
    void menusOfTheNetworkWindow();

private:
    // Valid only between init and cleanup, because it reads the session that init creates and
    // cleanup destroys.
    QString path(const QString& name) const { return m_session->file(name); }
    // Writes the record to Plant.grf in the session folder and loads it into a new document. It
    // returns null if either the write or the load fails, so one QVERIFY on the result covers
    // both.
    std::unique_ptr<GrfCommDoc> open(const core::network::NetworkRecord& record);

    // Held in an optional so that init can build a fresh session, with its own temporary folder,
    // for every case, and cleanup can destroy it before the next case.
    std::optional<guitest::ScriptedSession> m_session;
    guitest::TestServices m_services;
};

void GrfCommViewTest::init() {
    m_session.emplace();
    // Without a valid folder every path the case builds would be meaningless, so the case stops
    // here.
    QVERIFY(m_session->folder.isValid());
    guitest::shortenNetworkIntervals();
}

void GrfCommViewTest::cleanup() {
    m_session.reset();
}

std::unique_ptr<GrfCommDoc> GrfCommViewTest::open(const core::network::NetworkRecord& record) {
    const QString file = path("Plant.grf");
    if (!guitest::writeNetwork(file, record)) {
        return nullptr;
    }
    auto document = std::make_unique<GrfCommDoc>();
    if (!document->load(file)) {
        return nullptr;
    }
    return document;
}

void GrfCommViewTest::openingBuildsIconsInAddressOrderAndSettlesUnmodified() {
    // The record lists them by address whatever order they were added in; a
    // kind the window does not know becomes a picture icon.
    core::network::NetworkRecord record = guitest::networkRecord({
        {9, "Burner 9", core::network::ICON_BAR, {400, 10}},
        {2, "Burner 2", 77, {10, 10}},
        {12, "Burner 12", core::network::ICON_PICTURE, {10, 300}},
        {5, "Burner 5", core::network::ICON_PICTURE, {200, 10}},
        {7, "Burner 7", core::network::ICON_BAR, {550, 10}},
    });
    // The loaded document must start unmodified, so any later change can only come from the view.
    const auto document = open(record);
    QVERIFY(document);
    QVERIFY(!document->isModified());

    GrfCommView view(*document, m_services.on(nullptr));
    QVERIFY(guitest::showNetwork(view));

    QList<int> addresses;
    QList<int> frames;
    // icons() is expected in address order, not in the order the initialiser list gives them (9,
    // 2, 12, 5, 7).
    for (const FlameIcon* icon : view.icons()) {
        addresses << icon->address();
        frames << icon->poll().view().pictureFrame();
        // Each icon must sit exactly where the record places its address.
        QCOMPARE(icon->pos(), QPoint(document->record().iconX(icon->address()),
                                     document->record().iconY(icon->address())));
        QVERIFY(icon->isVisible());
    }
    QCOMPARE(addresses, (QList<int>{2, 5, 7, 9, 12}));
    // Frames follow position in address order and cycle from 1 to 4. Addresses 2, 5, 7 and 9 get
    // frames 1 to 4, and the fifth icon, address 12, comes round to 1 again.
    QCOMPARE(frames, (QList<int>{1, 2, 3, 4, 1}));
    // Address 2 was written with kind 77. The view repairs it to a picture icon and writes that
    // kind back into the record, not only into the icon.
    QCOMPARE(document->record().iconKind(2), core::network::ICON_PICTURE);
    QCOMPARE(view.icons().front()->poll().style(), core::network::ICON_PICTURE);
    // The icon's window title comes from the record's name for its address.
    QCOMPARE(view.icons().front()->windowTitle(), QString("Burner 2"));

    // Both timers are looked up by object name, so renaming either one breaks these lookups.
    const auto* tick = view.findChild<QTimer*>("networkTick");
    const auto* settle = view.findChild<QTimer*>("networkSettle");
    QVERIFY(tick && settle);
    // Once the window is shown, the tick must be running and repeating at the interval the
    // intervals service gives. The settle timer fires only once.
    QVERIFY(tick->isActive() && !tick->isSingleShot());
    QCOMPARE(tick->interval(), gui::services::intervals().networkTick);
    QVERIFY(settle->isSingleShot());

    // Placing the icons reported their positions, which counts as a change
    // until the window has settled.
    QVERIFY(guitest::waitFor([&] { return document->isModified(); }, 2000));
    // When the change appears, the settle timer is still pending. After it has fired, the document
    // must be unmodified again.
    QVERIFY(settle->isActive());
    QVERIFY(guitest::waitFor([&] { return !settle->isActive(); }, 3000));
    QVERIFY(!document->isModified());
    // Opening a valid network raises no notice.
    QCOMPARE(m_session->notices.shown.size(), std::size_t{0});
}

void GrfCommViewTest::movedIconIsWrittenBackToTheRecord() {
    const auto document = open(guitest::networkRecord({{3, "Burner 3", core::network::ICON_BAR, {20, 30}}}));
    QVERIFY(document);
    GrfCommView view(*document, m_services.on(nullptr));
    QVERIFY(guitest::showNetwork(view));
    // The case waits for settling first, so the modified flag checked afterwards can only come
    // from the drag.
    QVERIFY(guitest::waitFor([&] { return !view.findChild<QTimer*>("networkSettle")->isActive(); }, 3000));
    QVERIFY(!document->isModified());

    // The operator drags it by its caption.
    FlameIcon* icon = view.icons().front();
    // The press is at (20, 5) inside the icon, near its top edge.
    QTest::mousePress(icon, Qt::LeftButton, {}, QPoint(20, 5));
    // The move carries the left button in its button state, as a drag needs, and it is sent
    // straight to the icon.
    QMouseEvent drag(QEvent::MouseMove, QPointF(160, 125), icon->mapToGlobal(QPointF(160, 125)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(icon, &drag);
    QTest::mouseRelease(icon, Qt::LeftButton, {}, QPoint(160, 125));
    // The pointer moved by (140, 120) from the press point, so the icon that started at (20, 30)
    // ends at (160, 150).
    QCOMPARE(icon->pos(), QPoint(160, 150));
    // The record is updated only some time after the move, hence the wait. That update is what
    // marks the document modified.
    QVERIFY(guitest::waitFor([&] { return document->record().iconX(3) == 160; }, 2000));
    QCOMPARE(document->record().iconY(3), 150);
    QVERIFY(document->isModified());
}

void GrfCommViewTest::stripIconConfiguresTheChartOnce() {
    const auto document = open(guitest::networkRecord({
        {4, "Line 4", core::network::ICON_STRIP, {10, 10}},
        {6, "Line 6", core::network::ICON_STRIP, {10, 80}},
    }));
    QVERIFY(document);
    // The script is queued before the view is built because the chart dialog comes up while the
    // window opens. It picks the span and the unit by radio-button object name and then accepts.
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("span30")->click();
        dialog.findChild<QRadioButton*>("unitHours")->click();
        return int(QDialog::Accepted);
    });
    GrfCommView view(*document, m_services.on(nullptr));
    QVERIFY(guitest::showNetwork(view));
    QVERIFY(guitest::waitFor([&] { return view.stripChart() != nullptr; }, 2000));
    // There are two strip icons but only one dialog was shown, so the chart is configured once per
    // window.
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"ConfigStripChartDia"});

    const core::network::NetworkRecord& record = document->record();
    // The accepted choices are stored in the record as span 30, unit 3600 and unit name Hours. The
    // chart's axes then read the same span and name.
    QVERIFY(record.chartPresent());
    QCOMPARE(record.chartSpan(), 30);
    QCOMPARE(record.chartUnit(), 3600);
    QCOMPARE(record.chartUnitName(), std::string("Hours"));
    // The chart covers the whole view.
    QCOMPARE(view.stripChart()->geometry(), view.rect());
    QCOMPARE(view.stripChart()->axes().xMax, 30);
    QCOMPARE(QString::fromStdString(view.stripChart()->axes().xLabel), QString("Hours"));
    // The icons stay above the chart.
    QCOMPARE(view.childAt(15, 15), static_cast<QWidget*>(view.icons().front()));
    // The operator's choice is a change worth saving.
    QVERIFY(guitest::waitFor([&] { return !view.findChild<QTimer*>("networkSettle")->isActive(); }, 3000));
    QVERIFY(document->isModified());
}

void GrfCommViewTest::stripChartAlreadyConfiguredAsksNothing() {
    core::network::NetworkRecord record =
        guitest::networkRecord({{4, "Line 4", core::network::ICON_STRIP, {10, 10}}});
    // The span, unit and name are already in the record, so opening must ask nothing.
    record.setChartSpan(10);
    record.setChartUnit(60);
    record.setChartUnitName("Minutes");
    // The colour is stored as 0x00204060 and shown as red 0x60, green 0x40 and blue 0x20, so the
    // lowest byte of the stored value is red.
    record.setBackgroundColour(0x00204060);
    const auto document = open(record);
    QVERIFY(document);
    GrfCommView view(*document, m_services.on(nullptr));
    QVERIFY(guitest::showNetwork(view));
    QVERIFY(guitest::waitFor([&] { return view.stripChart() != nullptr; }, 2000));
    QVERIFY(m_session->prompts.dialogNames.isEmpty());
    QCOMPARE(view.stripChart()->backgroundColour(), QColor(0x60, 0x40, 0x20));
    // After a resize the chart still fills the view.
    view.resize(700, 500);
    QCOMPARE(view.stripChart()->geometry(), view.rect());
}

void GrfCommViewTest::demoFlagAddsTheDemonstrationScanner() {
    GrfCommDoc document;
    QVERIFY(document.createNew());
    GrfCommView view(document, m_services.on(nullptr));
    // The application marks the network as the demonstration after making it.
    document.setDemo(true);
    QVERIFY(guitest::showNetwork(view));
    // The scanner arrives only after the window is shown, hence the wait for exactly one icon.
    QVERIFY(guitest::waitFor([&] { return view.icons().size() == 1; }, 2000));
    // The flag is cleared once the scanner has been added.
    QVERIFY(!document.demo());

    const FlameIcon* icon = view.icons().front();
    QCOMPARE(icon->address(), 1);
    QCOMPARE(QString::fromStdString(icon->poll().name()), QString("Demo 1"));
    QCOMPARE(icon->poll().style(), core::network::ICON_BAR);
    // A new demonstration scanner starts with the full assignment countdown.
    QCOMPARE(icon->poll().assignCountdown(), core::network::ICON_ASSIGN_ATTEMPTS);
    const core::network::NetworkRecord& record = document.record();
    QCOMPARE(record.count(), 1);
    QCOMPARE(record.name(1), std::string("Demo 1"));
    // The record holds one entry, at address 1, with model index 2 and signal bottom -66. Adding
    // it marks the document modified.
    QCOMPARE(record.modelIndex(1), 2);
    QCOMPARE(record.signalBottom(1), -66);
    QVERIFY(document.isModified());
    // Arranged a moment later: alone in the window, it goes to the middle.
    QVERIFY(guitest::waitFor([&] { return icon->pos() != QPoint(0, 0); }, 2000));
    // The expected position assumes the window is shown at 900 by 700. For example, an icon 100 by
    // 60 would sit at (400, 320).
    QCOMPARE(icon->pos(), QPoint((900 - icon->width()) / 2, (700 - icon->height()) / 2));
}

void GrfCommViewTest::fileWithoutTheNetworkMarkShowsNoIcons() {
    core::network::NetworkRecord record = guitest::networkRecord({{3, "Burner 3"}});
    // The record's bytes, with the changed magic, are written as they are with writeFile rather
    // than through writeNetwork.
    record.setMagic(0x1234);
    const QString file = path("NotANetwork.grf");
    guitest::writeFile(file, QByteArray(reinterpret_cast<const char*>(record.bytes.data()),
                                        static_cast<qsizetype>(record.bytes.size())));

    GrfCommDoc document;
    // Loading still succeeds, and the document reports the file with one notice.
    QVERIFY(document.load(file));
    QCOMPARE(m_session->notices.texts(), QStringList{"Not A Graphics file"});
    GrfCommView view(document, m_services.on(nullptr));
    QVERIFY(guitest::showNetwork(view));
    // The view builds no icons from such a document.
    QVERIFY(view.icons().empty());
    // Said once, by the document.
    QCOMPARE(m_session->notices.texts(), QStringList{"Not A Graphics file"});
}

void GrfCommViewTest::menusOfTheNetworkWindow() {
    GrfCommDoc document;
    QVERIFY(document.createNew());
    GrfCommView view(document, m_services.on(nullptr));

    struct Menu {
        const char* name;
        const char* title;
        QStringList actions;
    };
    const Menu menus[] = {
        {"menuAddRemoveScanners",
         "Add/Remove &Scanners",
         {"actionAddScannerIcon", "actionDeleteScannerIcon", "", "actionEnableDisableScannerIcons",
          "actionEnableDisableScannerGroups"}},
        {"menuScannerStatus", "&Scanner Status", {"actionRefreshSerialNumbers"}},
        {"menuDisplayOptions", "&Display Options", {"actionArrangeIcons", "actionBackgroundColor"}},
    };
    const QList<QMenu*> offered = view.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    // Exactly three menus are direct children of the view. Menus nested deeper are not counted.
    QCOMPARE(offered.size(), 3);
    for (const Menu& menu : menus) {
        // Menus are found by object name among the direct children only. Their titles keep the &
        // shortcut markers.
        const auto* found = view.findChild<QMenu*>(menu.name, Qt::FindDirectChildrenOnly);
        QVERIFY2(found, menu.name);
        QCOMPARE(found->title(), QString(menu.title));
        QStringList names;
        // The empty name in the expected list stands for the separator after the delete action,
        // whose action has no object name.
        for (const QAction* action : found->actions()) {
            names << action->objectName();
        }
        QCOMPARE(names, menu.actions);
    }
    // Each id is compared with the action's commandId property. Several of these actions are in
    // none of the three menus.
    const QList<std::pair<const char*, int>> commands = {
        {"actionAddScannerIcon", 32772},
        {"actionDeleteScannerIcon", 32774},
        {"actionEnableDisableScannerIcons", 32971},
        {"actionEnableDisableScannerGroups", 32973},
        {"actionArrangeIcons", 57649},
        {"actionBackgroundColor", 32909},
        {"actionRefreshSerialNumbers", 32949},
        {"actionSetupProgram", 32843},
        {"actionViewFileA", 32807},
        {"actionViewFileD", 32810},
        {"actionFlameFrequency", 32792},
        {"actionCurrentStatus", 32794},
        {"actionRefreshConnection", 32956},
        {"actionSignalBarBottom", 32929},
    };
    for (const auto& [name, id] : commands) {
        // findChild searches recursively here, so the action may belong to any descendant of the
        // view.
        const auto* action = view.findChild<QAction*>(name);
        QVERIFY2(action, name);
        QCOMPARE(action->property("commandId").toInt(), id);
    }
    // The view's own actions would land in the View menu: it has none.
    QVERIFY(view.actions().isEmpty());
}

GUITEST_MAIN(GrfCommViewTest)
#include "GrfCommViewTest.moc"
