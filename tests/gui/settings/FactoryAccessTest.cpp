// Factory access in the File Editor: the Factory Password dialog as the
// operator fills it in, which entries open factory access for a scanner, and
// what the operator is told when one does not.
#include "gui/settings/FactoryAccess.h"
#include "core/settings/FactoryPassword.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/PasswordTestVerifier.h"
#include "support/TestClasses.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace gui::settings;
using gui::services::AppSettings;
namespace setting = gui::services::setting;

namespace {

// Stored as the factory secret by the rows and tests that need one; every day password below is
// derived from it, so the expected passwords match only while the setting holds this same value.
const QString SECRET = "service-desk-key";
// The serial passed to every askFactoryAccess call here; day passwords are computed for it unless
// a row asks for another scanner's.
constexpr uint32_t SERIAL = 0x512345;

// QDate::addDays handles month and year rollover before the conversion, e.g. -2 from 1 March gives
// 27 February in a common year and 28 February in a leap year.
std::chrono::year_month_day dayFromToday(int days) {
    const QDate date = QDate::currentDate().addDays(days);
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

// Computes the expected entry with the core engine, the test secret, `serial` and the date `days`
// from today, so the test never hard-codes a password.
QString dayPassword(uint32_t serial, int days = 0) {
    return QString::fromStdString(
        core::settings::dayPassword(SECRET.toStdString(), serial, dayFromToday(days)));
}

// What a row of the table types.
QString entryOf(const QString& description) {
    // Descriptions in angle brackets stand for computed passwords; anything else, including the
    // fixed password, "letmein" and the empty string, is typed exactly as written.
    if (description == "<today>") {
        return dayPassword(SERIAL);
    }
    if (description == "<today, capitals>") {
        // The same password in upper case, which the table expects still to open access.
        return dayPassword(SERIAL).toUpper();
    }
    // Clear of the window's ends, so that midnight passing during the test
    // changes nothing; the engine's tests hold the ends themselves.
    if (description == "<two days ago>") {
        return dayPassword(SERIAL, -2);
    }
    if (description == "<a week ahead>") {
        return dayPassword(SERIAL, 7);
    }
    if (description == "<another scanner>") {
        // One above SERIAL, so the password is valid only for a different scanner.
        return dayPassword(0x512346);
    }
    return description;
}

// Types into the dialog as an operator would and presses one of its buttons.
std::function<int(QDialog&)> typeAndPress(const QString& entry, const char* button = "okButton") {
    // Captures the entry and button name by value because the lambda runs later, when the dialog
    // is shown.
    return [entry, button](QDialog& dialog) {
        // keyClicks sends real key events, so the field's own limits apply as they would for an
        // operator.
        QTest::keyClicks(dialog.findChild<QLineEdit*>("passwordEntry"), entry);
        dialog.findChild<QPushButton*>(button)->click();
        // Hands back the result code the pressed button left on the dialog.
        return dialog.result();
    };
}

} // namespace

class FactoryAccessTest : public QObject {
    Q_OBJECT

private slots:
    // Qt calls init and cleanup around every test function and every data row, so queued dialogs
    // and recorded notices never carry from one row to the next.
    void init() { session.emplace(); }
    void cleanup() { session.reset(); }

    // Per row: what is typed, whether a factory secret is stored, whether start-up has completed,
    // and whether access should be granted.
    void access_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("secretSet");
        QTest::addColumn<bool>("startupComplete");
        QTest::addColumn<bool>("granted");

        // Today's day password opens access even before start-up completes.
        QTest::newRow("today's day password") << "<today>" << true << false << true;
        QTest::newRow("day password in capitals") << "<today, capitals>" << true << true << true;
        QTest::newRow("two days old") << "<two days ago>" << true << true << true;
        // By these rows, a password two days old is still accepted, but one a week ahead is not.
        QTest::newRow("a week ahead") << "<a week ahead>" << true << true << false;
        QTest::newRow("another scanner's") << "<another scanner>" << true << true << false;
        QTest::newRow("without a secret") << "<today>" << false << true << false;
        // The fixed password needs no secret, but it is refused while start-up is still in
        // progress.
        QTest::newRow("fixed password") << "K&rop5831" << false << true << true;
        QTest::newRow("fixed password during start-up") << "K&rop5831" << true << false << false;
        QTest::newRow("wrong") << "letmein" << true << true << false;
        QTest::newRow("nothing typed") << "" << true << true << false;
    }

    void access() {
        QFETCH(QString, entry);
        QFETCH(bool, secretSet);
        QFETCH(bool, startupComplete);
        QFETCH(bool, granted);

        // Rows without a secret leave FACTORY_SECRET unset.
        if (secretSet) {
            AppSettings::setText(setting::FACTORY_SECRET, SECRET);
        }
        // Exactly one scripted answer is queued; the dialogNames check then shows that only one
        // dialog opened.
        session->prompts.dialogs.push_back(typeAndPress(entryOf(entry)));
        QCOMPARE(askFactoryAccess(nullptr, FactoryPasswordDia::Text::Maintenance, SERIAL, startupComplete),
                 granted);
        QCOMPARE(session->prompts.dialogNames, QStringList{"FactoryPasswordDia"});
        // A grant is silent; a refusal shows exactly one error notice with this caption and text.
        if (granted) {
            QVERIFY(session->notices.shown.empty());
        } else {
            QCOMPARE(session->notices.captions(), QStringList{"Password Notice"});
            QCOMPARE(session->notices.texts(), QStringList{"Incorrect Password:  Access Denied!"});
            QCOMPARE(session->notices.shown.front().icon, core::NoticeIcon::Error);
        }
    }

    void cancelGivesNoAccessAndSaysNothing() {
        AppSettings::setText(setting::FACTORY_SECRET, SECRET);
        // The correct password is typed but Cancel is pressed, so the entry must not be checked
        // and nothing is reported.
        session->prompts.dialogs.push_back(typeAndPress(dayPassword(SERIAL), "cancelButton"));
        QVERIFY(!askFactoryAccess(nullptr, FactoryPasswordDia::Text::Maintenance, SERIAL, true));
        QVERIFY(session->notices.shown.empty());
    }

    // A site that keeps only a verifier of its fixed password still gets in
    // with it, and the built-in one no longer opens anything.
    void fixedPasswordFollowsItsSetting() {
        // Stores only a verifier of "Hidden 9" as the fixed password, so the built-in one must now
        // fail.
        AppSettings::setText(setting::FACTORY_PASSWORD, guitest::quickVerifier("Hidden 9").stored());
        // The two scripts answer the two calls below in order.
        session->prompts.dialogs = {typeAndPress("K&rop5831"), typeAndPress("Hidden 9")};
        QVERIFY(!askFactoryAccess(nullptr, FactoryPasswordDia::Text::Maintenance, SERIAL, true));
        QVERIFY(askFactoryAccess(nullptr, FactoryPasswordDia::Text::Maintenance, SERIAL, true));
    }

    void showsTheChosenText_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("SB")
            << int(FactoryPasswordDia::Text::NonProgrammableSb)
            << "The scanner you are trying to program is an SB, which is a Non-Programmable "
               "model.  Software use for this model allows for viewing and clearing faults, and "
               "4-20 mA functions.";
        QTest::newRow("maintenance")
            << int(FactoryPasswordDia::Text::Maintenance)
            << "Factory password is required to view Maintenance screen. Please contact "
               "support to obtain the factory password that is specific to this scanner.";
    }

    void showsTheChosenText() {
        QFETCH(int, which);
        QFETCH(QString, text);
        QStringList shown;
        bool masked = false;
        QString typed;
        session->prompts.dialogs.push_back([&](QDialog& dialog) {
            shown << dialog.windowTitle() << dialog.findChild<QLabel*>("standingText")->text()
                  << dialog.findChild<QLabel*>("promptText")->text();
            auto* entry = dialog.findChild<QLineEdit*>("passwordEntry");
            masked = entry->echoMode() == QLineEdit::Password;
            QTest::keyClicks(entry, "0123456789abcdefXYZ");
            typed = entry->text();
            // Rejecting means no entry is checked, so only the dialog's texts and field behaviour
            // are tested.
            return int(QDialog::Rejected);
        });
        QVERIFY(!askFactoryAccess(nullptr, FactoryPasswordDia::Text(which), SERIAL, true));
        QCOMPARE(shown, (QStringList{"Factory Password", text, "Factory password required to proceed:"}));
        QVERIFY(masked);
        // The field takes no more than sixteen characters.
        QCOMPARE(typed, QString("0123456789abcdef"));
    }

    void refusesASecondDialogWhileOneIsOpen() {
        AppSettings::setText(setting::FACTORY_SECRET, SECRET);
        std::optional<bool> inner;
        session->prompts.dialogs.push_back([&](QDialog& dialog) {
            // Asks again while the outer dialog is still open; this call must return false at
            // once, without showing a dialog or a notice.
            inner = askFactoryAccess(nullptr, FactoryPasswordDia::Text::NonProgrammableSb, SERIAL, true);
            // Only then answers the outer dialog with the right password.
            return typeAndPress(dayPassword(SERIAL))(dialog);
        });
        // Would answer the second dialog, were it shown.
        session->prompts.dialogs.push_back(typeAndPress(dayPassword(SERIAL)));
        QVERIFY(askFactoryAccess(nullptr, FactoryPasswordDia::Text::Maintenance, SERIAL, true));
        QCOMPARE(inner, std::optional<bool>(false));
        QCOMPARE(session->prompts.dialogNames, QStringList{"FactoryPasswordDia"});
        // The second queued script is still unused here and answers the call below.
        QVERIFY(session->notices.shown.empty());

        // Once it is closed, the dialog opens again.
        QVERIFY(askFactoryAccess(nullptr, FactoryPasswordDia::Text::Maintenance, SERIAL, true));
    }

private:
    // Held in an optional so that init can build a fresh session and cleanup can destroy it.
    std::optional<guitest::ScriptedSession> session;
};

GUITEST_MAIN(FactoryAccessTest)
#include "FactoryAccessTest.moc"
