// Where each of a monitor's messages goes, and how the broker keeps it.
#include "bridge/TopicMap.h"

#include <gtest/gtest.h>

namespace bridge {
namespace {

TEST(TopicMap, EachKindOfMessageHasItsTopicQosAndRetention) {
    const TopicMap topics("plant/boiler");
    // States, the online flag and the info are published with QoS 1 and retained, so a new
    // subscriber gets the latest. Log entries are QoS 1 but not retained.
    EXPECT_EQ(topics.scannerState(12, "{}"), (Publication{"plant/boiler/scanner/12", "{}", 1, true}));
    EXPECT_EQ(topics.online(true), (Publication{"plant/boiler/online", "true", 1, true}));
    EXPECT_EQ(topics.online(false), (Publication{"plant/boiler/online", "false", 1, true}));
    EXPECT_EQ(topics.info("{\"scanners\":3}"),
              (Publication{"plant/boiler/info", "{\"scanners\":3}", 1, true}));
    EXPECT_EQ(topics.logEntry("  1   Burner 1"),
              (Publication{"plant/boiler/log", "  1   Burner 1", 1, false}));
}

TEST(TopicMap, TrailingSlashesOfThePrefixMakeNoEmptyLevel) {
    // Every trailing slash is stripped, so joining gives "plant/kiln/online" rather than
    // "plant/kiln//online".
    EXPECT_EQ(TopicMap("plant/kiln//").prefix(), "plant/kiln");
    EXPECT_EQ(TopicMap("plant/kiln/").online(true).topic, "plant/kiln/online");
}

TEST(TopicMap, DefaultPrefixIsTheNetworkFilesNameWithoutItsExtension) {
    EXPECT_EQ(defaultPrefix("Boiler.grf"), "sptcomm/Boiler");
    EXPECT_EQ(defaultPrefix("/var/lib/sptcomm/Line 2.grf"), "sptcomm/Line 2");
    // Only the network file's own extension goes.
    EXPECT_EQ(defaultPrefix("plant.v2.grf"), "sptcomm/plant.v2");
    EXPECT_EQ(defaultPrefix("Boiler.old"), "sptcomm/Boiler.old");
}

} // namespace
} // namespace bridge
