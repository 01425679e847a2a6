// The receiver against the packet builders: every packet they can produce reads back to the same
// values, however the stream is split; anything else comes out malformed with its reason.
#include "display/PacketReceiver.h"
#include "settings/SettingsPacket.h"
#include "settings/ValueLists.h"

#include <gtest/gtest.h>

#include <random>

using namespace lx40;

namespace {

// The fields the packet carries.
void expectSameFields(const DisplaySettings& got, const DisplaySettings& want) {
    // These are EXPECT checks, so one run reports each field that differs. A field added to the
    // packet needs its own line here, or a round trip that loses it still passes.
    EXPECT_EQ(got.bd, want.bd);
    EXPECT_EQ(got.pr, want.pr);
    EXPECT_EQ(got.tm, want.tm);
    EXPECT_EQ(got.kr, want.kr);
    EXPECT_EQ(got.fe, want.fe);
    EXPECT_EQ(got.le, want.le);
    EXPECT_EQ(got.lh, want.lh);
    EXPECT_EQ(got.tp, want.tp);
    EXPECT_EQ(got.bt, want.bt);
    EXPECT_EQ(got.hk, want.hk);
    EXPECT_EQ(got.ht, want.ht);
    EXPECT_EQ(got.au, want.au);
    EXPECT_EQ(got.ora, want.ora);
    EXPECT_EQ(got.nm, want.nm);
}

// Every item of every list at least once, the character fields over all 127 codes but the
// comma the builder refuses, and error texts that hold the packet's own marks.
std::vector<DisplaySettings> settingsSweep() {
    std::vector<DisplaySettings> all;
    const int n = static_cast<int>(frameFormats().size());
    for (int i = 0; i < kCharacterCount; ++i) {
        // Code 44 would become tm below, and the builder refuses a comma there, so the ASSERT on
        // built.ok() would end the test.
        if (i == ',')
            continue;
        DisplaySettings s;
        s.bd = i % static_cast<int>(baudRates().size());
        s.pr = i % n;
        s.tm = i;
        // The factor 7 makes kr walk the codes in another order than tm, so swapping the two
        // fields is noticed. At i = 97 the product 679 leaves 44 modulo 127, the comma, and 0 is
        // used instead.
        s.kr = (i * 7) % kCharacterCount == ',' ? 0 : (i * 7) % kCharacterCount;
        s.hk = (i + 44) % kCharacterCount; // 44, the comma, included
        s.fe = i % listSize(ValueList::Brightness);
        s.le = i % listSize(ValueList::CutCount);
        // The offset of 5 keeps lh different from le in each packet; with equal values a mix-up of
        // the two cut counts would go unseen.
        s.lh = (i + 5) % listSize(ValueList::CutCount);
        s.tp = i % listSize(ValueList::DecimalPoint);
        s.bt = i % listSize(ValueList::Font);
        // Periods 2 and 3 together give all four pairs of au and nm within any six consecutive
        // values of i.
        s.au = i % 2 == 0;
        s.nm = i % 3 == 0;
        s.ora = i % listSize(ValueList::ClockMode);
        all.push_back(s);
    }
    // The empty text leaves two commas side by side, "H" equals the tag of a clock packet, and
    // "SÚLY " ends in a blank that must survive. "ŐRÜLT" has five characters but seven bytes in
    // UTF-8, so it passes the limit of 6 only where characters are counted.
    for (const char* ht :
         {"", "HIBÁ", "ŐRÜLT", "SÚLY ", "ERROR1", "H", "-1"}) {
        DisplaySettings s;
        s.ht = ht;
        all.push_back(s);
    }
    return all;
}

} // namespace

TEST(PacketReceiver, EveryBuiltSettingsPacketReadsBackWholeAndByteByByte) {
    for (const DisplaySettings& s : settingsSweep()) {
        const PacketResult built = buildSettingsPacket(s);
        ASSERT_TRUE(built.ok()) << s.ht;
        // The empty packet goes in front, so the settings packet is also read by a receiver that
        // has already finished a packet.
        const std::string stream = std::string(kEmptyPacket) + built.packet;
        for (bool byteByByte : {false, true}) {
            PacketReceiver r;
            // Feed appends to this vector, so in the byte-by-byte pass the results of all calls
            // collect here, and the counts below hold for both passes.
            std::vector<ReceivedPacket> got;
            if (byteByByte)
                for (char c : stream)
                    r.Feed(std::string_view(&c, 1), got);
            else
                r.Feed(stream, got);
            // A fatal check, because the lines below index got[0] and got[1].
            ASSERT_EQ(got.size(), 2u) << built.packet;
            EXPECT_EQ(got[0].kind, PacketKind::Empty);
            ASSERT_EQ(got[1].kind, PacketKind::Settings)
                << built.packet << ": " << got[1].fault.Describe();
            EXPECT_EQ(got[1].raw, built.packet);
            expectSameFields(got[1].settings, s);
            // After the closing '>' the receiver must hold nothing back, without a call to Flush.
            EXPECT_TRUE(r.Idle());
        }
    }
}

TEST(PacketReceiver, EveryClockPacketAndTheTestPacketReadBack) {
    std::string stream;
    // Hours run outside and minutes inside, so packet i stands for i / 60 and i % 60: packet 425
    // is 7:05. The checks below rely on this order.
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            stream += clockPacket(h, m);
    stream += kDisplayTestPacket;
    PacketReceiver r;
    const auto got = r.Feed(stream);
    ASSERT_EQ(got.size(), 24u * 60u + 1u);
    for (int i = 0; i < 24 * 60; ++i) {
        ASSERT_EQ(got[static_cast<std::size_t>(i)].kind, PacketKind::Clock) << i;
        EXPECT_EQ(got[static_cast<std::size_t>(i)].hour, i / 60);
        EXPECT_EQ(got[static_cast<std::size_t>(i)].minute, i % 60);
    }
    EXPECT_EQ(got.back().kind, PacketKind::DisplayTest);
}

TEST(PacketReceiver, ResultDoesNotDependOnHowTheStreamIsSplit) {
    // An error text holding ">" (the settings tool refuses to send one, another PC may not).
    DisplaySettings s;
    // QQQQ is only a marker that occurs nowhere else in the packet. It is swapped for ">" after
    // building, so the error text field reads ",>,". This '>' must not end the packet, though it
    // stands where a packet cut short would end.
    s.ht = "QQQQ";
    std::string settings = buildSettingsPacket(s).packet;
    settings.replace(settings.find("QQQQ"), 4, ">");
    // The stream puts stray bytes at both ends and valid packets next to malformed ones, so a
    // mistake in one packet shows up in its neighbours. The test packet "<,<<>" starts like a
    // field packet and yet holds '<', which elsewhere cuts a packet short.
    const std::string stream = "xx<><,<<>" + settings + "<,9600,3>" +
                               clockPacket(7, 5) + "<,H,24,00,><>junk";
    // Flattens the results to kind and raw bytes, so one string comparison covers number, order
    // and boundaries of the packets. Field values and fault texts are not compared here.
    auto kinds = [](const std::vector<ReceivedPacket>& v) {
        std::string k;
        for (const auto& p : v)
            k += std::string(packetKindName(p.kind)) + "[" + p.raw + "] ";
        return k;
    };
    PacketReceiver whole;
    auto reference = whole.Feed(stream);
    // Nothing follows "junk" to mark its end, so Flush has to hand it out.
    whole.Flush(reference);
    // The unsplit result is checked against a written-out list first; otherwise the loop below
    // could only show that all splits agree, even on a wrong reading.
    EXPECT_EQ(kinds(reference), "malformed[xx] empty[<>] test[<,<<>] settings[" + settings +
                                    "] malformed[<,9600,3>] clock[<,H,7,05,>] "
                                    "malformed[<,H,24,00,>] empty[<>] malformed[junk] ");
    // The cut runs from 1 to size - 1, so both parts hold at least one byte and each boundary
    // between two bytes is tried. The same receiver takes both parts and must carry its state
    // across the calls.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        PacketReceiver r;
        auto got = r.Feed(stream.substr(0, cut));
        r.Feed(stream.substr(cut), got);
        r.Flush(got);
        EXPECT_EQ(kinds(got), kinds(reference)) << "cut at " << cut;
    }
}

struct MalformedCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string bytes;
    std::string reason; // a part of the reason
};

class MalformedPackets : public testing::TestWithParam<MalformedCase> {};

// Only the first packet is judged, since an input may give more: "<,9600,3<>" yields the cut
// packet and then an empty one. Flush brings out inputs that never end, such as "<,9600,3,".
TEST_P(MalformedPackets, ComeOutWithTheirReason) {
    PacketReceiver r;
    auto got = r.Feed(GetParam().bytes);
    r.Flush(got);
    ASSERT_FALSE(got.empty());
    const ReceivedPacket& p = got.front();
    EXPECT_EQ(p.kind, PacketKind::Malformed);
    EXPECT_NE(p.fault.Describe().find(GetParam().reason), std::string::npos) << p.fault.Describe();
    // Raw is compared with as many leading bytes of the input as it holds, because the first
    // packet need not cover the whole input.
    EXPECT_EQ(p.raw, GetParam().bytes.substr(0, p.raw.size()));
    EXPECT_TRUE(r.Idle());
}

// Fourteen fields in the order bd, pr, tm, kr, fe, le, lh, tp, bt, hk, ht, au, ora, nm, with a
// comma after the last one too. The baud rate travels as the rate itself, the frame as its list
// index.
const std::string kDefaults = "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,>";

// The settings rows mostly differ from the default packet in one place, so the reason can only
// come from that place. In clock packets the hour has no leading zero while the minute has two
// digits: "<,H,7,05,>" is valid, "07" and "5" are not.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedPackets,
    testing::Values(
        MalformedCase{"thirteen_fields", "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,>", "13 fields"},
        MalformedCase{"fifteen_fields", "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,0,>",
                      "15 fields"},
        MalformedCase{"no_baud_selected", "<,,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,>",
                      "field 1 (bd) \"\" is not a baud rate"},
        MalformedCase{"baud_not_listed", "<,115200,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,>",
                      "(bd) \"115200\""},
        MalformedCase{"no_frame_selected", "<,9600,-1,13,13,0,0,0,0,0,114,ERROR,1,0,0,>",
                      "field 2 (pr) \"-1\" is not a number"},
        MalformedCase{"frame_out_of_range", "<,9600,24,13,13,0,0,0,0,0,114,ERROR,1,0,0,>",
                      "(pr) 24 is outside 0..23"},
        MalformedCase{"character_127", "<,9600,3,127,13,0,0,0,0,0,114,ERROR,1,0,0,>",
                      "(tm) 127 is outside 0..126"},
        MalformedCase{"leading_zero", "<,9600,3,013,13,0,0,0,0,0,114,ERROR,1,0,0,>",
                      "(tm) \"013\" is not a number"},
        MalformedCase{"cut_21", "<,9600,3,13,13,0,21,0,0,0,114,ERROR,1,0,0,>",
                      "(le) 21 is outside 0..20"},
        MalformedCase{"font_3", "<,9600,3,13,13,0,0,0,0,3,114,ERROR,1,0,0,>",
                      "(bt) 3 is outside 0..2"},
        MalformedCase{"error_text_too_long", "<,9600,3,13,13,0,0,0,0,0,114,ERRORXX,1,0,0,>",
                      "longer than 6"},
        MalformedCase{"error_text_control", "<,9600,3,13,13,0,0,0,0,0,114,E\tR,1,0,0,>",
                      "control character"},
        MalformedCase{"blanking_2", "<,9600,3,13,13,0,0,0,0,0,114,ERROR,2,0,0,>",
                      "(au) \"2\" is neither 0 nor 1"},
        MalformedCase{"clock_mode_4", "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,4,0,>",
                      "(ora) 4 is outside 0..3"},
        MalformedCase{"no_trailing_comma", "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,0>",
                      "not followed by ','"},
        MalformedCase{"not_a_field_packet", "<x>", "neither by ',' nor by '>'"},
        MalformedCase{"stray_bytes", "\r\n", "bytes outside a packet"},
        MalformedCase{"cut_short", "<,9600,3<>", "cut short by the next packet"},
        MalformedCase{"unfinished", "<,9600,3,", "unfinished packet"},
        MalformedCase{"endless", "<," + std::string(80, '1'), "longer than any packet"},
        MalformedCase{"clock_hour_24", "<,H,24,00,>", "hour \"24\""},
        MalformedCase{"clock_hour_07", "<,H,07,00,>", "hour \"07\""},
        MalformedCase{"clock_minute_one_digit", "<,H,7,5,>", "minute \"5\""},
        MalformedCase{"clock_minute_60", "<,H,7,60,>", "minute \"60\""},
        MalformedCase{"clock_extra_field", "<,H,7,05,1,>", "4 fields, 3 expected"},
        MalformedCase{"empty_field_packet", "<,>", "without fields"}),
    [](const testing::TestParamInfo<MalformedCase>& i) { return std::string(i.param.name); });

TEST(PacketReceiver, MalformedPacketDoesNotSwallowTheNextOne) {
    // A packet cut short where the error text begins ends at its '>', and the next one is read.
    PacketReceiver r;
    // Here '>' in place of the error text is followed by '<' and ends the packet after ten fields.
    // In the split test the same '>' is followed by ',' and counts as text.
    auto got = r.Feed("<,9600,3,13,13,0,0,0,0,0,114,><>" + kDefaults);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, PacketKind::Malformed);
    EXPECT_EQ(got[0].raw, "<,9600,3,13,13,0,0,0,0,0,114,>");
    EXPECT_EQ(got[1].kind, PacketKind::Empty);
    EXPECT_EQ(got[2].kind, PacketKind::Settings);
}

TEST(PacketReceiver, LongGarbageIsReportedInBoundedPieces) {
    // The seed is fixed and the standard defines the generator's output, so each run sees the same
    // noise.
    std::mt19937 rng(7);
    std::string noise;
    for (int i = 0; i < 5000; ++i)
        noise += static_cast<char>(rng() % 256);
    PacketReceiver r;
    auto got = r.Feed(noise + "<>" + kDefaults);
    std::size_t held = 0;
    for (const auto& p : got) {
        EXPECT_LE(p.raw.size(), kMaxFrameBytes + 1);
        held += p.raw.size();
    }
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back().kind, PacketKind::Settings);
    // The raw parts must add up to the input: 5000 bytes of noise, 2 for "<>" and 42 for the
    // settings packet, 5044 in all. No Flush is needed, as the last packet is complete.
    EXPECT_EQ(held, noise.size() + 2 + kDefaults.size()); // no byte lost unreported
}
