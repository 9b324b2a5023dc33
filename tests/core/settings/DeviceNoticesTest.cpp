// The checks before a name or passcode goes to the scanner, the refusal while
// the flame burns, and what decides that a name write worked: the dialogs and
// sptctl show exactly these captions and texts.
#include "core/settings/DeviceNotices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace core::settings;
using core::Notice;
using core::NoticeButtons;
using core::NoticeIcon;

namespace {

// One table row for either checker: the passcode flag decides whether entry and repeat go to
// passcodeEntryProblem or to nameEntryProblem.
struct EntryCase {
    const char* name;
    bool passcode;
    const char* entry;
    const char* repeat;
    // Empty when the entry passes.
    const char* problem;
};

class EntryChecks : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryChecks, GiveTheFirstProblemOrNone) {
    const EntryCase& c = GetParam();
    const std::optional<Notice> problem =
        c.passcode ? passcodeEntryProblem(c.entry, c.repeat) : nameEntryProblem(c.entry, c.repeat);
    if (std::string(c.problem).empty()) {
        EXPECT_EQ(problem, std::nullopt);
        return;
    }
    ASSERT_TRUE(problem.has_value());
    // A failed name check carries NAME_CHECK_CAPTION, not the NAME_COMMAND_CAPTION used by the
    // name outcome notices further down.
    EXPECT_EQ(problem->caption, c.passcode ? PASSCODE_COMMAND_CAPTION : NAME_CHECK_CAPTION);
    EXPECT_EQ(problem->text, c.problem);
    EXPECT_EQ(problem->icon, NoticeIcon::Error);
    EXPECT_EQ(problem->buttons, NoticeButtons::Ok);
}

// These texts are compared verbatim, so each must stay identical to the message the checker
// builds.
constexpr const char* NAMES_DIFFER = "The two name values do not match.";
constexpr const char* NAME_TOO_SHORT = "The name must have at least two characters.";
constexpr const char* PASSCODES_DIFFER = "The two Bluetooth Passcode values do not match.";
constexpr const char* NOT_SIX = "The password must have exactly 6 digits.";
constexpr const char* NOT_DIGITS = "The password must consist of only 6 digits.";

// Names are checked for a mismatch, then for at least two characters. Passcodes are checked for a
// mismatch, then for exactly six characters, then for digits only. Both checkers count UTF-8
// characters, not bytes. The lambda names each instance after its row so that a failure shows
// which case broke.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryChecks,
    ::testing::Values(EntryCase{"NameGood", false, "B3", "B3", ""},
                      EntryCase{"NameDiffers", false, "Boiler 3", "Boiler 4", NAMES_DIFFER},
                      // The repetition is compared before the length.
                      EntryCase{"ShortNameDiffers", false, "B", "C", NAMES_DIFFER},
                      EntryCase{"NameOfOneCharacter", false, "B", "B", NAME_TOO_SHORT},
                      EntryCase{"NameEmpty", false, "", "", NAME_TOO_SHORT},
                      // Two bytes, one character.
                      EntryCase{"NameOfOneWideCharacter", false, "\xC3\xA4", "\xC3\xA4", NAME_TOO_SHORT},
                      EntryCase{"NameOfTwoWideCharacters", false, "\xC3\xA4\xC3\xB6", "\xC3\xA4\xC3\xB6", ""},
                      EntryCase{"PasscodeGood", true, "012345", "012345", ""},
                      EntryCase{"PasscodeDiffers", true, "123456", "123457", PASSCODES_DIFFER},
                      EntryCase{"BadPasscodesDiffer", true, "12a", "12b", PASSCODES_DIFFER},
                      EntryCase{"FiveDigits", true, "12345", "12345", NOT_SIX},
                      EntryCase{"SevenDigits", true, "1234567", "1234567", NOT_SIX},
                      EntryCase{"PasscodeEmpty", true, "", "", NOT_SIX},
                      // Length comes before the characters.
                      EntryCase{"FiveWithALetter", true, "1234a", "1234a", NOT_SIX},
                      EntryCase{"SixWithALetter", true, "12345a", "12345a", NOT_DIGITS},
                      EntryCase{"SixWithASpace", true, "123 56", "123 56", NOT_DIGITS},
                      // Six characters in seven bytes: the length is right.
                      EntryCase{"SixWithAWideLetter", true, "12345\xC3\xA9", "12345\xC3\xA9", NOT_DIGITS}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlameCase {
    const char* name;
    PasscodeChange change;
    bool flameOn;
    int enforced;
    // Empty when the change may go ahead.
    const char* refusal;
};

class FlameRefusals : public ::testing::TestWithParam<FlameCase> {};

// A refusal needs both the flame on and a nonzero enforced setting; either one alone lets the
// change go ahead.
TEST_P(FlameRefusals, OnlyWhileTheFlameBurnsAndTheRuleIsOn) {
    const FlameCase& c = GetParam();
    const std::optional<Notice> refusal = passcodeFlameRefusal(c.change, c.flameOn, c.enforced);
    if (std::string(c.refusal).empty()) {
        EXPECT_EQ(refusal, std::nullopt);
        return;
    }
    ASSERT_TRUE(refusal.has_value());
    // Both refusals share one caption and the Warning icon; only the text differs between setting
    // and restoring.
    EXPECT_EQ(*refusal, (Notice{"Configuration Error Notice", c.refusal, NoticeIcon::Warning}));
}

constexpr const char* REFUSE_SET =
    "Notice: The flame scanner must be in a Flame-off mode to change the Active Bluetooth Passcode";
constexpr const char* REFUSE_RESTORE =
    "Notice: The flame scanner must be in a Flame-off mode to Restore the Default Bluetooth Passcode";

INSTANTIATE_TEST_SUITE_P(
    Table, FlameRefusals,
    ::testing::Values(FlameCase{"SetWhileFlameOn", PasscodeChange::SetActive, true, 1, REFUSE_SET},
                      FlameCase{"RestoreWhileFlameOn", PasscodeChange::RestoreDefault, true, 1,
                                REFUSE_RESTORE},
                      FlameCase{"AnyNonzeroSettingEnforces", PasscodeChange::SetActive, true, 7, REFUSE_SET},
                      FlameCase{"SetWhileFlameOff", PasscodeChange::SetActive, false, 1, ""},
                      FlameCase{"RestoreWhileFlameOff", PasscodeChange::RestoreDefault, false, 1, ""},
                      FlameCase{"SetNotEnforced", PasscodeChange::SetActive, true, 0, ""},
                      FlameCase{"RestoreNotEnforced", PasscodeChange::RestoreDefault, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasscodeNotices, AskBeforeTheRestartAndReportTheOutcome) {
    // Both changes restart the scanner, so the question carries a Warning icon with OK and Cancel
    // buttons; the texts differ only in naming the change.
    const Notice setQuestion = passcodeRestartQuestion(PasscodeChange::SetActive);
    EXPECT_EQ(setQuestion,
              (Notice{PASSCODE_COMMAND_CAPTION,
                      "Changing the Active Bluetooth Passcode will restart the Scanner.  Proceed?",
                      NoticeIcon::Warning, NoticeButtons::OkCancel}));
    EXPECT_EQ(passcodeRestartQuestion(PasscodeChange::RestoreDefault).text,
              "Restoring the Default Bluetooth Passcode will restart the Scanner.  Proceed?");

    // A successful set quotes the new passcode in its text, and a failed one does not. The restore
    // outcome takes no passcode at all.
    EXPECT_EQ(passcodeOutcomeNotice(PasscodeChange::SetActive, true, "000042"),
              (Notice{PASSCODE_COMMAND_CAPTION, "Update of Active Bluetooth Passcode to '000042' succeeded.",
                      NoticeIcon::Information}));
    EXPECT_EQ(
        passcodeOutcomeNotice(PasscodeChange::SetActive, false, "000042"),
        (Notice{PASSCODE_COMMAND_CAPTION, "Update of Active Bluetooth Passcode failed.", NoticeIcon::Error}));
    EXPECT_EQ(passcodeOutcomeNotice(PasscodeChange::RestoreDefault, true),
              (Notice{PASSCODE_COMMAND_CAPTION, "Restore Default Bluetooth Passcode succeeded.",
                      NoticeIcon::Information}));
    EXPECT_EQ(
        passcodeOutcomeNotice(PasscodeChange::RestoreDefault, false),
        (Notice{PASSCODE_COMMAND_CAPTION, "Restore Default Bluetooth Passcode failed.", NoticeIcon::Error}));

    // The read-failed text names the default passcode for a restore and the active passcode for a
    // set.
    EXPECT_EQ(passcodeReadFailedNotice(PasscodeChange::RestoreDefault),
              (Notice{PASSCODE_COMMAND_CAPTION, "Failed to read current Default Bluetooth Passcode",
                      NoticeIcon::Error}));
    EXPECT_EQ(passcodeReadFailedNotice(PasscodeChange::SetActive).text,
              "Failed to read current Active Bluetooth Passcode");
}

TEST(NameNotices, ReportTheOutcomeWithTheNewName) {
    // Success quotes the new name; failure leaves it out. Both use NAME_COMMAND_CAPTION.
    EXPECT_EQ(nameOutcomeNotice(true, "Boiler 3"),
              (Notice{NAME_COMMAND_CAPTION, "Update of Scanner Name on Device to 'Boiler 3' succeeded.",
                      NoticeIcon::Information}));
    EXPECT_EQ(nameOutcomeNotice(false, "Boiler 3"),
              (Notice{NAME_COMMAND_CAPTION, "Update of Scanner Name on Device failed.", NoticeIcon::Error}));
}

// A WriteName reply echoing `field` (zero-padded) in its name bytes.
std::vector<uint8_t> echo(const std::string& field) {
    // The reply is 133 bytes: bytes 0 and 1 are set, byte 2 stays zero, and the name starts at
    // index 3. The longest field used, 128 bytes, ends at index 130.
    std::vector<uint8_t> reply(133, 0);
    reply[0] = 4;
    reply[1] = 0x55;
    std::copy(field.begin(), field.end(), reply.begin() + 3);
    return reply;
}

struct EchoCase {
    const char* name;
    std::vector<uint8_t> reply;
    std::string sent;
    bool confirmed;
};

class NameEchoes : public ::testing::TestWithParam<EchoCase> {};

TEST_P(NameEchoes, ConfirmOnlyTheExactName) {
    // nameWriteConfirmed receives the raw reply bytes together with the name that was sent.
    EXPECT_EQ(nameWriteConfirmed(GetParam().reply, GetParam().sent), GetParam().confirmed);
}

// Only an exact match confirms: a prefix, a different case or other characters fail. A name
// filling all 128 bytes with no zero after it still confirms. A 132-byte reply of 'B's and an
// empty reply both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, NameEchoes,
    ::testing::Values(EchoCase{"SameName", echo("Boiler 3"), "Boiler 3", true},
                      EchoCase{"FullField", echo(std::string(128, 'N')), std::string(128, 'N'), true},
                      EchoCase{"OtherName", echo("Boiler 4"), "Boiler 3", false},
                      EchoCase{"CutShort", echo("Boiler"), "Boiler 3", false},
                      EchoCase{"OtherCase", echo("boiler 3"), "Boiler 3", false},
                      // Unwritten flash echoed back means the name did not take.
                      EchoCase{"ErasedField", echo(std::string(128, '\xFF')), "\xFF\xFF", false},
                      EchoCase{"ShortReply", std::vector<uint8_t>(132, 'B'), "BB", false},
                      EchoCase{"NoReply", {}, "Boiler 3", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
