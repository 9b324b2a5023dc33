// The network window's editing commands: Arrange Icons with its grid and its
// refusal, Delete Scanner Icon keeping what the address learned for the next
// scanner added there, enabling and disabling by icon and by group (hidden and
// not polled, not stored), Background Color and the signal-bar bottom.
#include "gui/analysis/LowerAxisDia.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/NetworkEditCommands.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using gui::network::FlameIcon;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;

namespace {

// A list dialog handler: selects the lines whose value is one of `values`
// and presses `button`.
std::function<int(QDialog&)> choose(QVariantList values, const char* button) {
    // The values and the button name are captured by copy, so the returned handler can run after
    // the caller's list is gone. It hands back dialog.result() after the click, so the scripted
    // prompt returns whatever outcome that button produced.
    return [values, button](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("scannerList");
        for (int row = 0; row < list->count(); ++row) {
            // Rows are matched by their Qt::UserRole data, compared as QVariant, so callers pass
            // addresses as ints and group names as QByteArray. Every unmatched row is deselected,
            // so a row that was selected beforehand does not stay chosen.
            list->item(row)->setSelected(values.contains(list->item(row)->data(Qt::UserRole)));
        }
        // The button is found by object name, for example deleteButton or disableButton.
        dialog.findChild<QPushButton*>(button)->click();
        return dialog.result();
    };
}

// Gathers each row's displayed text in list order, so a test can check what the dialog offered
// before any choice is made.
QStringList lines(QDialog& dialog) {
    QStringList texts;
    auto* list = dialog.findChild<QListWidget*>("scannerList");
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

} // namespace

// Each slot runs between init and cleanup with a fresh scripted session. The window under test is
// built by open(), and its document and view live in the members below until the next open or
// until cleanup.
class NetworkEditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arrangesFiveIconsInTheirGrid();
    void windowTooSmallMovesNothing();
    void deletedAddressKeepsItsLearningForTheNextScanner();
    void iconsAndGroupsAreDisabledUntilReopened();
    void backgroundColourGoesToWindowAndRecord();
    void signalBarBottomOfTheSelectedIcon();

private:
    // The port is handed to the services as given; tests without a simulated line use the null
    // default. The size is the size the window is shown at.
    GrfCommView& open(const core::network::NetworkRecord& record, core::link::CommPort* port = nullptr,
                      QSize size = {900, 700});
    // Icon positions in view.icons() order, which the tests compare with lists in address order.
    QList<QPoint> positions() const;

    // Scripts the dialogs, colour choices and notice answers, and records the notices shown; a new
    // one is made for each test.
    std::optional<guitest::ScriptedSession> m_session;
    // Only the enable/disable test creates a simulated line; in the other tests it stays null.
    std::unique_ptr<guitest::ScanLine> m_line;
    guitest::TestServices m_services;
    std::unique_ptr<GrfCommDoc> m_document;
    std::unique_ptr<GrfCommView> m_view;
};

void NetworkEditTest::init() {
    // A new session for each test, so no script or recorded notice carries over; its folder
    // receives the network file.
    m_session.emplace();
    QVERIFY(m_session->folder.isValid());
    // Shortened intervals keep polling and settling within the waits used below.
    guitest::shortenNetworkIntervals();
}

void NetworkEditTest::cleanup() {
    // The view was built on a reference to the document and on services using the line's port, so
    // it is destroyed first and the line after both.
    m_view.reset();
    m_document.reset();
    m_line.reset();
    m_session.reset();
}

GrfCommView& NetworkEditTest::open(const core::network::NetworkRecord& record, core::link::CommPort* port,
                                   QSize size) {
    // The old view is dropped before the document is replaced, because it refers to that document.
    m_view.reset();
    const QString file = m_session->file("Plant.grf");
    guitest::writeNetwork(file, record);
    m_document = std::make_unique<GrfCommDoc>();
    // Each open reloads the file just written, so reopening the same record drops anything that
    // was not stored in it.
    m_document->load(file);
    m_view = std::make_unique<GrfCommView>(*m_document, m_services.on(port));
    guitest::showNetwork(*m_view, size);
    // The opened network settles unmodified.
    guitest::waitFor([this] { return !m_view->findChild<QTimer*>("networkSettle")->isActive(); }, 3000);
    // The reference stays valid until the next open or until cleanup.
    return *m_view;
}

QList<QPoint> NetworkEditTest::positions() const {
    QList<QPoint> list;
    for (const FlameIcon* icon : m_view->icons()) {
        list << icon->pos();
    }
    return list;
}

// With a 450x300 window and 100x50 icons the grid has four columns, x = 10 + 110·column, which
// gives 10, 120, 230 and 340; the fifth icon wraps to column 0 of the next row. The rows follow y
// = 66 + 116·row, which gives 66 and 182.
void NetworkEditTest::arrangesFiveIconsInTheirGrid() {
    GrfCommView& view =
        open(guitest::networkRecord({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}}), nullptr, {450, 300});
    // The grid below depends on this exact size.
    QCOMPARE(view.size(), QSize(450, 300));
    for (FlameIcon* icon : view.icons()) {
        // A fixed icon size keeps the grid arithmetic independent of what each icon draws.
        icon->setFixedSize(100, 50);
    }
    // Starting unmodified shows that the later modification comes from the arrange.
    QVERIFY(!m_document->isModified());
    view.findChild<QAction*>("actionArrangeIcons")->trigger();
    // 4 columns with gaps of 10, 2 rows with gaps of 66.
    const QList<QPoint> expected{{10, 66}, {120, 66}, {230, 66}, {340, 66}, {10, 182}};
    QCOMPARE(positions(), expected);
    // Each icon reports its new place, which the record takes.
    const core::network::NetworkRecord& record = m_document->record();
    // The wait is on address 5, the last icon placed, before all five positions are compared.
    QVERIFY(guitest::waitFor([&] { return record.iconX(5) == 10 && record.iconY(5) == 182; }));
    for (int address = 1; address <= 5; ++address) {
        // Address n sits at expected[n - 1], the same order that positions() reports.
        QCOMPARE(QPoint(record.iconX(address), record.iconY(address)), expected[address - 1]);
    }
    QVERIFY(m_document->isModified());
    // A successful arrange shows no notice.
    QVERIFY(m_session->notices.shown.empty());
}

void NetworkEditTest::windowTooSmallMovesNothing() {
    // The starting positions are all distinct, so an unchanged list proves that no icon moved.
    GrfCommView& view = open(guitest::networkRecord({{1, "A", core::network::ICON_BAR, {5, 5}},
                                                     {2, "B", core::network::ICON_BAR, {50, 5}},
                                                     {3, "C", core::network::ICON_BAR, {100, 5}},
                                                     {4, "D", core::network::ICON_BAR, {150, 5}},
                                                     {5, "E", core::network::ICON_BAR, {200, 5}}}),
                             nullptr, {250, 120});
    for (FlameIcon* icon : view.icons()) {
        icon->setFixedSize(100, 50);
    }
    const QList<QPoint> before = positions();
    // The command is called through editing() rather than the action. Its refusal is a single
    // notice, and the icons and the modified flag stay untouched.
    view.editing().arrangeIcons();
    QCOMPARE(m_session->notices.captions(), QStringList{"Arrange Icons"});
    QCOMPARE(m_session->notices.texts(), QStringList{"Window too small to arrange Icons"});
    QCOMPARE(positions(), before);
    QVERIFY(!m_document->isModified());
}

void NetworkEditTest::deletedAddressKeepsItsLearningForTheNextScanner() {
    // Address 5 gets a chart setup and a learned threshold, frequency and flame-on flag; the
    // learned values are what must survive its deletion.
    core::network::NetworkRecord record =
        guitest::networkRecord({{3, "Burner 3", core::network::ICON_BAR, {10, 10}, "North"},
                                {5, "Burner 5", core::network::ICON_STRIP, {200, 40}, "South"}});
    record.setChartSpan(10);
    record.setChartUnit(60);
    record.setChartUnitName("Minutes");
    record.learn(5).setThreshold(20);
    record.learn(5).setFrequency(31);
    record.learn(5).setFlameOnLearned(true);
    GrfCommView& view = open(record);
    // Address 5 is selected, so deleting it must also clear the selection.
    view.select(*view.iconFor(5));

    QStringList shown;
    // The handler records the offered lines before it chooses address 5 and presses Delete.
    m_session->prompts.dialogs.push_back([&shown](QDialog& dialog) {
        shown = lines(dialog);
        return choose({5}, "deleteButton")(dialog);
    });
    view.findChild<QAction*>("actionDeleteScannerIcon")->trigger();
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"AddDelete"});
    // Each line is the name left-justified to 50 characters, a space, then the address padded to
    // four characters. For example, "Burner 5" is followed by 42 spaces, then " 5   ".
    QCOMPARE(shown, (QStringList{QString("Burner 3").leftJustified(50) + " 3   ",
                                 QString("Burner 5").leftJustified(50) + " 5   "}));
    QCOMPARE(view.icons().size(), std::size_t{1});
    QCOMPARE(view.icons().front()->address(), 3);
    QVERIFY(view.iconFor(5) == nullptr);
    // -1 means nothing is selected.
    QCOMPARE(view.selectedAddress(), -1);
    const core::network::NetworkRecord& edited = m_document->record();
    QCOMPARE(edited.count(), 1);
    // The slot is marked unused and its name and group are cleared, yet its icon kind stays
    // ICON_STRIP: the address is emptied, not wiped.
    QVERIFY(!edited.inUse(5));
    QCOMPARE(edited.name(5), std::string());
    QCOMPARE(edited.group(5), std::string());
    QCOMPARE(edited.iconKind(5), core::network::ICON_STRIP);
    QVERIFY(m_document->isModified());

    // A new scanner at address 5 inherits what the old one learned.
    QVERIFY(view.editing().add(5, "Kiln", "West", {0x12, 0x34, 0x56}, "123456", false, false));
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.name(5), std::string("Kiln"));
    QCOMPARE(edited.group(5), std::string("West"));
    // Icon kind, model index and signal bottom start fresh (ICON_BAR, 0, -42), while the learned
    // threshold 20, frequency 31 and flame-on flag carry over.
    QCOMPARE(edited.iconKind(5), core::network::ICON_BAR);
    QCOMPARE(edited.modelIndex(5), 0);
    QCOMPARE(edited.signalBottom(5), -42);
    QCOMPARE(edited.learn(5).threshold(), 20);
    QCOMPARE(edited.learn(5).frequency(), 31);
    QVERIFY(edited.learn(5).flameOnLearned());
    FlameIcon* added = view.iconFor(5);
    QVERIFY(added);
    // The new icon is appended at the end of the view's list.
    QCOMPARE(view.icons().back(), added);
    QCOMPARE(added->poll().style(), core::network::ICON_BAR);
    // Its poll starts with the full count of assign attempts.
    QCOMPARE(added->poll().assignCountdown(), core::network::ICON_ASSIGN_ATTEMPTS);
    // Made at the window's top-left corner, which the record then takes.
    QCOMPARE(added->pos(), QPoint(0, 0));
    // As with arranging, the record takes the position only after the icon reports it, hence the
    // wait.
    QVERIFY(guitest::waitFor([&] { return edited.iconX(5) == 0 && edited.iconY(5) == 0; }));

    // Cancel deletes nothing.
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        // Every row is selected before Cancel, so the unchanged count of two shows that Cancel
        // discards the whole selection.
        dialog.findChild<QListWidget*>("scannerList")->selectAll();
        dialog.findChild<QPushButton*>("cancelButton")->click();
        return dialog.result();
    });
    view.editing().deleteScannerIcon();
    QCOMPARE(view.icons().size(), std::size_t{2});
}

void NetworkEditTest::iconsAndGroupsAreDisabledUntilReopened() {
    // Three simulated scanners sit at addresses 1 to 3, with serials 123451 to 123453 and firmware
    // 5.7.
    m_line = std::make_unique<guitest::ScanLine>();
    QVERIFY(m_line->ready());
    for (uint8_t address : {1, 2, 3}) {
        QVERIFY(m_line->bus.add({address, 123450u + address, {5, 7}}));
    }
    const core::network::NetworkRecord record =
        guitest::networkRecord({{1, "Burner 1", core::network::ICON_BAR, {10, 10}, "Boilers"},
                                {2, "Burner 2", core::network::ICON_BAR, {130, 10}, "Boilers"},
                                {3, "Kiln", core::network::ICON_BAR, {250, 10}, "Kilns"}});
    GrfCommView& view = open(record, &m_line->port());
    // Polling must be running before any icon is disabled; the kiln at index 2 reading On shows
    // that it is.
    QVERIFY(guitest::waitFor(
        [&] { return view.icons()[2]->poll().flameState() == core::network::FlameState::On; }));

    // Only address 3 is disabled, through the icons dialog.
    m_session->prompts.dialogs.push_back(choose({3}, "disableButton"));
    view.findChild<QAction*>("actionEnableDisableScannerIcons")->trigger();
    QCOMPARE(m_session->prompts.dialogNames.last(), QString("SelectScanners"));
    FlameIcon* kiln = view.iconFor(3);
    QVERIFY(!kiln->iconEnabled());
    QVERIFY(!kiln->isVisible());
    // Not polled: its scanner's flame goes out unseen.
    QVERIFY(m_line->bus.setFlame(3, false));
    // Both flames go out. Address 1 being seen Off shows that polling went on; a further 100 ms
    // then passes before the check that address 3 still reads On.
    QVERIFY(m_line->bus.setFlame(1, false));
    QVERIFY(guitest::waitFor(
        [&] { return view.iconFor(1)->poll().flameState() == core::network::FlameState::Off; }));
    QTest::qWait(100);
    QCOMPARE(kiln->poll().flameState(), core::network::FlameState::On);

    // By group: the dialog lists the groups, first seen first.
    QStringList groups;
    m_session->prompts.dialogs.push_back([&groups](QDialog& dialog) {
        groups = lines(dialog);
        // Group rows carry the name as QByteArray user data, so both groups are chosen with that
        // type; afterwards all three icons are hidden.
        return choose({QByteArray("Boilers"), QByteArray("Kilns")}, "disableButton")(dialog);
    });
    view.findChild<QAction*>("actionEnableDisableScannerGroups")->trigger();
    QCOMPARE(m_session->prompts.dialogNames.last(), QString("SelectScannerGroups"));
    QCOMPARE(groups, (QStringList{"Boilers", "Kilns"}));
    for (const FlameIcon* icon : view.icons()) {
        QVERIFY(!icon->isVisible());
    }
    // Select All followed by deselecting row 1, Kilns, leaves only Boilers to enable. Addresses 1
    // and 2 come back and the kiln stays hidden.
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        dialog.findChild<QPushButton*>("selectAllButton")->click();
        dialog.findChild<QListWidget*>("scannerList")->item(1)->setSelected(false);
        dialog.findChild<QPushButton*>("enableButton")->click();
        return dialog.result();
    });
    view.editing().enableDisableScannerGroups();
    QVERIFY(view.iconFor(1)->isVisible() && view.iconFor(2)->isVisible());
    QVERIFY(!kiln->isVisible());
    QVERIFY2(!m_document->isModified(), "the choice is not stored");

    // Opened again, every icon is there.
    GrfCommView& reopened = open(record, &m_line->port());
    for (const FlameIcon* icon : reopened.icons()) {
        QVERIFY(icon->isVisible() && icon->iconEnabled());
    }
}

void NetworkEditTest::backgroundColourGoesToWindowAndRecord() {
    GrfCommView& view = open(guitest::networkRecord({{2, "Burner 2", core::network::ICON_BAR, {300, 300}}}));
    // A freshly opened window starts black.
    QCOMPARE(view.backgroundColour(), QColor(0, 0, 0));

    // An empty colour answer is the dialog cancelled, so nothing is stored.
    m_session->prompts.colours.push_back(std::nullopt);
    view.findChild<QAction*>("actionBackgroundColor")->trigger();
    QVERIFY(!m_document->isModified());

    m_session->prompts.colours.push_back(QColor(10, 20, 30));
    view.findChild<QAction*>("actionBackgroundColor")->trigger();
    // The record packs the colour with red in the low byte: 10 = 0x0A, 20 = 0x14 and 30 = 0x1E
    // give 0x001E140A.
    QCOMPARE(m_document->record().backgroundColour(), 0x001E140Au);
    QVERIFY(m_document->isModified());
    QCOMPARE(view.backgroundColour(), QColor(10, 20, 30));
    // The pixel at (20,20) is plain background, because the only icon sits at (300,300).
    QCOMPARE(QColor(view.grab().toImage().pixel(20, 20)), QColor(10, 20, 30));
}

void NetworkEditTest::signalBarBottomOfTheSelectedIcon() {
    core::network::NetworkRecord record = guitest::networkRecord({{2, "Burner 2"}, {6, "Burner 6"}});
    // Address 6 starts at -54, which tells the dialog's opening value apart from the -60 chosen
    // later; address 2 keeps the record's own value, which the end of the test checks as -54.
    record.setSignalBottom(6, -54);
    GrfCommView& view = open(record);
    FlameIcon* icon = view.iconFor(6);
    // The command acts on the selected icon, here address 6.
    view.select(*icon);

    int opening = 0;
    m_session->prompts.dialogs.push_back([&opening](QDialog& dialog) {
        // The dialog is cast to LowerAxisDia to read the value it opened with.
        opening = static_cast<gui::analysis::LowerAxisDia&>(dialog).value();
        dialog.findChild<QRadioButton*>("lowerAxis60")->click();
        // Choosing -60 and then rejecting must leave the icon, the record and the modified flag as
        // they were.
        dialog.reject();
        return dialog.result();
    });
    view.findChild<QAction*>("actionSignalBarBottom")->trigger();
    QCOMPARE(opening, -54);
    QCOMPARE(icon->poll().view().lowerEndDb(), -54);
    QVERIFY(!m_document->isModified());

    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("lowerAxis60")->click();
        dialog.accept();
        return dialog.result();
    });
    // This time the dialog is accepted: -60 goes to icon 6 and to the record for address 6 only,
    // while address 2 keeps -54 in both.
    view.editing().signalBarBottom();
    QCOMPARE(icon->poll().view().lowerEndDb(), -60);
    QCOMPARE(m_document->record().signalBottom(6), -60);
    QCOMPARE(m_document->record().signalBottom(2), -54);
    QCOMPARE(view.iconFor(2)->poll().view().lowerEndDb(), -54);
    QVERIFY(m_document->isModified());
}

GUITEST_MAIN(NetworkEditTest)
#include "NetworkEditTest.moc"
