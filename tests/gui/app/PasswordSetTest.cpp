// Set Password: the three prompts, the change kept as a verifier, and nothing
// changed when the command ends early.
#include "gui/app/SetPasswordCommand.h"
#include "gui/services/AppSettings.h"
#include "gui/services/PasswordDia.h"
#include "support/AppTestSupport.h"
#include "support/PasswordTestVerifier.h"
#include "support/TestClasses.h"

#include <QTest>

#include <optional>

using namespace gui::app;
using namespace gui::services;

using Entries = QList<std::optional<QString>>;
// Registers the list type with Qt's meta-type system, which QTest::addColumn<Entries> and QFETCH
// need in order to carry it through the rows of endsEarly.
Q_DECLARE_METATYPE(Entries)

namespace {
// The prompts in the order the command shows them. endsEarly compares a prefix of this list, for
// example mid(0, 2) for the first two, to show where the command stopped.
const QStringList ALL_PROMPTS{"Enter Current Password", "Enter New Password", "Enter Password Again"};
}

class PasswordSetTest : public QObject {
    Q_OBJECT

private slots:
    // Built once for the whole class; init stores it again before every test function and data
    // row.
    void initTestCase() { current = guitest::quickVerifier("Old Pass"); }
    // Each test gets a fresh scripted session, and the old verifier is stored again, so the
    // password that change sets does not carry into later tests.
    void init() {
        session.emplace();
        PasswordDia::storeOperatorPassword(current);
    }
    void cleanup() { session.reset(); }

    void change() {
        // One scripted answer per prompt: the current password, the new password and its
        // repetition. The last two match, so the command goes through.
        session->prompts.passwords = {QString("Old Pass"), QString("New Pass 2"), QString("New Pass 2")};
        const std::optional<PasswordVerifier> changed = SetPasswordCommand::run(current);
        QVERIFY(changed.has_value());
        QVERIFY(changed->matches("New Pass 2"));
        QCOMPARE(session->prompts.passwordPrompts, ALL_PROMPTS);
        QVERIFY(session->notices.shown.empty());

        const QString stored = AppSettings::text(setting::PASSWORD);
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("New Pass 2"));
        QCOMPARE(stored, changed->stored());
    }

    void endsEarly_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<int>("promptsShown");
        QTest::addColumn<bool>("denied");
        // A scripted std::nullopt answers that prompt with Cancel. "old pass" differs from "Old
        // Pass" only in case, yet it is refused after one prompt.
        QTest::newRow("wrong current password") << Entries{QString("old pass")} << 1 << true;
        QTest::newRow("cancel at the current password") << Entries{std::nullopt} << 1 << false;
        QTest::newRow("cancel at the new password")
            << Entries{QString("Old Pass"), std::nullopt} << 2 << false;
        QTest::newRow("cancel at the repetition")
            << Entries{QString("Old Pass"), QString("New"), std::nullopt} << 3 << false;
        QTest::newRow("repetition differs")
            << Entries{QString("Old Pass"), QString("New"), QString("new")} << 3 << true;
    }

    void endsEarly() {
        QFETCH(Entries, entries);
        QFETCH(int, promptsShown);
        QFETCH(bool, denied);
        // Read before the run, so the comparison after it shows that no row changes the stored
        // setting.
        const QString before = AppSettings::text(setting::PASSWORD);
        session->prompts.passwords.assign(entries.begin(), entries.end());

        QVERIFY(!SetPasswordCommand::run(current).has_value());

        QCOMPARE(session->prompts.passwordPrompts, ALL_PROMPTS.mid(0, promptsShown));
        QCOMPARE(AppSettings::text(setting::PASSWORD), before);
        if (denied) {
            QCOMPARE(session->notices.captions(), QStringList{"Password Notice"});
            QCOMPARE(session->notices.texts(), QStringList{"Incorrect Password:  Access Denied."});
        } else {
            QVERIFY(session->notices.shown.empty());
        }
    }

    // Each ends at the new password's prompt, which shows that the first
    // entry was taken as the current password.
    void currentPasswordStandIns_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("passwordSet");
        QTest::newRow("factory password") << "K&rop5831" << true;
        QTest::newRow("empty entry without a password") << "" << false;
    }

    void currentPasswordStandIns() {
        QFETCH(QString, entry);
        QFETCH(bool, passwordSet);
        session->prompts.passwords = {entry, std::nullopt};
        // When passwordSet is false, a default-constructed PasswordVerifier is passed. The second
        // scripted entry cancels at the new password's prompt, so no row changes anything.
        QVERIFY(!SetPasswordCommand::run(passwordSet ? current : PasswordVerifier{}).has_value());
        QCOMPARE(session->prompts.passwordPrompts, ALL_PROMPTS.mid(0, 2));
        QVERIFY(session->notices.shown.empty());
    }

private:
    PasswordVerifier current;
    // Optional so that init and cleanup can build and drop a session around each test.
    std::optional<guitest::ScriptedSession> session;
};

GUITEST_MAIN(PasswordSetTest)
#include "PasswordSetTest.moc"
