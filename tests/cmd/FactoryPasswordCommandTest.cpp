// factory-password run as support runs it: the day password from a secret
// file or from the desktop program's own settings file, and a clear refusal
// with the right exit code for everything it cannot use.
#include "CmdTestSupport.h"

#include "core/settings/FactoryPassword.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace cmdtest {
namespace {

using namespace std::chrono;
using core::settings::dayPassword;

constexpr uint32_t SERIAL = 0x512345;
constexpr year_month_day DAY{year{2026}, month{3}, day{14}};

// Returns today's local calendar day from the system clock. localtime_r fills a tm whose year
// counts from 1900 and whose month counts from 0, which is why 1900 and 1 are added.
year_month_day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                          day{static_cast<unsigned>(local.tm_mday)}};
}

// Secrets are kept owner-only; sptctl refuses them otherwise.
void writePrivate(const std::filesystem::path& path, const std::string& content) {
    writeText(path, content);
    // With its default option, permissions() replaces every mode bit. The file therefore ends up
    // exactly 0600 whatever the umask left, which is a mode RefusesASecretOthersMayRead accepts.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// sptctl finds the user's settings under folders of this test only.
class FactoryPasswordCommandTest : public ::testing::Test {
protected:
    // This path lies under the folder that config points XDG_CONFIG_HOME at, so runs that take the
    // secret from the settings read this file. FindsTheSettingsUnderHomeWithoutXdgConfigHome
    // covers the HOME route.
    std::filesystem::path settingsFile() const { return folder.path() / "config" / "Talvo" / "SptComm.conf"; }

    TempFolder folder;
    // Members are built in declaration order, so folder must stay above config and home, since
    // both of their initialisers call folder.path().
    EnvironmentValue config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    EnvironmentValue home{"HOME", (folder.path() / "home").string()};
};

TEST_F(FactoryPasswordCommandTest, PrintsTheDayPasswordFromASecretFile) {
    // With and without the line end an editor or echo leaves behind.
    for (const std::string content : {"service-desk-key", "service-desk-key\n", "service-desk-key\r\n"}) {
        // Each pass overwrites the same file. All three contents must give the same password, so a
        // trailing "\n" or "\r\n" is stripped before the secret is used.
        writePrivate(folder.path() / "secret", content);
        const Outcome run = sptctl({"factory-password", "--serial", "512345", "--date", "2026-03-14",
                                    "--secret-file", folder.file("secret")});
        // ASSERT stops a failed run here and prints its stderr instead of going on to compare
        // empty output.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // This is the password for secret "service-desk-key", serial 512345 and 2026-03-14,
        // followed by one newline. Every other run in this file with those three inputs expects
        // the same text.
        EXPECT_EQ(run.out, "fd46de83\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(FactoryPasswordCommandTest, ReadsTheSerialAsItsPrintedDigits) {
    writePrivate(folder.path() / "secret", "service-desk-key");
    const std::string secretFile = folder.file("secret");
    // Five digits are accepted. The printed digits are read as hex digits of the number, so
    // "12345" must give the password of 0x012345, just as "512345" stands for SERIAL, 0x512345.
    const Outcome shortSerial = sptctl(
        {"factory-password", "--serial", "12345", "--date", "2026-03-14", "--secret-file", secretFile});
    ASSERT_EQ(shortSerial.exitCode, 0) << shortSerial.err;
    EXPECT_EQ(shortSerial.out, dayPassword("service-desk-key", 0x012345, DAY) + "\n");
    const Outcome padded = sptctl(
        {"factory-password", "--serial", "012345", "--date", "2026-03-14", "--secret-file", secretFile});
    // A leading zero changes nothing: "012345" names the same number as "12345".
    EXPECT_EQ(padded.out, shortSerial.out);
}

TEST_F(FactoryPasswordCommandTest, WithoutADateGivesTodaysPassword) {
    writePrivate(folder.path() / "secret", "service-desk-key");
    // Today is read both before and after the run. Without --date the password must match one of
    // those two days.
    const year_month_day before = localToday();
    const Outcome run =
        sptctl({"factory-password", "--serial", "512345", "--secret-file", folder.file("secret")});
    const year_month_day after = localToday();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Midnight may pass while it runs.
    EXPECT_TRUE(run.out == dayPassword("service-desk-key", SERIAL, before) + "\n" ||
                run.out == dayPassword("service-desk-key", SERIAL, after) + "\n")
        << run.out;
}

// The desktop program's settings file as QSettings writes it: a value with a
// comma, semicolon or equals sign, or with spaces at an end, goes in quotes;
// backslashes, quotes and control characters are escaped in any case.
TEST_F(FactoryPasswordCommandTest, TakesTheSecretFromTheUsersSettings) {
    // name labels the SCOPED_TRACE, ini is the raw settings text, and secret is the value expected
    // once sptctl has decoded it.
    struct Case {
        const char* name;
        std::string ini;
        std::string secret;
    };
    // Only FactorySecret in the [Settings] group counts, so the [General] value "wrong" must be
    // ignored. A doubled @ at the start stands for one literal @, \x7f is a hex escape, and "\r\n"
    // line ends read like "\n".
    const std::vector<Case> cases{
        {"plain", "[Settings]\nPortToUseSection=/dev/ttyUSB0\nFactorySecret=service-desk-key\n",
         "service-desk-key"},
        {"among other groups",
         "[General]\nFactorySecret=wrong\n\n[Recent%20File%20List]\nFile1=/tmp/a.grf\n\n"
         "[Settings]\nFactorySecret=service-desk-key\nNoiseFilterCode=frond\n",
         "service-desk-key"},
        {"quoted for its punctuation", "[Settings]\nFactorySecret=\"a,b;c=d\"\n", "a,b;c=d"},
        {"quoted for its spaces", "[Settings]\nFactorySecret=\" padded key \"\n", " padded key "},
        {"escapes", "[Settings]\nFactorySecret=back\\\\slash \\\"quote\\\" tab\\there\n",
         "back\\slash \"quote\" tab\there"},
        {"hex escape", "[Settings]\nFactorySecret=bell\\x7f\n", "bell\x7f"},
        {"starting with an at sign", "[Settings]\nFactorySecret=@@home\n", "@home"},
        {"Windows line ends", "[Settings]\r\nFactorySecret=service-desk-key\r\n", "service-desk-key"},
        {"UTF-8", "[Settings]\nFactorySecret=Schl\xC3\xBCssel\n", "Schl\xC3\xBCssel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same settings file with mode 0600. Nothing from the previous
        // case survives, and the permission check never refuses it.
        writePrivate(settingsFile(), c.ini);
        // No --secret-file is given, so the secret must come from the settings file. The expected
        // text is computed with dayPassword from the decoded secret rather than written out.
        const Outcome run = sptctl({"factory-password", "--serial", "512345", "--date", "2026-03-14"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, dayPassword(c.secret, SERIAL, DAY) + "\n");
    }
}

TEST_F(FactoryPasswordCommandTest, FindsTheSettingsUnderHomeWithoutXdgConfigHome) {
    // XDG_CONFIG_HOME is given no value while the fixture's HOME stays, so sptctl has to fall back
    // to HOME/.config.
    const EnvironmentValue unset("XDG_CONFIG_HOME", std::nullopt);
    // This is the same relative path as settingsFile(), but under home/.config instead of config.
    writePrivate(folder.path() / "home" / ".config" / "Talvo" / "SptComm.conf",
                 "[Settings]\nFactorySecret=service-desk-key\n");
    const Outcome run = sptctl({"factory-password", "--serial", "512345", "--date", "2026-03-14"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "fd46de83\n");
}

TEST_F(FactoryPasswordCommandTest, WithoutASecretSaysSoAndExitsOne) {
    struct Case {
        const char* name;
        std::optional<std::string> ini;
    };
    // "one, two" is unquoted and holds a comma, so it reads as a list, and a list is not taken as
    // the secret. FactoryPassword is a different key and does not count.
    const std::vector<Case> cases{
        {"no settings file", std::nullopt},
        {"no such value", "[Settings]\nFactoryPassword=K&rop5831\n"},
        {"in another group", "[General]\nFactorySecret=service-desk-key\n"},
        {"empty", "[Settings]\nFactorySecret=\n"},
        {"a list, not a text", "[Settings]\nFactorySecret=one, two\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This removes whatever the previous case left. remove just returns false when no file
        // exists, so the first case and "no settings file" need no special handling.
        std::filesystem::remove(settingsFile());
        if (c.ini) {
            writePrivate(settingsFile(), *c.ini);
        }
        const Outcome run = sptctl({"factory-password", "--serial", "512345"});
        // A missing secret exits 1, unlike the permission refusals and argument mistakes, which
        // exit 2.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("no service secret"), std::string::npos) << run.err;
    }

    // An empty secret file is no secret either.
    writePrivate(folder.path() / "empty", "\n");
    // A file holding only a line end is empty once that line end is stripped. It counts as no
    // secret and exits 1; only the exit code and the empty stdout are checked.
    const Outcome emptyFile =
        sptctl({"factory-password", "--serial", "512345", "--secret-file", folder.file("empty")});
    EXPECT_EQ(emptyFile.exitCode, 1);
    EXPECT_EQ(emptyFile.out, "");
}

// As ssh does with a private key: a secret others may read is refused, with
// the command that mends it, whether it comes from a secret file or from the
// desktop program's settings file.
TEST_F(FactoryPasswordCommandTest, RefusesASecretOthersMayRead) {
    namespace fs = std::filesystem;
    // mode is the octal text sptctl must print, perms are the bits set on both files, and refused
    // says whether the run must fail. Any group or others read bit is refused; owner-only modes
    // pass, even read-only 0400.
    struct Case {
        const char* mode;
        fs::perms perms;
        bool refused;
    };
    const std::vector<Case> cases{
        {"0644",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
         true},
        {"0640", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, true},
        {"0604", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, true},
        {"0600", fs::perms::owner_read | fs::perms::owner_write, false},
        {"0400", fs::perms::owner_read, false},
    };
    // The name contains a space, so the chmod hint in the message has to quote the path.
    const std::string secretFile = folder.file("secret key");
    const std::vector<std::string> fromFile{"factory-password", "--serial",      "512345",  "--date",
                                            "2026-03-14",       "--secret-file", secretFile};
    const std::vector<std::string> fromSettings{"factory-password", "--serial", "512345", "--date",
                                                "2026-03-14"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both files are removed and written again in each case, so each one carries only this
        // case's mode.
        fs::remove(secretFile);
        fs::remove(settingsFile());
        writeText(secretFile, "service-desk-key\n");
        fs::permissions(secretFile, c.perms);
        // The settings file gets the same mode. A run given --secret-file must still name only the
        // secret file in its message, since that is the file it uses.
        writeText(settingsFile(), "[Settings]\nFactorySecret=service-desk-key\n");
        fs::permissions(settingsFile(), c.perms);
        // Each pair holds the arguments of one run and the path its refusal message must name.
        for (const auto& [arguments, file] :
             {std::pair{fromFile, secretFile}, std::pair{fromSettings, settingsFile().string()}}) {
            SCOPED_TRACE(file);
            const Outcome run = sptctl(arguments);
            if (!c.refused) {
                EXPECT_EQ(run.exitCode, 0) << run.err;
                EXPECT_EQ(run.out, "fd46de83\n");
                // An accepted mode gives the same password as elsewhere in this file and skips the
                // refusal checks.
                continue;
            }
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out, "");
            // Single quotes are added only when the path contains a space. For a path ending in
            // "secret key", the hint ends chmod 600 '…/secret key', while the path earlier in the
            // sentence stays bare.
            const std::string shellFile = file.find(' ') == std::string::npos ? file : "'" + file + "'";
            EXPECT_EQ(run.err, "sptctl factory-password: " + file + " can be read by others (permissions " +
                                   c.mode + "); keep it private: chmod 600 " + shellFile + "\n");
        }
    }

    // A settings file without the secret is no exposure of it.
    fs::remove(secretFile);
    fs::remove(settingsFile());
    // The settings file is left at 0644 (cases[0]) but holds no FactorySecret. The run reads the
    // private secret file and must still exit 0, because an exposed settings file without the
    // secret does not stop it.
    writeText(settingsFile(), "[Settings]\nPortToUseSection=/dev/ttyUSB0\n");
    fs::permissions(settingsFile(), cases[0].perms);
    writePrivate(secretFile, "service-desk-key");
    const Outcome run = sptctl(fromFile);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(FactoryPasswordCommandTest, MistakesExitTwoWithWhereToLook) {
    // A private settings file with a secret is present so that no case can end in "no service
    // secret" with exit 1. Every exit 2 must come from the arguments.
    writePrivate(settingsFile(), "[Settings]\nFactorySecret=service-desk-key\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string complaint;
    };
    const std::string missing = folder.file("no-such-secret");
    // "2026-02-30" is well formed but not a real day, and "2026-3-14" lacks the month's leading
    // zero. "1234567" has seven digits, "51234A" a letter and "-12345" a sign, and all are refused
    // even though "12345" passes. A missing secret file exits 2, while an empty one exits 1.
    const std::vector<Case> cases{
        {{}, "--serial is required"},
        {{"--serial", "51234A"}, "--serial must be the scanner's six-digit serial number"},
        {{"--serial", "1234567"}, "--serial must be the scanner's six-digit serial number"},
        {{"--serial", "-12345"}, "--serial must be the scanner's six-digit serial number"},
        {{"--serial", "512345", "--date", "2026-02-30"}, "--date must be a day as YYYY-MM-DD"},
        {{"--serial", "512345", "--date", "14.03.2026"}, "--date must be a day as YYYY-MM-DD"},
        {{"--serial", "512345", "--date", "2026-3-14"}, "--date must be a day as YYYY-MM-DD"},
        {{"--serial", "512345", "--secret-file", missing}, "cannot read the secret file"},
        {{"--serial", "512345", "--seed", "1"}, "unknown option --seed"},
        {{"--serial", "512345", "today"}, "unexpected \"today\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        std::vector<std::string> arguments{"factory-password"};
        // Each case lists only what follows the command name, so the empty list runs
        // factory-password with no options at all.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = sptctl(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
        // Every mistake also points to the help text, whatever its complaint.
        EXPECT_NE(run.err.find("Try 'sptctl factory-password --help'."), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace cmdtest
