// The record's one text: the same record gives the same bytes, every string is
// escaped one way, and what is written reads back as it was.
#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeRecordText.h"

#include <gtest/gtest.h>

namespace {

using namespace core::audit;

// Keys come in fixed order, and unknown values are written as null. The hash is chainHash over
// prev and the canonical text, which includes prev but not the hash. recordLine inserts
// ,"hash":"…" just before the closing brace. Reading the line back gives the same canonical text.
TEST(ChangeRecordText, KeysComeInOneOrderWithNullForWhatIsUnknown) {
    ChangeRecord record;
    record.time = "2026-12-13T16:37:56.123Z";
    record.user = "op";
    record.host = "pc";
    record.program = "sptcomm 7.1";
    record.write.port = "/dev/ttyS0";
    record.write.scanner = {5, std::nullopt, std::nullopt};
    record.write.action = "passcode";
    record.write.changes = {{"Bluetooth passcode", HIDDEN_VALUE, HIDDEN_VALUE}};
    record.write.outcome = WriteOutcome::Unconfirmed;
    sealRecord(record, CHAIN_START);
    const std::string expected =
        R"({"time":"2026-12-13T16:37:56.123Z","user":"op","host":"pc","program":"sptcomm 7.1",)"
        R"("port":"/dev/ttyS0","address":5,"serial":null,"firmware":null,"action":"passcode",)"
        R"("changes":[{"field":"Bluetooth passcode","old":"******","new":"******"}],)"
        R"("outcome":"unconfirmed","prev":")" +
        std::string(CHAIN_START) + R"("})";
    EXPECT_EQ(canonicalText(record), expected);
    EXPECT_EQ(record.hash, chainHash(CHAIN_START, expected));
    EXPECT_EQ(recordLine(record), expected.substr(0, expected.size() - 1) + R"(,"hash":")" + record.hash + "\"}");
    const auto back = parseRecordLine(recordLine(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->write, record.write);
    EXPECT_EQ(back->hash, record.hash);
    EXPECT_EQ(canonicalText(*back), expected);
}

TEST(ChangeRecordText, StringsAreEscapedOneWay) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases{
        {"plain", "Boiler 1", "\"Boiler 1\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"short escapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"other controls", std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"zero byte", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"UTF-8 kept", "\xC2\xB0" "C \xE2\x82\xAC", "\"\xC2\xB0" "C \xE2\x82\xAC\""},
        {"stray byte replaced", "a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"cut sequence replaced", "a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong replaced", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonQuoted(c.text), c.quoted) << c.name;
    }
}

// The record carries tabs, quotes and a control byte in a change value, which must survive the
// round trip.
TEST(ChangeRecordText, ReadsBackWhatItWritesAndRefusesOtherShapes) {
    ChangeRecord record;
    record.write.scanner = {127, "798765", "6.0"};
    record.write.action = "name";
    record.write.changes = {{"Name", "", std::string("tab\there \"quoted\"\x01", 20)}};
    record.write.outcome = WriteOutcome::Failed;
    sealRecord(record, CHAIN_START);
    const auto back = parseRecordLine(recordLine(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->write, record.write);

    const std::string line = recordLine(record);
    // Each replacement changes a single field's type or value, or adds a stray element, and
    // parseRecordLine must reject every one. find assumes each "from" text is present in the line.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"address\":127", "\"address\":\"127\""},
             {"\"address\":127", "\"address\":1.5"},
             {"\"outcome\":\"failed\"", "\"outcome\":\"done\""},
             {"\"changes\":[", "\"changes\":[1,"},
             {"\"serial\":\"798765\"", "\"serial\":798765"},
             // Bytes that are not UTF-8: the writer never leaves them in a line.
             {"\"host\":\"", "\"host\":\"\xA4\x9D"},
         }) {
        std::string changed = line;
        changed.replace(changed.find(from), from.size(), to);
        EXPECT_FALSE(parseRecordLine(changed)) << to;
    }
}

} // namespace
