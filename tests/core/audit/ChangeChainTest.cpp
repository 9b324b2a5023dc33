// The chain against real files: records appended, then every byte of every
// record changed in turn, lines removed and put in, and bytes of no record at all.
#include "core/TempFolder.h"

#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecordText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace core::audit;

// Each n changes the time, address, serial and new threshold, so the three fixture records all
// differ.
ChangeRecord sampleRecord(int n) {
    ChangeRecord record;
    record.time = "2026-12-13T16:37:5" + std::to_string(n) + ".123Z";
    record.user = "operator";
    record.host = "plant-pc";
    record.program = "sptctl 7.1";
    record.write.port = "/dev/ttyUSB0";
    record.write.scanner = {n, "51234" + std::to_string(n), "6.0"};
    record.write.action = "edit";
    record.write.changes = {{"Threshold", "-20 dB", "-1" + std::to_string(n) + " dB"}};
    record.write.outcome = WriteOutcome::Confirmed;
    return record;
}

// A failed read is recorded as a failed expectation, and whatever text was left is still returned.
std::string fileText(const std::filesystem::path& path) {
    std::string text;
    EXPECT_TRUE(readChangeLog(path, text).ok);
    return text;
}

// Splits on '\n' and drops the terminators; joined adds one back after each part. That makes
// joined(lines(t)) equal t for text that ends in a newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        text += part + "\n";
    }
    return text;
}

// Each test gets a fresh temporary folder. The three appends go to a path under "deeper", a
// subfolder that starts out absent and must be created by the first append.
class ChangeChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.path() / "deeper" / "changes.jsonl";
        for (int n = 1; n <= 3; ++n) {
            ChangeRecord record = sampleRecord(n);
            ASSERT_TRUE(appendChangeRecord(path_, record).ok);
        }
        text_ = fileText(path_);
    }

    TempFolder folder_;
    std::filesystem::path path_;
    std::string text_;
};

TEST_F(ChangeChainTest, AnIntactFileCountsItsRecordsAndChainsFromZeros) {
    const ChainVerdict verdict = verifyChain(text_);
    EXPECT_TRUE(verdict.intact) << verdictText(verdict);
    EXPECT_EQ(verdict.count, 3u);
    EXPECT_EQ(verdictText(verdict), "3 records, the chain is intact.");
    const auto records = parseChangeLog(text_);
    ASSERT_EQ(records.size(), 3u);
    // The chain starts from CHAIN_START, and each later prev equals the hash of the record before
    // it.
    EXPECT_EQ(records[0].prev, CHAIN_START);
    EXPECT_EQ(records[1].prev, records[0].hash);
    EXPECT_EQ(records[2].prev, records[1].hash);
    EXPECT_EQ(records[2].write, sampleRecord(3).write);
}

// Flips the low bit of every byte, including each line's '\n' at index size(). lineStart advances
// by size+1 to step past that newline. Verdict lines are 1-based, hence line + 1.
TEST_F(ChangeChainTest, AnyByteChangedIsNamedByItsLine) {
    const auto original = lines(text_);
    std::size_t lineStart = 0;
    for (std::size_t line = 0; line < original.size(); ++line) {
        // The line end too: changed, it joins two records into no record.
        for (std::size_t i = 0; i <= original[line].size(); ++i) {
            std::string changed = text_;
            changed[lineStart + i] = static_cast<char>(changed[lineStart + i] ^ 0x01);
            const ChainVerdict verdict = verifyChain(changed);
            ASSERT_FALSE(verdict.intact) << "line " << line + 1 << " byte " << i;
            ASSERT_EQ(verdict.line, line + 1) << "byte " << i << ": " << verdictText(verdict);
        }
        lineStart += original[line].size() + 1;
    }
}

TEST_F(ChangeChainTest, RemovedAndInsertedLinesAreNamed) {
    const auto original = lines(text_);
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::size_t badLine;
        const char* problem;
    };
    const std::string foreign = recordLine([&] {
        ChangeRecord record = sampleRecord(7);
        sealRecord(record, parseRecordLine(original[0])->hash);
        return record;
    }());
    const std::vector<Case> cases{
        {"first removed", {original[1], original[2]}, 1, "a record before this line was removed"},
        {"middle removed", {original[0], original[2]}, 2, "a record before this line was removed"},
        {"sealed line put in", {original[0], foreign, original[1], original[2]}, 2, "inserted"},
        {"copy put in", {original[0], original[0], original[1], original[2]}, 2, "inserted"},
        {"two swapped", {original[0], original[2], original[1]}, 2, "inserted"},
    };
    for (const Case& c : cases) {
        const ChainVerdict verdict = verifyChain(joined(c.lines));
        EXPECT_FALSE(verdict.intact) << c.name;
        EXPECT_EQ(verdict.line, c.badLine) << c.name << ": " << verdictText(verdict);
        EXPECT_NE(verdict.problem.find(c.problem), std::string::npos) << c.name << ": " << verdictText(verdict);
    }
}

TEST_F(ChangeChainTest, AnAppendAfterACutOffLineStartsALineOfItsOwn) {
    const std::string cut = text_.substr(0, text_.size() - 10);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << cut;
    ChangeRecord record = sampleRecord(4);
    ASSERT_TRUE(appendChangeRecord(path_, record).ok);
    const std::string after = fileText(path_);
    EXPECT_EQ(after.substr(0, cut.size() + 1), cut + "\n");
    const ChainVerdict verdict = verifyChain(after);
    EXPECT_EQ(verdict.line, 3u) << verdictText(verdict);
    EXPECT_EQ(parseChangeLog(after).back().write, record.write);
}

TEST(ChangeChainVerdict, BytesOfNoRecordGetAVerdict) {
    struct Case {
        const char* name;
        std::string text;
        bool intact;
        std::size_t line;
    };
    const std::vector<Case> cases{
        {"empty", "", true, 0},
        {"blank line", "\n", false, 1},
        {"no line end", "{}", false, 1},
        {"binary", std::string("\0\xff\x01\n", 4), false, 1},
        {"json of another kind", "{\"a\":1}\n", false, 1},
        {"deep nesting", std::string(100000, '[') + "\n", false, 1},
    };
    for (const Case& c : cases) {
        const ChainVerdict verdict = verifyChain(c.text);
        EXPECT_EQ(verdict.intact, c.intact) << c.name;
        EXPECT_EQ(verdict.line, c.line) << c.name;
    }
}

} // namespace
