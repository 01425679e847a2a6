/*
 * Checks the conversion between Windows-1250 bytes and UTF-8 in both directions. A round trip over
 * the full byte range shows that nothing is lost, and a table pins single characters to their
 * bytes. A second table feeds text that has no byte form or is malformed, and expects a refusal
 * that tells where the trouble starts.
 */
#include "settings/Cp1250.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

TEST(Cp1250, EveryByteRoundTrips) {
    std::string all;
    // The counter is an int: an unsigned char would wrap from 255 to 0 and the loop would not end.
    // Byte 0 takes part too, so a conversion that stopped at a NUL would fail here.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1250ToUtf8(all);
    const Cp1250Encoded back = utf8ToCp1250(utf8);
    ASSERT_TRUE(back.ok()) << back.Describe();
    EXPECT_EQ(back.bytes, all);
}

struct CharCase {
    unsigned char byte;
    const char* utf8;
};

class Cp1250Char : public ::testing::TestWithParam<CharCase> {};

TEST_P(Cp1250Char, MapsBothWays) {
    const std::string byte(1, static_cast<char>(GetParam().byte));
    EXPECT_EQ(cp1250ToUtf8(byte), GetParam().utf8);
    EXPECT_EQ(utf8ToCp1250(GetParam().utf8).bytes, byte);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp1250Char,
    ::testing::Values(CharCase{'A', "A"}, CharCase{0x80, "€"}, CharCase{0x8A, "Š"},
                      CharCase{0x9E, "ž"}, CharCase{0xA1, "ˇ"}, CharCase{0xA3, "Ł"},
                      CharCase{0xC1, "Á"}, CharCase{0xD5, "Ő"}, CharCase{0xDB, "Ű"},
                      CharCase{0xE9, "é"}, CharCase{0xF5, "ő"}, CharCase{0xFB, "ű"},
                      CharCase{0xFF, "˙"},
                      // bytes the code page leaves undefined stand for the C1 control
                      CharCase{0x81, "\xC2\x81"}, CharCase{0x83, "\xC2\x83"},
                      CharCase{0x88, "\xC2\x88"}, CharCase{0x90, "\xC2\x90"},
                      CharCase{0x98, "\xC2\x98"}));

struct RefuseCase {
    const char* utf8;
    // Counted in bytes of the UTF-8 input: in "ab\xC3\xB5" two ASCII bytes pass, and the refusal
    // points at 2, the lead byte of õ.
    std::size_t offset;
};

class Cp1250Refusal : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(Cp1250Refusal, NeverReplacesACharacter) {
    const Cp1250Encoded r = utf8ToCp1250(GetParam().utf8);
    EXPECT_FALSE(r.ok());
    // The bytes converted before the refusal, such as "ab", are not handed out.
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(r.errorOffset, GetParam().offset);
    EXPECT_FALSE(r.Describe().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Cp1250Refusal,
                         ::testing::Values(RefuseCase{"ab\xC3\xB5", 2}, // õ (Latin-1, not 1250)
                                           RefuseCase{"Ж", 0}, RefuseCase{"x😀", 1},
                                           RefuseCase{"\xC2\x80", 0},     // U+0080 has no byte
                                           RefuseCase{"ok\xff", 2},       // malformed
                                           RefuseCase{"\xC0\xAF", 0},     // overlong
                                           RefuseCase{"\xED\xA0\x80", 0}, // surrogate
                                           RefuseCase{"\xE2\x82", 0}));   // cut short

TEST(Cp1250, RefusalNamesTheCharacter) {
    const Cp1250Encoded r = utf8ToCp1250("Ж");
    // Ж is D0 96 in UTF-8: (0x10 << 6) + 0x16 = 0x416.
    EXPECT_NE(r.Describe().find("U+0416"), std::string::npos) << r.Describe();
}

} // namespace
} // namespace lx40
