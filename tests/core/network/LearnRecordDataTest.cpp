/*
 * Checks that storeLearnData and learnDataOf carry every LearnData field through the learn record
 * of one address in a NetworkRecord and back, reading through a const view. It also checks that
 * the flags land in the record's own accessors and that the neighbouring address is left alone.
 */
#include "core/network/LearnRecordData.h"

#include "core/network/NetworkRecord.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using core::analysis::LearnData;
using namespace core::network;

// Both learned flags are set, the two arrays get different fills, and one element stands out, so a
// swapped or shifted copy would fail the comparison.
LearnData learned() {
    LearnData data;
    data.learnedFile = 2;
    data.flameOnLearned = true;
    data.flameOffLearned = true;
    data.flameOn.fill(-20);
    data.flameOn[30] = -3;
    data.flameOff.fill(-40);
    data.discrimination = 37;
    data.bandwidth = 12;
    data.threshold = -21;
    data.frequency = 60;
    data.gain = 4.25F;
    data.highGainChannel = true;
    // The flags alternate, so a swapped or shifted check would show.
    data.logicDisabled = {false, true, false, true};
    data.lamp = true;
    data.sampleCount = 60;
    data.unsavedLearning = true;
    return data;
}

TEST(LearnRecordData, EveryLearnedValueSurvivesTheRecord) {
    const auto record = std::make_unique<NetworkRecord>();
    const LearnData data = learned();
    storeLearnData(record->learn(5), data);
    const LearnData back = learnDataOf(std::as_const(*record).learn(5));
    EXPECT_EQ(back.learnedFile, 2);
    EXPECT_TRUE(back.flameOnLearned && back.flameOffLearned && back.highGainChannel && back.lamp &&
                back.unsavedLearning);
    EXPECT_EQ(back.flameOn, data.flameOn);
    EXPECT_EQ(back.flameOff, data.flameOff);
    EXPECT_EQ(back.discrimination, 37);
    EXPECT_EQ(back.bandwidth, 12);
    EXPECT_EQ(back.threshold, -21);
    EXPECT_EQ(back.frequency, 60);
    EXPECT_FLOAT_EQ(back.gain, 4.25F);
    EXPECT_EQ(back.logicDisabled, data.logicDisabled);
    EXPECT_EQ(back.sampleCount, 60);
    // Flags land where the record keeps them, not elsewhere.
    EXPECT_TRUE(std::as_const(*record).learn(5).logicDisabled(LogicCheck::Flame));
    EXPECT_FALSE(std::as_const(*record).learn(5).logicDisabled(LogicCheck::Solar));
    EXPECT_FALSE(std::as_const(*record).learn(4).flameOnLearned());
}

} // namespace
