/*
 * Checks the steps that turn a settings image read from the scanner into a write. Each prepare
 * function stamps the same header with an operation selector and changes only its own bytes. Every
 * such test therefore starts from readImage, copies the image as the expectation, applies
 * expectHeader plus the bytes the operation should alter, and compares whole images. Alongside
 * these it checks the pure helpers that decide values: calibration codes from two current
 * readings, the typed milliamp parser, the output 2 source and relay bit mappings with the choices
 * each model offers, and the remote file select modes.
 */
#include "core/settings/ConfigWrite.h"
#include "core/settings/CurrentCalibration.h"
#include "core/settings/OutputConfiguration.h"
#include "core/settings/RemoteFileSelect.h"

#include <gtest/gtest.h>

namespace core::settings {
namespace {

// An image as read from a scanner: every byte set, so that any byte a write
// preparation touches by mistake differs from the expectation.
SettingsImage readImage() {
    SettingsImage image;
    for (std::size_t i = 0; i < SettingsImage::SIZE; ++i) {
        // The pattern 0x80 + i * 13 wraps in uint8_t, and because 13 is odd, any 256 consecutive
        // bytes get distinct values. A write that shifts or swaps a field therefore also shows up
        // in the comparison.
        image.bytes[i] = static_cast<uint8_t>(0x80 + i * 13);
    }
    // Bytes 1 and 2 get values unlike the 0x47 and 0x00 that expectHeader puts there, so a header
    // step that skips either byte fails the comparison.
    image.bytes[1] = 0x41;
    image.bytes[2] = 0xEE;
    return image;
}

// What every configuration write header changes.
void expectHeader(SettingsImage& expected, uint16_t selector) {
    // Bytes 1, 2 and 76 take the same values whatever the selector; only bytes 4 and 5 vary.
    expected.bytes[1] = 0x47;
    expected.bytes[2] = 0x00;
    // The selector is stored low byte first: 0x0800 puts 0x00 in byte 4 and 0x08 in byte 5.
    expected.bytes[4] = static_cast<uint8_t>(selector & 0xFF);
    expected.bytes[5] = static_cast<uint8_t>(selector >> 8);
    expected.bytes[76] = 0x0F;
}

TEST(ConfigWrite, SelectorsOfTheOperations) {
    // Pins the selector values, because every test below builds its expected header from these
    // same constants and would agree with a wrong one.
    EXPECT_EQ(SELECTOR_COMMON_DATA, 0x0045);
    EXPECT_EQ(SELECTOR_FIRST_OUTS, 0x0800);
    EXPECT_EQ(SELECTOR_OUTPUTS, 0x0200);
    EXPECT_EQ(SELECTOR_MERGED_RESTORE, 0x8000);
}

TEST(ConfigWrite, HeaderChangesOnlyItsFiveBytes) {
    for (const uint16_t selector :
         {SELECTOR_COMMON_DATA, SELECTOR_FIRST_OUTS, SELECTOR_OUTPUTS, SELECTOR_MERGED_RESTORE}) {
        SettingsImage image = readImage();
        SettingsImage expected = image;
        expectHeader(expected, selector);
        prepareConfigWrite(image, selector);
        EXPECT_EQ(image, expected) << selector;
        // selector() must read back the value just written, which ties the accessor to bytes 4 and
        // 5.
        EXPECT_EQ(image.selector(), selector);
    }
}

TEST(ClearFaults, KeepsOnlyTheTemperatureLockoutAndItsCriticalError) {
    struct Case {
        uint32_t faults;
        uint32_t kept;
    };
    // Bit 31 survives on its own, but bit 7 survives only together with bit 31. The second and
    // fourth cases drop bit 7 when bit 31 is absent, and all bits set leaves 0x80000080.
    for (const Case c : {Case{(1u << 0) | (1u << 7) | (1u << 31), (1u << 7) | (1u << 31)},
                         Case{(1u << 1) | (1u << 7) | (1u << 19), 0}, Case{1u << 31, 1u << 31},
                         Case{1u << 7, 0}, Case{0xFFFFFFFF, 0x80000080}, Case{0, 0}}) {
        SettingsImage image = readImage();
        image.setFaultCode(c.faults);
        SettingsImage expected = image;
        expected.setFaultCode(c.kept);
        // Clearing faults goes out under the common data selector.
        expectHeader(expected, SELECTOR_COMMON_DATA);
        prepareClearFaultsWrite(image);
        EXPECT_EQ(image, expected) << std::hex << c.faults;
    }
}

TEST(ClearFirstOuts, ZeroesPointerAndRecordsOnly) {
    SettingsImage image = readImage();
    SettingsImage expected = image;
    // The inclusive range 88 to 213 is 126 bytes. Bytes 87 and 214 keep their readImage values,
    // which the whole-image comparison checks.
    for (std::size_t i = 88; i <= 213; ++i) {
        expected.bytes[i] = 0;
    }
    expectHeader(expected, SELECTOR_FIRST_OUTS);
    prepareClearFirstOutsWrite(image);
    EXPECT_EQ(image, expected);
    // The first-out pointer lies inside the cleared range, so it reads back as zero.
    EXPECT_EQ(image.firstOutPointer(), 0);
}

TEST(CurrentCalibration, WorkedExample) {
    const auto calibration = calibrationFromReadings(20.0f, 4.0f);
    ASSERT_TRUE(calibration);
    EXPECT_EQ(calibration->slopeCode, -5625);
    // The slope code is stored as two's complement: 65536 - 5625 = 59911 = 0xEA07.
    EXPECT_EQ(static_cast<uint16_t>(calibration->slopeCode), 0xEA07);
    EXPECT_EQ(calibration->offsetCode, 23250);
}

TEST(CurrentCalibration, WritesSlopeAndOffsetOfTheChosenOutput) {
    const CurrentCalibration calibration{-5625, 23250};
    struct Case {
        CurrentOutput output;
        std::size_t slope;
        std::size_t offset;
    };
    // The second output's fields sit eight bytes below the first's: slope at 218 and offset at
    // 220, against 226 and 228.
    for (const Case c : {Case{CurrentOutput::First, 226, 228}, Case{CurrentOutput::Second, 218, 220}}) {
        SettingsImage image = readImage();
        SettingsImage expected = image;
        // Both codes are written low byte first: the slope 0xEA07 as 0x07 then 0xEA, and the
        // offset 23250 = 0x5AD2 as 0xD2 then 0x5A.
        expected.bytes[c.slope] = 0x07;
        expected.bytes[c.slope + 1] = 0xEA;
        expected.bytes[c.offset] = 23250 & 0xFF;
        expected.bytes[c.offset + 1] = 23250 >> 8;
        expectHeader(expected, SELECTOR_OUTPUTS);
        prepareCalibrationWrite(image, c.output, calibration);
        EXPECT_EQ(image, expected) << c.slope;
    }
}

TEST(CurrentCalibration, ReadingsJustInsideTheLimitsAreAccepted) {
    // 29.9 and 11.9 sit just under the refused 30.0 and 12.0 of the next test. EXPECT_NEAR allows
    // one count of rounding in the float-to-code conversion.
    const auto calibration = calibrationFromReadings(29.9f, 11.9f);
    ASSERT_TRUE(calibration);
    EXPECT_NEAR(calibration->slopeCode, -5000, 1);
    EXPECT_NEAR(calibration->offsetCode, 26950, 1);
}

TEST(CurrentCalibration, ReadingsOutsideTheLimitsAreRefused) {
    struct Case {
        float high;
        float low;
    };
    // Each case breaks a limit: a high reading of 30.0 or more, or of 10.0; a low reading of 12.0,
    // 0.5 or below zero; or both readings at zero.
    for (const Case c : {Case{30.0f, 4.0f}, Case{20.0f, 12.0f}, Case{10.0f, 4.0f}, Case{20.0f, 0.5f},
                         Case{0.0f, 0.0f}, Case{35.0f, 4.0f}, Case{20.0f, -1.0f}}) {
        EXPECT_EQ(calibrationFromReadings(c.high, c.low), std::nullopt) << c.high << " / " << c.low;
    }
}

// Readings inside their own limits can still be nonsense: the high one below
// the low one, equal ones (a division by zero), or so close together that the
// slope does not fit its 16 bits. None of them may reach the scanner.
TEST(CurrentCalibration, ReadingsThatGiveNoUsableCodesAreRefused) {
    struct Case {
        float high;
        float low;
    };
    // 10.5 and 8.0 are refused while 11.0 and 8.0 pass, so a 2.5 mA spread is too narrow for the
    // slope code and a 3.0 mA spread is wide enough.
    for (const Case c : {Case{11.0f, 11.5f}, Case{11.0f, 11.0f}, Case{12.0f, 11.9f}, Case{10.5f, 8.0f}}) {
        EXPECT_EQ(calibrationFromReadings(c.high, c.low), std::nullopt) << c.high << " / " << c.low;
    }
    EXPECT_TRUE(calibrationFromReadings(11.0f, 8.0f));
}

TEST(CurrentCalibration, MilliampsFromTypedText) {
    struct Case {
        const char* text;
        float value;
    };
    // The parser takes a leading number and ignores what follows, as with "12.5mA". Text without a
    // number, NaN, infinity and out-of-range values all give 0. Negative values come through, and
    // calibrationFromReadings refuses them later.
    for (const Case c : {Case{"20.0", 20.0f}, Case{"  4", 4.0f}, Case{"+3.5", 3.5f}, Case{"-2", -2.0f},
                         Case{"12.5mA", 12.5f}, Case{"1e1", 10.0f}, Case{"abc", 0.0f}, Case{"", 0.0f},
                         Case{"nan", 0.0f}, Case{"inf", 0.0f}, Case{"1e99", 0.0f}}) {
        EXPECT_FLOAT_EQ(milliampsFromText(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Output2Mapping, PreselectionFromTheStoredBits) {
    struct Case {
        uint8_t value;
        std::optional<Output2Source> source;
    };
    // Only the low bits decide: 0xF0 and 0xE8 map like 0x00 and 0x08. Any other low pattern, such
    // as 0x01, 0x04, 0x0A or 0x0C, has no source.
    for (const Case c : {Case{0x00, Output2Source::Gain}, Case{0x02, Output2Source::Temperature},
                         Case{0x08, Output2Source::ReplicateOutput1}, Case{0x0A, std::nullopt},
                         Case{0x01, std::nullopt}, Case{0x04, std::nullopt}, Case{0x0C, std::nullopt},
                         Case{0xF0, Output2Source::Gain}, Case{0xE8, Output2Source::ReplicateOutput1}}) {
        EXPECT_EQ(output2Preselection(c.value), c.source) << std::hex << int{c.value};
    }
}

TEST(Output2Mapping, EachChoiceSetsItsBitsAndKeepsTheRelayBits) {
    struct Case {
        std::optional<Output2Source> source;
        uint8_t result;
    };
    // 0xE7 starts with bits 5 to 7 and the low three bits set. A source clears the low bits and
    // sets its own pattern, so Gain gives 0xE0, while no source leaves 0xE7.
    for (const Case c : {Case{Output2Source::Gain, 0xE0}, Case{Output2Source::Temperature, 0xE2},
                         Case{Output2Source::ReplicateOutput1, 0xE8}, Case{std::nullopt, 0xE7}}) {
        SettingsImage image = readImage();
        image.setOutputConfiguration(0xE7);
        SettingsImage expected = image;
        // Byte 217 is the output configuration byte that setOutputConfiguration fills.
        expected.bytes[217] = c.result;
        expectHeader(expected, SELECTOR_OUTPUTS);
        prepareOutput2MappingWrite(image, c.source);
        EXPECT_EQ(image, expected) << std::hex << int{c.result};
    }
}

TEST(Output2Mapping, NoChoiceWritesTheByteUnchanged) {
    SettingsImage image = readImage();
    image.setOutputConfiguration(0x0A);
    ASSERT_EQ(output2Preselection(image.outputConfiguration()), std::nullopt);
    // The no-source preselection of an unmapped byte is passed straight back to the write, which
    // still goes out under the outputs selector.
    prepareOutput2MappingWrite(image, output2Preselection(image.outputConfiguration()));
    EXPECT_EQ(image.outputConfiguration(), 0x0A);
    EXPECT_EQ(image.selector(), SELECTOR_OUTPUTS);
}

TEST(Output2Mapping, ReplicateOnlyOnModelsThreeAndFour) {
    for (const int model : {1, 2, 3, 4}) {
        // ReplicateOutput1 is offered from model 3 up; gain and temperature are offered on all
        // four models.
        EXPECT_EQ(output2SourceOffered(Output2Source::ReplicateOutput1, model), model >= 3) << model;
        EXPECT_TRUE(output2SourceOffered(Output2Source::Gain, model));
        EXPECT_TRUE(output2SourceOffered(Output2Source::Temperature, model));
    }
}

TEST(Relays, ClicksOnTheFourChoices) {
    // RelayConfiguration fields are, in order, mimicFlame, reverseFlame and openMeansNoFault, as
    // the failure message in ShownChoice names them.
    const RelayConfiguration all{true, true, true};
    const RelayConfiguration openOnly{false, false, true};
    // ClosedMeansNoFault clears all three flags, and OpenMeansNoFault leaves only the open flag.
    // MimicFlame and ReverseFlame set their own flag, clear the other flame flag and keep
    // openMeansNoFault as it was.
    EXPECT_EQ(chooseRelay(all, RelayChoice::ClosedMeansNoFault), RelayConfiguration{});
    EXPECT_EQ(chooseRelay(all, RelayChoice::OpenMeansNoFault), openOnly);
    EXPECT_EQ(chooseRelay(openOnly, RelayChoice::MimicFlame), (RelayConfiguration{true, false, true}));
    EXPECT_EQ(chooseRelay(RelayConfiguration{}, RelayChoice::MimicFlame),
              (RelayConfiguration{true, false, false}));
    EXPECT_EQ(chooseRelay(all, RelayChoice::ReverseFlame), (RelayConfiguration{false, true, true}));
    EXPECT_EQ(chooseRelay(RelayConfiguration{true, false, false}, RelayChoice::ReverseFlame),
              (RelayConfiguration{false, true, false}));
}

TEST(Relays, ShownChoice) {
    struct Case {
        RelayConfiguration configuration;
        int model;
        std::optional<RelayChoice> shown;
    };
    // A choice is shown only if the flags match it and the model offers it. Model 4 offers neither
    // flame choice, so {true, false, false} shows nothing there. Both flame flags at once match no
    // choice on any model.
    for (const Case& c :
         {Case{{}, 3, RelayChoice::ClosedMeansNoFault},
          Case{{false, false, true}, 3, RelayChoice::OpenMeansNoFault},
          Case{{true, false, false}, 3, RelayChoice::MimicFlame},
          Case{{true, false, true}, 3, RelayChoice::MimicFlame},
          Case{{false, true, false}, 3, RelayChoice::ReverseFlame},
          Case{{true, true, false}, 3, std::nullopt}, Case{{true, false, false}, 4, std::nullopt},
          Case{{false, true, true}, 4, std::nullopt},
          Case{{false, false, true}, 4, RelayChoice::OpenMeansNoFault}}) {
        EXPECT_EQ(shownRelayChoice(c.configuration, c.model), c.shown)
            << c.configuration.mimicFlame << c.configuration.reverseFlame << c.configuration.openMeansNoFault
            << " model " << c.model;
    }
}

TEST(Relays, ChoicesOfferedPerModel) {
    using enum RelayChoice;
    struct Case {
        int model;
        bool closed, open, mimic, reverse;
    };
    // Models 1 and 2 offer closed and mimic, model 3 offers all four, and model 4 offers closed
    // and open.
    for (const Case c : {Case{1, true, false, true, false}, Case{2, true, false, true, false},
                         Case{3, true, true, true, true}, Case{4, true, true, false, false}}) {
        EXPECT_EQ(relayChoiceOffered(ClosedMeansNoFault, c.model), c.closed) << c.model;
        EXPECT_EQ(relayChoiceOffered(OpenMeansNoFault, c.model), c.open) << c.model;
        EXPECT_EQ(relayChoiceOffered(MimicFlame, c.model), c.mimic) << c.model;
        EXPECT_EQ(relayChoiceOffered(ReverseFlame, c.model), c.reverse) << c.model;
    }
}

TEST(Relays, WriteSetsBitsFiveToSevenAndKeepsTheSourceBits) {
    SettingsImage image = readImage();
    // 0x4A has only bit 6 set among bits 5 to 7, which reads as reverseFlame. Writing mimic and
    // open sets bits 5 and 7 and keeps the low 0x0A, giving 0xAA.
    image.setOutputConfiguration(0x4A);
    EXPECT_EQ(relayConfiguration(image), (RelayConfiguration{false, true, false}));
    SettingsImage expected = image;
    expected.bytes[217] = 0xAA;
    expectHeader(expected, SELECTOR_OUTPUTS);
    prepareRelayWrite(image, {true, false, true});
    EXPECT_EQ(image, expected);
    EXPECT_EQ(relayConfiguration(image), (RelayConfiguration{true, false, true}));
}

TEST(RemoteFileSelect, PreselectionByVariant) {
    struct Case {
        uint8_t value;
        bool offersInputs;
        std::optional<RemoteFileSelectMode> mode;
    };
    using enum RemoteFileSelectMode;
    // A set 0x10 or 0x20 bit marks the variant that offers inputs. There the low two bits read 00
    // as disabled, 01 as two inputs, 11 as four inputs, and 10 as no mode. Without inputs, bit 0
    // alone reads as enabled or disabled.
    for (const Case c :
         {Case{0x21, true, TwoInputs}, Case{0x23, true, FourInputs}, Case{0x20, true, Disabled},
          Case{0x22, true, std::nullopt}, Case{0x10, true, Disabled}, Case{0x01, false, Enabled},
          Case{0x03, false, Enabled}, Case{0x00, false, Disabled}, Case{0x02, false, Disabled}}) {
        // A default-constructed image is enough here, since only the remote file select byte is
        // read.
        SettingsImage image;
        image.setRemoteFileSelect(c.value);
        EXPECT_EQ(remoteFileSelectOffersInputs(image), c.offersInputs) << std::hex << int{c.value};
        EXPECT_EQ(remoteFileSelectPreselection(image), c.mode) << std::hex << int{c.value};
    }
}

TEST(RemoteFileSelect, WriteSetsTheModeBitsOnly) {
    struct Case {
        uint8_t before;
        RemoteFileSelectMode mode;
        uint8_t after;
    };
    using enum RemoteFileSelectMode;
    // With inputs the write sets bits 0 and 1; without, it sets only bit 0. So under Disabled,
    // 0x02 keeps bit 1 and 0x03 becomes 0x02.
    for (const Case c : {Case{0x21, FourInputs, 0x23}, Case{0x23, TwoInputs, 0x21},
                         Case{0x20, TwoInputs, 0x21}, Case{0x23, Disabled, 0x20}, Case{0x02, Disabled, 0x02},
                         Case{0x03, Disabled, 0x02}, Case{0x00, Enabled, 0x01}, Case{0x01, Enabled, 0x01}}) {
        SettingsImage image = readImage();
        image.setRemoteFileSelect(c.before);
        SettingsImage expected = image;
        // The remote file select value lives in byte 63 and goes out under the common data
        // selector.
        expected.bytes[63] = c.after;
        expectHeader(expected, SELECTOR_COMMON_DATA);
        prepareRemoteFileSelectWrite(image, c.mode);
        EXPECT_EQ(image, expected) << std::hex << int{c.before} << " -> " << int{c.after};
    }
}

} // namespace
} // namespace core::settings
