/*
 * Checks the StatusRecord accessors: signal, threshold and voltage conversions, gains on their
 * channel, temperature text, flags and fault words. It also checks the 44-byte size rule and how
 * StatusWithData splits a file status reply into the asked file, spectrum, embedded status, file
 * record and optional signal samples. recordWith sets only the listed offsets, so each case names
 * the bytes the accessor reads.
 */
#include "core/protocol/StatusRecord.h"
#include "core/io/ByteOrder.h"
#include "core/protocol/Conversions.h"
#include "core/protocol/StatusWithData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using namespace core::protocol;

namespace {

StatusRecord recordWith(std::initializer_list<std::pair<std::size_t, uint8_t>> bytes) {
    StatusRecord record;
    for (const auto& [offset, value] : bytes) {
        record.bytes[offset] = value;
    }
    return record;
}

} // namespace

TEST(StatusRecord, ConvertsSignalsAndThreshold) {
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    // Flicker is a signed 16-bit value, low byte first, divided by 420: 0x1068 = 4200 gives 10 dB.
    // The threshold is (raw − 232) / 4: 240 gives 2 and 0 gives −58. DC and AC are 20·log10 of the
    // reading over 204.6 and 2121.6, so 2046 and 21216 both give 20 dB. The display threshold of
    // 232 reads −0.01, unlike thresholdDb.
    const Case cases[] = {
        {"flicker 0x1068", recordWith({{4, 0x68}, {5, 0x10}}).flickerDb(), 10.0},
        {"flicker -420", flickerSignalDb(-420), -1.0},
        {"threshold 240", recordWith({{9, 240}}).thresholdDb(), 2.0},
        {"threshold 240 shown", thresholdDisplayDb(240), 2.0},
        {"threshold 232", thresholdDb(232), 0.0},
        {"threshold 232 shown", recordWith({{9, 232}}).thresholdDisplayDb(), -0.01},
        {"threshold 0", thresholdDb(0), -58.0},
        {"DC 2046", dcSignalDb(2046), 20.0},
        {"DC 204.6 is 0 dB", dcSignalDb(205), 0.017},
        {"AC 21216", acSignalDb(21216), 20.0},
        // No logarithm below 1: the lowest reading's value, never -inf or nan.
        {"DC 0", dcSignalDb(0), dcSignalDb(1)},
        {"DC negative", dcSignalDb(-300), dcSignalDb(1)},
        {"AC 0", acSignalDb(0), acSignalDb(1)},
        {"AC negative", recordWith({{18, 0x00}, {19, 0x80}}).acSignalDb(), acSignalDb(1)},
        {"input voltage 0", inputVoltage(0), 50.0},
        {"input voltage 128", recordWith({{17, 128}}).inputVoltage(), 25.0},
        {"input current 128", recordWith({{29, 128}}).inputCurrent(), 2.5 * 99.5025},
    };
    for (const Case& c : cases) {
        // Every conversion must be finite, including the clamped readings below 1.
        EXPECT_TRUE(std::isfinite(c.actual)) << c.what;
        EXPECT_NEAR(c.actual, c.expected, 1e-3) << c.what;
    }
    // These are the clamped floors: 20·log10(1/204.6) ≈ −46.218 and 20·log10(1/2121.6) ≈ −66.533.
    EXPECT_NEAR(dcSignalDb(0), -46.218, 0.001);
    EXPECT_NEAR(acSignalDb(0), -66.533, 0.001);
}

TEST(StatusRecord, ConvertsGainsOnTheirChannel) {
    struct Case {
        uint8_t flags;     // byte 10: bit 1 high-gain channel
        uint8_t fileFlags; // byte 22: bit 6 high-gain channel for max auto gain
        uint8_t gainCode;
        uint8_t maxCode;
        double gain;
        double maxAutoGain;
    };
    // On the low channel gain code 25 gives 100.25. The high channel multiplies by ten, and 1002.5
    // is capped at 1000. Code 255 would go below zero and gives 0, and code 0 on the high channel
    // hits the 1000 cap. Max auto gain takes its channel from bit 6 of byte 22, so the last row
    // keeps the low-channel 77.3 while byte 10 selects high gain.
    const Case cases[] = {
        {0x00, 0x00, 25, 251, 100.25, 100.0}, {0x02, 0x40, 25, 251, 1000.0, 1000.0}, // 1002.5 limited
        {0x00, 0x00, 247, 25, 0.35, 0.35},    {0x02, 0x40, 247, 25, 3.5, 3.5},
        {0x00, 0x00, 255, 200, 0.0, 77.3},  // negative gain limited to 0
        {0x02, 0x00, 0, 200, 1000.0, 77.3}, // max auto gain follows byte 22, not byte 10
    };
    for (const Case& c : cases) {
        const StatusRecord record =
            recordWith({{10, c.flags}, {22, c.fileFlags}, {8, c.gainCode}, {28, c.maxCode}});
        EXPECT_NEAR(record.gain(), c.gain, 1e-9) << int(c.gainCode);
        EXPECT_NEAR(record.maxAutoGain(), c.maxAutoGain, 1e-9) << int(c.maxCode);
    }
}

TEST(StatusRecord, TemperatureText) {
    struct Case {
        uint8_t raw;
        int celsius;
        const char* text;
    };
    // Byte 16 is signed, so 0xF6 is −10 and 0x80 is −128. Fahrenheit is truncated toward zero: 127
    // C is 260.6, shown as 260, and −17 C is 1.4, shown as 1.
    const Case cases[] = {
        {0xF6, -10, "-10 C  (14 F)"}, {25, 25, "25 C  (77 F)"},    {0xEE, -18, "-18 C  (0 F)"},
        {0xEC, -20, "-20 C  (-4 F)"}, {0xEF, -17, "-17 C  (1 F)"}, {0x80, -128, "-128 C  (-198 F)"},
        {127, 127, "127 C  (260 F)"},
    };
    for (const Case& c : cases) {
        const StatusRecord record = recordWith({{16, c.raw}});
        EXPECT_EQ(record.temperatureC(), c.celsius);
        EXPECT_EQ(record.temperatureText(), c.text);
    }
}

TEST(StatusRecord, FlagsHardwareFaultsAndFile) {
    // Byte 3 = 2 selects file C, and the alternating bits of 0x55 in byte 10 make neighbouring
    // flags differ. Byte 11 = 0x15 has high nibble 1. Bytes 12 to 15 are read low byte first as
    // the fault word 0x00480080. Bytes 24 and 25 hold 0xFFFE, a signed −2.
    StatusRecord record =
        recordWith({{3, 2}, {10, 0x55}, {11, 0x15}, {12, 0x80}, {14, 0x48}, {24, 0xFE}, {24 + 1, 0xFF}});
    EXPECT_EQ(record.activeFileLetter(), 'C');
    EXPECT_TRUE(record.flameOn());
    EXPECT_FALSE(record.highGain());
    EXPECT_TRUE(record.autoGain());
    EXPECT_FALSE(record.railLogicPassed());
    EXPECT_TRUE(record.mainsLogicPassed());
    EXPECT_FALSE(record.flameLogicPassed());
    EXPECT_TRUE(record.solarLogicPassed());
    EXPECT_EQ(record.hardwareGeneration(), 1);
    EXPECT_EQ(record.signalScaleBottom(), -54);
    EXPECT_TRUE(record.hasExtendedHardware());
    EXPECT_EQ(record.faultWord(), 0x00480080u);
    EXPECT_TRUE(record.criticalFault());
    EXPECT_TRUE(record.overTemperatureWarning());
    EXPECT_TRUE(record.remoteFileSelectError());
    EXPECT_EQ(record.shutterResults(), -2);

    // Only file indices 0 to 3 have letters, and any larger index shows '?'.
    for (const auto& [file, letter] : {std::pair{0, 'A'}, {3, 'D'}, {4, '?'}, {255, '?'}}) {
        record.bytes[3] = static_cast<uint8_t>(file);
        EXPECT_EQ(record.activeFileLetter(), letter) << file;
    }
    // The scale bottom follows the high nibble of byte 11: 0 gives −42, 1 gives −54 and anything
    // higher gives −66. Extended hardware starts at nibble 1.
    for (const auto& [hardware, bottom, extended] : {std::tuple{0x05, -42, false},
                                                     {0x0F, -42, false},
                                                     {0x10, -54, true},
                                                     {0x25, -66, true},
                                                     {0xF0, -66, true}}) {
        record.bytes[11] = static_cast<uint8_t>(hardware);
        EXPECT_EQ(record.signalScaleBottom(), bottom) << hardware;
        EXPECT_EQ(record.hasExtendedHardware(), extended) << hardware;
    }
}

TEST(StatusRecord, RefusesAnythingButFortyFourBytes) {
    const std::vector<uint8_t> buffer(450, 0x5A);
    for (const std::size_t size : {0u, 1u, 43u, 45u, 192u, 450u}) {
        EXPECT_FALSE(StatusRecord::fromBytes(std::span(buffer).first(size)).has_value()) << size;
    }
    const auto record = StatusRecord::fromBytes(std::span(buffer).first(44));
    ASSERT_TRUE(record.has_value());
    // Every byte is 0x5A, so the reason code reads 0x5A wherever it sits.
    EXPECT_EQ(record->reasonCode(), 0x5A);
}

// The reply is filled with 0, 1, 2, …, so each byte's value shows its offset modulo 256. Byte 2 is
// the asked file and the spectrum starts at offset 4. The embedded status starts at 132 and the
// file record runs from 176 to 188. Signal samples start at 192 and exist only in the longer
// reply.
TEST(StatusWithData, SplitsTheReplyIntoItsParts) {
    std::vector<uint8_t> reply(SIGNAL_DATA_SIZE);
    std::iota(reply.begin(), reply.end(), uint8_t{0});
    reply[2] = 1;                 // file B asked for
    reply[4] = 0xF6;              // first spectrum bin: -10 dB
    reply[DATA_STATUS + 3] = 1;   // active file B
    reply[DATA_STATUS + 16] = 25; // temperature in the embedded status

    for (const std::size_t size : {FILE_STATUS_SIZE, SIGNAL_DATA_SIZE}) {
        const auto data = StatusWithData::fromBytes(std::span(reply).first(size));
        ASSERT_TRUE(data.has_value()) << size;
        EXPECT_EQ(data->bytes().size(), size);
        EXPECT_EQ(data->fileIndex(), 1);
        EXPECT_TRUE(data->fileIsActive());
        EXPECT_EQ(data->spectrumDb()[0], -10);
        // The last of the 128 bins sits at offset 131, and its value 131 is read as a signed byte.
        EXPECT_EQ(data->spectrumDb()[127], static_cast<int8_t>(131));
        EXPECT_EQ(data->status().temperatureC(), 25);
        const StatusRecord status = data->status();
        EXPECT_TRUE(std::equal(status.bytes.begin(), status.bytes.end(), reply.begin() + 132));
        const auto fileRecord = data->fileRecordBytes();
        EXPECT_TRUE(std::equal(fileRecord.begin(), fileRecord.end(), reply.begin() + 176));
        EXPECT_EQ(data->fileRecordBytes().back(), 188);
    }

    const auto withSignal = StatusWithData::fromBytes(reply);
    ASSERT_EQ(withSignal->signalSamples().size(), SIGNAL_SAMPLES);
    EXPECT_EQ(withSignal->signalSamples().front(), 192);
    // The last sample is at offset 447, which iota wrapped to 447 mod 256.
    EXPECT_EQ(withSignal->signalSamples().back(), static_cast<uint8_t>(447));
    EXPECT_TRUE(StatusWithData::fromBytes(std::span(reply).first(FILE_STATUS_SIZE))->signalSamples().empty());

    reply[DATA_STATUS + 3] = 0;
    EXPECT_FALSE(StatusWithData::fromBytes(reply)->fileIsActive());
}

TEST(StatusWithData, RefusesOtherSizes) {
    const std::vector<uint8_t> buffer(451, 0);
    // One byte on either side of each accepted size is refused, as are the status and identity
    // sizes.
    for (const std::size_t size : {0u, 44u, 191u, 193u, 256u, 449u, 451u}) {
        EXPECT_FALSE(StatusWithData::fromBytes(std::span(buffer).first(size)).has_value()) << size;
    }
}
