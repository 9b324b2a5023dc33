// Add Scanner Icon: the dialog's checks (whole number, range, the reserved
// address behind the factory configuration password, six serial digits), Find
// Available Scanner on a search's results and on the real search of the
// simulator's line, and the Add routine: by address, by serial number (the
// simulated scanner takes the new address), with the factory sub-code, and the
// in-use and too-many refusals.
#include "core/network/NetworkEditing.h"
#include "gui/app/SptMainFrame.h"
#include "gui/network/AddScannerDia.h"
#include "gui/network/FlameIcon.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/network/NetworkEditCommands.h"
#include "gui/network/WhosDia.h"
#include "support/AppTestSupport.h"
#include "support/GrfCommViewSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using gui::network::AddScannerDia;
using gui::network::FlameIcon;
using gui::network::GrfCommDoc;
using gui::network::GrfCommView;

namespace {

// Sets all four inputs in one call, so no case carries a value over from the one before; the empty
// defaults blank the name and the group.
void fill(QDialog& dialog, const QString& address, const QString& serial, const QString& name = {},
          const QString& group = {}) {
    dialog.findChild<QLineEdit*>("addressEdit")->setText(address);
    dialog.findChild<QLineEdit*>("serialEdit")->setText(serial);
    dialog.findChild<QLineEdit*>("nameEdit")->setText(name);
    dialog.findChild<QComboBox*>("groupCombo")->setCurrentText(group);
}

// Clicks the named button as the operator would; the name must match the object name of a button
// in the dialog, since the result of findChild is used unchecked.
void press(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(button)->click();
}

QString field(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name)->text();
}

} // namespace

class AddScannerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsAreCheckedBeforeOk();
    void reservedAddressNeedsTheFactoryPassword();
    void findAvailableScannerProposesANewScannerAndAFreeAddress();
    void addByAddressPollsTheScannerThere();
    void addBySerialNumberGivesTheScannerItsAddress();
    void addressInUseAndTooManyScanners();

private:
    std::unique_ptr<AddScannerDia> dialog(QStringList networkSerials = {}, QStringList groups = {});
    // With online false the view gets no port, so its icons never reach the simulated line.
    GrfCommView& open(const core::network::NetworkRecord& record, bool online = true);

    // Scripted answers to notices, password prompts and dialogs; it is emplaced first in init and
    // reset last in cleanup, so it outlives everything else the test builds.
    std::optional<guitest::ScriptedSession> m_session;
    std::unique_ptr<guitest::ScanLine> m_line;
    std::unique_ptr<guitest::TestServices> m_services;
    std::unique_ptr<GrfCommDoc> m_document;
    std::unique_ptr<GrfCommView> m_view;
};

void AddScannerTest::init() {
    m_session.emplace();
    m_line = std::make_unique<guitest::ScanLine>();
    QVERIFY(m_line->ready());
    m_services = std::make_unique<guitest::TestServices>();
    // Shortens the network's timers so that polling and arranging finish within each test's waits.
    guitest::shortenNetworkIntervals();
}

void AddScannerTest::cleanup() {
    // Torn down in the reverse order of building: the view is built on *m_document and on services
    // bound to the line's port, so it goes first.
    m_view.reset();
    m_document.reset();
    m_services.reset();
    m_line.reset();
    m_session.reset();
}

std::unique_ptr<AddScannerDia> AddScannerTest::dialog(QStringList networkSerials, QStringList groups) {
    // Built on services with no port, since the dialog's own checks and its search results need no
    // line.
    return std::make_unique<AddScannerDia>(std::move(networkSerials), groups,
                                           m_services->on(nullptr).findScanners,
                                           m_services->on(nullptr).scanResults);
}

GrfCommView& AddScannerTest::open(const core::network::NetworkRecord& record, bool online) {
    m_document = std::make_unique<GrfCommDoc>();
    m_document->createNew();
    m_document->record() = record;
    m_view = std::make_unique<GrfCommView>(*m_document, m_services->on(online ? &m_line->port() : nullptr));
    guitest::showNetwork(*m_view);
    return *m_view;
}

void AddScannerTest::fieldsAreCheckedBeforeOk() {
    // The groups are given unsorted and in mixed case; the combo must list them sorted without
    // regard to case, which puts 'boilers' between 'Annex' and 'Kilns', where a plain ordering
    // would put it last.
    const auto add = dialog({}, {"Kilns", "boilers", "Annex"});
    QCOMPARE(add->objectName(), QString("AddScanner"));
    QCOMPARE(add->windowTitle(), QString("Add Scanner Icon"));
    QVERIFY(add->findChild<QCheckBox*>("autoArrangeCheck")->isChecked());
    auto* groups = add->findChild<QComboBox*>("groupCombo");
    QStringList listed;
    for (int i = 0; i < groups->count(); ++i) {
        listed << groups->itemText(i);
    }
    QCOMPARE(listed, (QStringList{"Annex", "boilers", "Kilns"}));
    QCOMPARE(groups->currentText(), QString());

    const QString title = gui::services::PROGRAM_TITLE;
    struct Case {
        const char* address;
        const char* serial;
        QString notice;
    };
    // Each case must be refused with exactly one notice. 99999999999 does not fit an int, so it
    // counts as not an integer rather than out of range. Only the serial notices, which start with
    // 'Please', carry the dialog's own caption.
    const Case refused[] = {
        {"", "123456", "Enter an integer."},
        {"12a", "123456", "Enter an integer."},
        {"0", "123456", "Enter an integer between 1 and 127."},
        {"128", "123456", "Enter an integer between 1 and 127."},
        {"99999999999", "123456", "Enter an integer."},
        {"12", "12345", "Please enter all 6 serial numbers"},
        {"12", "", "Please enter all 6 serial numbers"},
    };
    for (const Case& c : refused) {
        m_session->notices.shown.clear();
        fill(*add, c.address, c.serial);
        // Reset to Rejected before each press, so that a result left from an earlier press cannot
        // pass for a refusal.
        add->setResult(QDialog::Rejected);
        press(*add, "okButton");
        QCOMPARE(add->result(), int(QDialog::Rejected));
        QCOMPARE(m_session->notices.texts(), QStringList{c.notice});
        QCOMPARE(m_session->notices.captions().front(),
                 c.notice.startsWith("Please") ? QString("Add Scanner Notification") : title);
    }
    // The serial field takes digits only, six at most; the name 15 characters.
    auto* serial = add->findChild<QLineEdit*>("serialEdit");
    serial->clear();
    // Typed key by key so that the field's own filtering acts: the 'a' is dropped, and of the
    // seven digits only the first six stay.
    QTest::keyClicks(serial, "12a34567");
    QCOMPARE(serial->text(), QString("123456"));
    auto* name = add->findChild<QLineEdit*>("nameEdit");
    name->clear();
    QTest::keyClicks(name, "A very long scanner name");
    QCOMPARE(name->text(), QString("A very long sca"));

    m_session->notices.shown.clear();
    // Spaces around the address are accepted. The serial '123456' comes back as the three bytes
    // 0x12 0x34 0x56, two digits to a byte.
    fill(*add, " 12 ", "123456", "Burner 12", "Boilers");
    add->findChild<QCheckBox*>("autoArrangeCheck")->setChecked(false);
    press(*add, "okButton");
    QCOMPARE(add->result(), int(QDialog::Accepted));
    QVERIFY(m_session->notices.shown.empty());
    QCOMPARE(add->address(), 12);
    QCOMPARE(add->serialBytes(), (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
    QCOMPARE(add->serialText(), QString("123456"));
    QCOMPARE(add->name(), QString("Burner 12"));
    QCOMPARE(add->group(), QString("Boilers"));
    QVERIFY(!add->autoArrange());
    QVERIFY(!add->factory());
}

void AddScannerTest::reservedAddressNeedsTheFactoryPassword() {
    const auto add = dialog();
    // A wrong password: the address stays reserved and is refused.
    fill(*add, "-7", "123456");
    m_session->prompts.passwords.push_back(QString("guess"));
    press(*add, "okButton");
    QCOMPARE(add->result(), int(QDialog::Rejected));
    // One press gives three notices: the reserved warning, the refusal of the password, and then
    // the range check, which -7 fails because it keeps its sign.
    QCOMPARE(m_session->notices.texts(),
             (QStringList{"The CommAddress you entered is a reserved address.\nEnter the "
                          "factory configuration\npassword to proceed.",
                          "Incorrect Password:  Access Denied.", "Enter an integer between 1 and 127."}));
    QCOMPARE(m_session->notices.captions().front(), QString("Factory Configuration"));
    QCOMPARE(m_session->notices.shown.front().icon, core::NoticeIcon::Warning);
    QVERIFY(!add->factory());

    // Cancelled: likewise.
    m_session->notices.shown.clear();
    // A nullopt answer is how the script cancels the password prompt.
    m_session->prompts.passwords.push_back(std::nullopt);
    press(*add, "okButton");
    QCOMPARE(m_session->notices.texts().last(), QString("Enter an integer between 1 and 127."));

    // The code opens the address, which is then taken without its sign.
    m_session->notices.shown.clear();
    m_session->prompts.passwords.push_back(QString("Vev Zudid"));
    press(*add, "okButton");
    QCOMPARE(add->result(), int(QDialog::Accepted));
    QCOMPARE(m_session->notices.shown.size(), std::size_t{1});
    QCOMPARE(add->address(), 7);
    QVERIFY(add->factory());
    // One prompt for each of the three presses of OK above.
    QCOMPARE(m_session->prompts.passwordPrompts.size(), 3);

    // On the line, the new icon assigns its address with sub-code 0x08.
    QVERIFY(m_line->bus.add({2, 123456, {5, 7}}));
    GrfCommView& view = open(core::network::NetworkRecord::createNew());
    // Answers the Add Scanner dialog once the action opens it, and queues the password that the
    // reserved address will ask for.
    m_session->prompts.dialogs.push_back([this](QDialog& dialog) {
        fill(dialog, "-7", "123456", "Factory 7");
        m_session->prompts.passwords.push_back(QString("Vev Zudid"));
        press(dialog, "okButton");
        return dialog.result();
    });
    view.findChild<QAction*>("actionAddScannerIcon")->trigger();
    QVERIFY(view.iconFor(7));
    QVERIFY(guitest::waitFor([&] { return view.iconFor(7)->poll().statusKnown(); }));
    // The assignment frame carries sub-code 08, the packed serial bytes 12 34 56 and address 07;
    // the frame with sub-code 09, which the serial-number test below expects, must not go out.
    QVERIFY(m_line->framesReceived("00 42 08 12 34 56 07") >= 1);
    QCOMPARE(m_line->framesReceived("00 42 09"), 0);
    QCOMPARE(m_line->bus.scanners().front().address, 7);
}

void AddScannerTest::findAvailableScannerProposesANewScannerAndAFreeAddress() {
    // The last search found three scanners; the network shows the first.
    m_services->results.serial[1] = 123456;
    m_services->results.serial[2] = 712345;
    m_services->results.name[2] = "Kiln";
    m_services->results.serial[4] = 654321;
    // The network already shows 123456, so the first scanner found but not shown is 712345 at
    // address 2. It is proposed with its name and with the free address 3.
    const auto add = dialog({"123456", "0"});
    press(*add, "findAvailableButton");
    QCOMPARE(m_services->searches, 1);
    QCOMPARE(field(*add, "addressEdit"), QString("3"));
    QCOMPARE(field(*add, "serialEdit"), QString("712345"));
    QCOMPARE(field(*add, "nameEdit"), QString("Kiln"));
    // Pressed again, it looks at the same results.
    press(*add, "findAvailableButton");
    QCOMPARE(m_services->searches, 1);

    // A scanner without a name gets one after its new address.
    const auto unnamed = dialog({"123456", "712345"});
    press(*unnamed, "findAvailableButton");
    QCOMPARE(field(*unnamed, "addressEdit"), QString("3"));
    QCOMPARE(field(*unnamed, "serialEdit"), QString("654321"));
    // The made-up name takes the proposed address, 3, not the address 4 where the scanner
    // answered.
    QCOMPARE(field(*unnamed, "nameEdit"), QString("Scanner3"));

    // Every scanner found is shown already: the next press searches again.
    const auto allShown = dialog({"123456", "712345", "654321"});
    press(*allShown, "findAvailableButton");
    QCOMPARE(m_session->notices.captions(), QStringList{"No More New Scanners Found on Network"});
    QCOMPARE(m_session->notices.texts(),
             QStringList{"No more new scanners are detected. Click on the 'Find Available "
                         "Scanners' button to search again."});
    const int searches = m_services->searches;
    // Only the press after that notice runs a new search.
    press(*allShown, "findAvailableButton");
    QCOMPARE(m_services->searches, searches + 1);

    // Nothing found at all.
    m_session->notices.shown.clear();
    // With empty results the dialog proposes nothing and leaves the address blank.
    m_services->results = {};
    const auto nothing = dialog();
    press(*nothing, "findAvailableButton");
    QCOMPARE(m_session->notices.texts(), QStringList{"No scanners detected"});
    QCOMPARE(m_session->notices.captions(), QStringList{"No Scanners on Network"});
    QCOMPARE(field(*nothing, "addressEdit"), QString());
}

void AddScannerTest::addByAddressPollsTheScannerThere() {
    // The scanner already answers at address 5, so adding it by address sends no assignment frame.
    QVERIFY(m_line->bus.add({5, 500123, {5, 7}}));
    GrfCommView& view = open(core::network::NetworkRecord::createNew());
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        fill(dialog, "5", "500123", "Burner 5", "Boilers");
        press(dialog, "okButton");
        return dialog.result();
    });
    view.editing().addAction()->trigger();
    QCOMPARE(m_session->prompts.dialogNames, QStringList{"AddScanner"});
    const core::network::NetworkRecord& record = m_document->record();
    QCOMPARE(record.count(), 1);
    QVERIFY(record.inUse(5));
    QCOMPARE(record.name(5), std::string("Burner 5"));
    QCOMPARE(record.group(5), std::string("Boilers"));
    // Neither value is entered in the dialog: the add fills in the model and the signal bottom
    // itself.
    QCOMPARE(record.modelIndex(5), 2);
    QCOMPARE(record.signalBottom(5), -66);
    FlameIcon* icon = view.iconFor(5);
    QVERIFY(icon && icon->isVisible());
    QVERIFY(guitest::waitFor(
        [&] { return icon->poll().statusKnown() && icon->poll().serialNumber() == 500123; }));
    // The scanner answered at its address before an assignment was due.
    QCOMPARE(m_line->framesReceived("00 42"), 0);
    // Arranged a second later (here sooner).
    QVERIFY(guitest::waitFor([&] { return icon->pos() != QPoint(0, 0); }));
    QVERIFY(m_session->notices.shown.empty());

    // Cancel adds nothing.
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        fill(dialog, "6", "600123");
        press(dialog, "cancelButton");
        return dialog.result();
    });
    // Called directly rather than through the action; Cancel must leave the record and the icons
    // as they were.
    view.editing().addScannerIcon();
    QCOMPARE(record.count(), 1);
    QCOMPARE(view.icons().size(), std::size_t{1});
}

void AddScannerTest::addBySerialNumberGivesTheScannerItsAddress() {
    // Scanners answer at addresses 1 to 9; the network shows the first eight.
    std::vector<guitest::ScannerPlace> places;
    for (uint8_t address = 1; address <= 9; ++address) {
        // Each serial is 100000 plus 1111 times the address, so the scanner at address 9 has
        // 109999.
        QVERIFY(m_line->bus.add({address, 100000u + address * 1111u, {5, 7}}));
        if (address <= 8) {
            // Four icons to a row, 120 apart across and 140 apart down: address 6 lands at (120,
            // 140).
            places.push_back({address,
                              QString("Burner %1").arg(address),
                              core::network::ICON_PICTURE,
                              {(address - 1) % 4 * 120, (address - 1) / 4 * 140}});
        }
    }
    // Find Available Scanner runs the program's own search of addresses 1 to 9.
    m_services->search = [this] {
        // The search runs over the real port, so the WhosDia scripted below is the program's own
        // search window, and it fills m_services->results.
        return gui::network::runFindConnectedScanners(m_line->port(), {}, true, true, m_services->results,
                                                      nullptr);
    };
    GrfCommView& view = open(guitest::networkRecord(places));
    // Waits until every icon shown has read its serial, so each has been polled before the add
    // starts.
    QVERIFY(guitest::waitFor([&] {
        return std::all_of(view.icons().begin(), view.icons().end(),
                           [](const FlameIcon* icon) { return icon->poll().serialNumber() != 0; });
    }));

    // Find Available proposes Burner 9's scanner, the only one found but not shown, and OK then
    // adds it.
    m_session->prompts.dialogs.push_back([this](QDialog& dialog) {
        press(dialog, "findAvailableButton");
        press(dialog, "okButton");
        return dialog.result();
    });
    // The search window runs to address 9 and closes by itself.
    m_session->prompts.dialogs.push_back([](QDialog& search) { return search.exec(); });
    view.editing().addScannerIcon();
    QCOMPARE(m_session->prompts.dialogNames, (QStringList{"AddScanner", "WhosDia"}));
    QCOMPARE(m_services->searches, 1);
    QCOMPARE(m_services->results.serial[9], 109999u);

    // Burner 9's scanner goes to the first address nobody answered at.
    const core::network::NetworkRecord& record = m_document->record();
    // Addresses 1 to 9 all answered, so 10 is the first free address, and the scanner's made-up
    // name is built from it.
    QVERIFY(record.inUse(10));
    QCOMPARE(record.name(10), std::string("Scanner10"));
    FlameIcon* icon = view.iconFor(10);
    QVERIFY(icon);
    QVERIFY(guitest::waitFor([&] { return icon->poll().serialNumber() == 109999; }));
    // Sub-code 09, the packed serial 10 99 99, then 0A, which is address 10.
    QVERIFY(m_line->framesReceived("00 42 09 10 99 99 0A") >= 1);
    bool moved = false;
    for (const sim::ScannerSetup& scanner : m_line->bus.scanners()) {
        moved = moved || (scanner.serial == 109999 && scanner.address == 10);
    }
    QVERIFY(moved);
    QVERIFY(m_session->notices.shown.empty());
}

void AddScannerTest::addressInUseAndTooManyScanners() {
    std::vector<guitest::ScannerPlace> places;
    // Fills every address from 1 to MAX_SCANNERS; the count checked below shows that this is 32.
    for (int address = 1; address <= core::network::MAX_SCANNERS; ++address) {
        places.push_back({address, QString("Burner %1").arg(address)});
    }
    // Offline, so the full network is checked without any polling.
    GrfCommView& view = open(guitest::networkRecord(places), false);
    QCOMPARE(view.icons().size(), std::size_t{32});
    // A copy, compared after both refusals to show that the record was left untouched.
    const core::network::NetworkRecord before = m_document->record();

    // In use is said even when the network is full.
    m_session->prompts.dialogs.push_back([](QDialog& dialog) {
        fill(dialog, "20", "123456", "Again 20");
        press(dialog, "okButton");
        return dialog.result();
    });
    view.findChild<QAction*>("actionAddScannerIcon")->trigger();
    QCOMPARE(m_session->notices.texts(), QStringList{" Scanner not added.\nAddress is already in use!"});
    QCOMPARE(m_session->notices.captions(), QStringList{"Add Scanner Notification"});
    QCOMPARE(m_session->notices.shown.front().icon, core::NoticeIcon::Warning);

    m_session->notices.shown.clear();
    // Address 40 is free and within 1 to 127, so only the scanner count can refuse it.
    QVERIFY(!view.editing().add(40, "Burner 40", "", {0x12, 0x34, 0x56}, "123456", true, false));
    QCOMPARE(m_session->notices.texts(), QStringList{" Scanner not added.\nToo many scanners on network!"});
    QCOMPARE(view.icons().size(), std::size_t{32});
    QVERIFY(m_document->record() == before);
    // A refused add schedules no arrange.
    QVERIFY(!view.findChild<QTimer*>("networkArrange")->isActive());
}

GUITEST_MAIN(AddScannerTest)
#include "AddScannerTest.moc"
