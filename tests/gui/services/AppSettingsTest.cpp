// The program's settings file on a real disk: it holds the operator's
// password verifier and the service secret, so it is owner-only from its
// first save on, whatever the umask, and stays so at every save after.
#include "gui/services/AppSettings.h"
#include "gui/services/PasswordDia.h"
#include "support/GuiTestEnvironment.h"
#include "support/PasswordTestVerifier.h"
#include "support/TestClasses.h"

#include <QFile>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

#include <optional>

using namespace gui::services;

namespace {

unsigned modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777U : 0U;
}

QString settingsFile() {
    return QSettings("Talvo", "SptComm").fileName();
}

// The kinds of save the program makes, by name.
void save(const QString& what) {
    if (what == "secret") {
        AppSettings::setText(setting::FACTORY_SECRET, "k3y");
    } else if (what == "password") {
        PasswordDia::storeOperatorPassword(guitest::quickVerifier("s3cret"));
    } else if (what == "number") {
        AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    } else {
        AppSettings::addRecentFile("/tmp/Boiler.grf");
    }
}

} // namespace

class AppSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        settings.emplace();
        // The usual umask, under which a file is made readable by everyone.
        oldUmask = ::umask(022);
    }
    void cleanup() {
        ::umask(oldUmask);
        settings.reset();
    }

    void everySaveLeavesTheFileOwnerOnly_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("the service secret") << "secret";
        QTest::newRow("the operator's password") << "password";
        QTest::newRow("a number") << "number";
        QTest::newRow("a recent file") << "recent";
    }
    void everySaveLeavesTheFileOwnerOnly() {
        QFETCH(QString, what);
        const QString file = settingsFile();
        QVERIFY(!QFile::exists(file));

        // Created owner-only.
        save(what);
        QVERIFY(QFile::exists(file));
        QCOMPARE(modeOf(file), 0600U);

        // A file an older version left readable by others is closed at the
        // next save, and keeps what it held.
        AppSettings::setText(setting::PORT, "/dev/ttyUSB0");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
        QCOMPARE(modeOf(file), 0644U);
        save(what);
        QCOMPARE(modeOf(file), 0600U);
        QCOMPARE(AppSettings::text(setting::PORT), QString("/dev/ttyUSB0"));

        // And stays so through later saves.
        AppSettings::setText(setting::LOG_FILE, DISABLED);
        save(what);
        QCOMPARE(modeOf(file), 0600U);
    }

private:
    std::optional<guitest::TemporarySettings> settings;
    mode_t oldUmask = 022;
};

GUITEST_MAIN(AppSettingsTest)
#include "AppSettingsTest.moc"
