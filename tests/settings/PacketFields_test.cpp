// The settings packet's field table and what field values mean on a line.
#include "settings/PacketFields.h"

#include "settings/ValueLists.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

TEST(PacketFields, FieldsInPacketOrderEachWithItsValueOrList) {
    std::string keys;
    for (const PacketField& f : packetFields())
        keys += std::string(f.key) + " ";
    // The packet order is not the settings file's order: fe comes before le and lh here but after
    // them in the file.
    EXPECT_EQ(keys, "bd pr tm kr fe le lh tp bt hk ht au ora nm ");
    // Positions count from 0, and a key outside the table gives the field count, one past the last
    // position.
    EXPECT_EQ(packetFieldPosition("ht"), 10u);
    EXPECT_EQ(packetFieldPosition("or"), kPacketFieldCount); // the file's name is no packet key

    DisplaySettings s;
    // The baud rate goes out as the rate itself, so index 7 becomes 19200, while the other lists
    // give their index and booleans give 0 or 1.
    s.bd = 7;
    s.ht = "HIBA";
    s.au = false;
    std::string values;
    for (const PacketField& f : packetFields())
        values += packetFieldValue(f, s) + ",";
    EXPECT_EQ(values, "19200,3,13,13,0,0,0,0,0,114,HIBA,0,0,0,");
}

struct FrameCase {
    int index;
    int dataBits;
    char parity; // 0: no such index
    int stopBits;
};
class FrameFormat : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameFormat, DecodesTheIndexAsTheListReadsIt) {
    const FrameCase& c = GetParam();
    const auto f = frameFormat(c.index);
    if (c.parity == 0) {
        EXPECT_FALSE(f);
        return;
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dataBits, c.dataBits);
    EXPECT_EQ(f->parity, c.parity);
    EXPECT_EQ(f->stopBits, c.stopBits);
    // Ties the decoded frame to the text of the list, so the two cannot drift apart at the indexes
    // tried: index 10 decodes to 7, E, 1 and must read 7E1.
    EXPECT_EQ(frameFormats()[static_cast<std::size_t>(c.index)],
              std::string({static_cast<char>('0' + c.dataBits), c.parity,
                           static_cast<char>('0' + c.stopBits)}));
}

INSTANTIATE_TEST_SUITE_P(Indexes, FrameFormat,
                         ::testing::Values(FrameCase{0, 5, 'N', 1}, FrameCase{3, 8, 'N', 1},
                                           FrameCase{7, 8, 'N', 2}, FrameCase{10, 7, 'E', 1},
                                           FrameCase{23, 8, 'O', 2}, FrameCase{-1, 0, 0, 0},
                                           FrameCase{24, 0, 0, 0}));

TEST(PacketFields, BaudRateOfAnIndexIsItsItemAsANumber) {
    EXPECT_EQ(baudRate(0), 300u);
    EXPECT_EQ(baudRate(5), 9600u);
    EXPECT_EQ(baudRate(10), 57600u);
    EXPECT_EQ(baudRate(-1), std::nullopt);
    EXPECT_EQ(baudRate(11), std::nullopt);
}

TEST(PacketFields, UploadBaudOfADisplayVersion) {
    EXPECT_EQ(UploadBaud(kOldDisplayVersion), 2400u);
    EXPECT_EQ(UploadBaud(kNewDisplayVersion), 9600u);
    // -1, the value a too low ve is clamped to on loading, gets the same rate as the new display.
    EXPECT_EQ(UploadBaud(-1), 9600u);
}

} // namespace
} // namespace lx40
