// The password prompt: what it accepts, what it says when it refuses, the
// built-in codes it takes from the settings, and the operator's password as
// the settings keep it.
#include "gui/services/PasswordDia.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/PasswordTestVerifier.h"
#include "support/TestClasses.h"

#include <QTest>

#include <optional>

using namespace gui::services;
using core::Notice;
using core::NoticeButtons;
using core::NoticeIcon;

namespace {

// The denial notice's text is compared exactly, including its two spaces.
const QString DENIED_TEXT = "Incorrect Password:  Access Denied.";

// Built once and kept static, so every row that uses the operator verifier shares the same one
// instead of deriving a new verifier each time.
const PasswordVerifier& operatorVerifier() {
    static const PasswordVerifier verifier = guitest::quickVerifier("s3cret");
    return verifier;
}

// How a row of the table describes an expected text.
PasswordDia::Expected expectedOf(const QString& description) {
    // "<setup>" accepts any entry, including an empty one.
    if (description == "<setup>") {
        return PasswordDia::Expected::anything();
    }
    if (description == "<no password>") {
        // An empty verifier means no password is set: only an empty entry passes, and "x" is
        // denied.
        return PasswordDia::Expected::verifier(PasswordVerifier{});
    }
    if (description == "<operator>") {
        return PasswordDia::Expected::verifier(operatorVerifier());
    }
    // Any other text, including "", becomes an exact code.
    return PasswordDia::Expected::code(description);
}

} // namespace

// Drives PasswordDia through a scripted session that supplies the typed entries and records the
// prompts and notices shown.
class PasswordDiaTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh session per test, so queued entries and recorded notices never leak from one row
    // into the next.
    void init() { session.emplace(); }
    void cleanup() { session.reset(); }

    void acceptance_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("alternative");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("result");

        QTest::newRow("setup mode takes anything") << "<setup>"
                                                   << ""
                                                   << "anything at all" << int(PasswordDia::Ok);
        QTest::newRow("setup mode takes an empty entry") << "<setup>"
                                                         << ""
                                                         << "" << int(PasswordDia::Ok);
        QTest::newRow("operator password") << "<operator>"
                                           << ""
                                           << "s3cret" << int(PasswordDia::Ok);
        QTest::newRow("case matters") << "<operator>"
                                      << ""
                                      << "S3cret" << int(PasswordDia::Denied);
        // The factory password is accepted even when the operator's password is expected, but only
        // in its exact case.
        QTest::newRow("factory password") << "<operator>"
                                          << ""
                                          << "K&rop5831" << int(PasswordDia::Ok);
        QTest::newRow("factory password, exact case") << "<operator>"
                                                      << ""
                                                      << "k&rop5831" << int(PasswordDia::Denied);
        // An entry matching the alternative is accepted just as one matching the expected value
        // is.
        QTest::newRow("alternative") << "<operator>"
                                     << "frond"
                                     << "frond" << int(PasswordDia::Ok);
        QTest::newRow("expected beside an alternative") << "frond"
                                                        << "other"
                                                        << "frond" << int(PasswordDia::Ok);
        // An empty alternative becomes code(""), and this row shows that such a code accepts
        // nothing, not even an empty entry.
        QTest::newRow("empty alternative is no alternative") << "<operator>"
                                                             << ""
                                                             << "" << int(PasswordDia::Denied);
        QTest::newRow("wrong") << "Vev Zudid"
                               << "frond"
                               << "Vev" << int(PasswordDia::Denied);
        // A trailing space makes the entry differ from the code; entries are not trimmed.
        QTest::newRow("code is exact") << "Vev Zudid"
                                       << ""
                                       << "Vev Zudid " << int(PasswordDia::Denied);
        QTest::newRow("no password set: empty entry") << "<no password>"
                                                      << ""
                                                      << "" << int(PasswordDia::Ok);
        QTest::newRow("no password set: any text") << "<no password>"
                                                   << ""
                                                   << "x" << int(PasswordDia::Denied);
    }

    void acceptance() {
        QFETCH(QString, expected);
        QFETCH(QString, alternative);
        QFETCH(QString, entry);
        QFETCH(int, result);

        // The alternative column is always passed, so even rows with "" build a second Expected.
        PasswordDia dia(expectedOf(expected), expectedOf(alternative));
        // One queued entry answers the single "Enter Password" prompt checked below.
        session->prompts.passwords.push_back(entry);
        QCOMPARE(int(dia.exec()), result);
        QCOMPARE(session->prompts.passwordPrompts, QStringList{"Enter Password"});
        // A denial shows exactly one error notice with only an OK button; an accepted entry shows
        // none.
        if (result == PasswordDia::Denied) {
            QCOMPARE(session->notices.shown.size(), std::size_t(1));
            const Notice& notice = session->notices.shown.front();
            QCOMPARE(QString::fromStdString(notice.caption), QString("Password Notice"));
            QCOMPARE(QString::fromStdString(notice.text), DENIED_TEXT);
            QCOMPARE(notice.icon, NoticeIcon::Error);
            QCOMPARE(notice.buttons, NoticeButtons::Ok);
        } else {
            QVERIFY(session->notices.shown.empty());
        }
    }

    void cancelEndsWithCancelAndNoNotice() {
        PasswordDia dia(PasswordDia::Expected::anything());
        session->prompts.passwords.push_back("typed before");
        QCOMPARE(dia.exec(), PasswordDia::Ok);
        QCOMPARE(dia.entry(), QString("typed before"));

        // nullopt stands for dismissing the prompt, and it also clears the entry kept from the
        // previous showing.
        session->prompts.passwords.push_back(std::nullopt);
        QCOMPARE(dia.exec(), PasswordDia::Cancel);
        QVERIFY(dia.entry().isEmpty());
        QVERIFY(session->notices.shown.empty());
    }

    // The prompt text and the expected code persist across exec() calls until they are set again:
    // "first" passes, then after the change it is denied and "second" passes.
    void promptAndExpectedChangeBetweenShowings() {
        PasswordDia dia(PasswordDia::Expected::code("first"));
        session->prompts.passwords = {QString("first"), QString("first"), QString("second")};
        QCOMPARE(dia.exec(), PasswordDia::Ok);
        dia.setPrompt("Enter Password Again");
        dia.setExpected(PasswordDia::Expected::code("second"));
        QCOMPARE(dia.exec(), PasswordDia::Denied);
        QCOMPARE(dia.exec(), PasswordDia::Ok);
        QCOMPARE(session->prompts.passwordPrompts,
                 (QStringList{"Enter Password", "Enter Password Again", "Enter Password Again"}));
    }

    void builtInCodesHaveTheirFactoryValues_data() {
        QTest::addColumn<QString>("settingName");
        QTest::addColumn<QString>("code");
        QTest::newRow("factory") << setting::FACTORY_PASSWORD << "K&rop5831";
        QTest::newRow("first run") << setting::FIRST_RUN_PASSWORD << "Qorb";
        QTest::newRow("reserved address") << setting::RESERVED_ADDRESS_CODE << "Vev Zudid";
        QTest::newRow("noise filter") << setting::NOISE_FILTER_CODE << "frond";
    }

    void builtInCodesHaveTheirFactoryValues() {
        QFETCH(QString, settingName);
        QFETCH(QString, code);
        // The built-in lookups take a C string, so the name is held in a QByteArray that stays
        // alive across the calls.
        const QByteArray name = settingName.toLatin1();
        QCOMPARE(PasswordDia::builtInDefault(name.constData()), code);
        QVERIFY(PasswordDia::builtInCode(name.constData()).matches(code));
        QVERIFY(!PasswordDia::builtInCode(name.constData()).matches(code.toUpper()));
        // An empty value counts as absent, so that a blanked setting cannot
        // turn a code into "press OK".
        AppSettings::setText(name.constData(), "");
        QVERIFY(PasswordDia::builtInCode(name.constData()).matches(code));
        QVERIFY(!PasswordDia::builtInCode(name.constData()).matches(""));
        // Blanking a code's setting must not create the operator password setting.
        QVERIFY(!AppSettings::contains(setting::PASSWORD));
    }

    // Once the factory setting holds another value, the built-in factory value is denied and the
    // setting's value is accepted.
    void factoryPasswordFollowsItsSetting() {
        PasswordDia dia(PasswordDia::Expected::code("operator"));
        AppSettings::setText(setting::FACTORY_PASSWORD, "Site-Code 7");
        session->prompts.passwords = {QString("K&rop5831"), QString("Site-Code 7")};
        QCOMPARE(dia.exec(), PasswordDia::Denied);
        QCOMPARE(dia.exec(), PasswordDia::Ok);

        // A site may keep only a verifier of its factory password.
        AppSettings::setText(setting::FACTORY_PASSWORD, guitest::quickVerifier("Hidden 9").stored());
        session->prompts.passwords = {QString("Hidden 9"), QString("Site-Code 7")};
        QCOMPARE(dia.exec(), PasswordDia::Ok);
        QCOMPARE(dia.exec(), PasswordDia::Denied);
    }

    void operatorPasswordIsStoredAsAVerifier() {
        const PasswordVerifier verifier = PasswordDia::passwordFrom("Blue Flame 42");
        PasswordDia::storeOperatorPassword(verifier);
        const QString stored = AppSettings::text(setting::PASSWORD);
        // The stored form has a "pbkdf2-sha256$" prefix and never contains the password itself.
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("Blue Flame 42"));
        QCOMPARE(stored, verifier.stored());
        QVERIFY(PasswordDia::operatorPassword().matches("Blue Flame 42"));
    }

    // Reading a plain-text value rewrites the setting in verifier form, and a second read returns
    // the same stored string, so the conversion happens only once.
    void plainTextPasswordOfAnOlderProgramIsReplacedByItsVerifier() {
        AppSettings::setText(setting::PASSWORD, "OldPlain1");
        const PasswordVerifier verifier = PasswordDia::operatorPassword();
        QVERIFY(verifier.matches("OldPlain1"));
        const QString stored = AppSettings::text(setting::PASSWORD);
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("OldPlain1"));
        QCOMPARE(stored, verifier.stored());
        QCOMPARE(PasswordDia::operatorPassword().stored(), stored);
    }

    void noStoredPasswordMeansNone() {
        QVERIFY(PasswordDia::operatorPassword().isEmpty());
        QVERIFY(!AppSettings::contains(setting::PASSWORD));
        QVERIFY(PasswordDia::passwordFrom("").isEmpty());
        // Storing the empty verifier leaves empty text, which reads back as no password.
        PasswordDia::storeOperatorPassword(PasswordDia::passwordFrom(""));
        QVERIFY(AppSettings::text(setting::PASSWORD).isEmpty());
        QVERIFY(PasswordDia::operatorPassword().isEmpty());
    }

private:
    std::optional<guitest::ScriptedSession> session;
};

GUITEST_MAIN(PasswordDiaTest)
#include "PasswordDiaTest.moc"
