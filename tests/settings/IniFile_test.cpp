/*
 * Checks INI handling from parsing bytes to saving on disk. Reading tests look up values in
 * fixtures or in literal text; writing tests edit a parsed file and compare toBytes with the exact
 * bytes expected, so lines that were not addressed must come through unchanged. The tests with
 * real paths go through load, save and update, and expect a status that explains a refusal while
 * the file keeps its bytes. Callers pass and receive UTF-8, while the file itself holds code page
 * 1250.
 */
#include "settings/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lx40 {
namespace {

using test::fixture;
using test::readAll;
using test::TempDir;
using test::writeAll;

struct ReadCase {
    const char* file;
    const char* section;
    const char* key;
    // nullopt means that no such key was found, while an empty string means that the key is there
    // without a value.
    std::optional<std::string> expected; // UTF-8
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing case,
// instead of dumping the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.file << " [" << c.section << "] " << c.key;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValueAsWindowsProfilesDo) {
    const ReadCase& c = GetParam();
    const IniLoad l = IniFile::load(fixture(std::string("ini/") + c.file));
    // Checked before the lookup: a failed load would also find no key, and the cases that expect
    // nullopt would pass for the wrong reason.
    ASSERT_TRUE(l.status.ok()) << l.status.Describe();
    EXPECT_EQ(l.file.readString(c.section, c.key), c.expected);
}

using S = std::string;
// Blanks around a value are trimmed, so those of q4 can only come through because quotes enclosed
// them. Quotes go only as a pair: q3, with two different ones, and q6, with a single one, keep
// theirs.
INSTANTIATE_TEST_SUITE_P(Fixtures, IniRead,
                         ::testing::Values(
                             // the first section of a name wins, even for keys only a later one has
                             ReadCase{"duplicate_sections.ini", "LX4", "bd", S("1")},
                             ReadCase{"duplicate_sections.ini", "lx4", "pr", std::nullopt},
                             ReadCase{"duplicate_sections.ini", "OTHER", "X", S("1")},
                             // the first key of a name wins, case does not matter
                             ReadCase{"duplicate_keys.ini", "lx4", "bd", S("3")},
                             // blanks trimmed around names and values, matching quotes removed
                             ReadCase{"blanks_quotes.ini", "opt", "key", S("value")},
                             ReadCase{"blanks_quotes.ini", "Opt", "q1", S("quoted")},
                             ReadCase{"blanks_quotes.ini", "Opt", "q2", S("single")},
                             ReadCase{"blanks_quotes.ini", "Opt", "q3", S("\"mismatch'")},
                             ReadCase{"blanks_quotes.ini", "Opt", "q4", S(" in ")},
                             ReadCase{"blanks_quotes.ini", "Opt", "q5", S("")},
                             ReadCase{"blanks_quotes.ini", "Opt", "q6", S("\"")},
                             ReadCase{"blanks_quotes.ini", "Opt", "tab", S("x")},
                             ReadCase{"blanks_quotes.ini", "Opt", "empty", S("")},
                             ReadCase{"blanks_quotes.ini", "Opt", "eq", S("a=b")},
                             ReadCase{"blanks_quotes.ini", "Opt", "missing", std::nullopt},
                             // LF alone ends a line too
                             ReadCase{"lf_only.ini", "FormPos", "Top", S("20")},
                             ReadCase{"lf_only.ini", "LX4", "bd", S("7")},
                             // and so does a lone CR
                             ReadCase{"lone_cr.ini", "FormPos", "Top", S("20")},
                             ReadCase{"lone_cr.ini", "LX4", "bd", S("7")},
                             ReadCase{"lone_cr.ini", "LX4", "pr", S("2")},
                             // lines without a key, comments; a header without its "]" opens
                             // no section, so the keys under "[LX4" are not LX4's
                             ReadCase{"junk.ini", "LX4", "bd", std::nullopt},
                             ReadCase{"junk.ini", "", "pr", std::nullopt},
                             ReadCase{"junk.ini", "LX4", ";bd", std::nullopt},
                             // code page 1250 bytes become UTF-8
                             ReadCase{"cp1250.ini", "LX4", "nev", S("Mérleg őű")},
                             ReadCase{"cp1250.ini", "LX4", "ht", S("€\xC2\x81")}));

TEST(IniFile, ParsingAndWritingBackKeepsEveryLine) {
    for (const char* name : {"duplicate_sections.ini", "duplicate_keys.ini", "blanks_quotes.ini",
                             "junk.ini", "cp1250.ini", "lf_only.ini", "lone_cr.ini"}) {
        // Compares bytes and not values, so the parsed form has to hold junk lines, duplicates,
        // blanks and each line's own ending. Text rebuilt from the keys alone would differ.
        const std::string bytes = readAll(fixture(std::string("ini/") + name));
        EXPECT_EQ(IniFile::parse(bytes).file.toBytes(), bytes) << name;
    }
}

// `before` and `after` are raw file bytes, while `value` is UTF-8. The é of Mérleg goes in as the
// two bytes C3 A9 and must land in the file as the single byte E9.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatIsWritten) {
    const WriteCase& c = GetParam();
    IniLoad l = IniFile::parse(c.before);
    ASSERT_TRUE(l.file.writeString(c.section, c.key, c.value).ok());
    EXPECT_EQ(l.file.toBytes(), c.after);
    // Reads back through the same object to show that the written key is the one a lookup finds.
    // With [a] followed by [A], a write into the second section would never be seen, because the
    // first section of a name wins.
    EXPECT_EQ(l.file.readString(c.section, c.key), c.value);
}

// A replaced line becomes key=value with the file's spelling of the key and the line's own ending:
// "x = 1 " set to 3 turns into "x=3". If the value is already the same, the line keeps its blanks
// and quotes. A new key goes after the last line of its section that is not blank, so the empty
// line before the next header stays where it was. New lines end in CRLF even among LF lines, and
// an unfinished last line is ended first.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        WriteCase{"NewFile", "", "LX4", "bd", "5", "[LX4]\r\nbd=5\r\n"},
        WriteCase{"ReplaceInPlaceKeepingTheKeysSpelling", "[a]\r\nx = 1 \r\ny=2\r\n", "A", "X", "3",
                  "[a]\r\nx=3\r\ny=2\r\n"},
        WriteCase{"UpperCaseKeyStays", "[LX4]\r\nBD=7\r\n", "LX4", "bd", "5", "[LX4]\r\nBD=5\r\n"},
        WriteCase{"SameValueLeavesTheLineAlone", "[a]\r\n x = 'v' \r\n", "a", "x", "v",
                  "[a]\r\n x = 'v' \r\n"},
        WriteCase{"LfLinesStayLf", "[a]\nx=1\ny=2\n", "a", "y", "3", "[a]\nx=1\ny=3\n"},
        WriteCase{"NewLineAfterLfLines", "[a]\nx=1\n", "a", "z", "3", "[a]\nx=1\nz=3\r\n"},
        WriteCase{"LoneCrLinesStay", "[a]\rx=1\r", "a", "x", "2", "[a]\rx=2\r"},
        WriteCase{"LastLineWithoutLineEnd", "[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"UnclosedHeaderIsNotTheSection", "[LX4\r\nbd=8\r\n", "LX4", "bd", "5",
                  "[LX4\r\nbd=8\r\n[LX4]\r\nbd=5\r\n"},
        WriteCase{"ReplaceFirstOfDuplicates", "[a]\r\nx=1\r\nx=2\r\n", "a", "x", "9",
                  "[a]\r\nx=9\r\nx=2\r\n"},
        WriteCase{"AppendKeyAtEndOfItsSection", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
                  "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"AppendSectionAtEnd", "; top\r\n[a]\r\nx=1\r\n", "b", "k", "v",
                  "; top\r\n[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        WriteCase{"IntoFirstOfDuplicateSections", "[a]\r\n[A]\r\nk=1\r\n", "a", "k", "2",
                  "[a]\r\nk=2\r\n[A]\r\nk=1\r\n"},
        WriteCase{"CodePageAtTheBoundary", "", "LX4", "nev", "Mérleg",
                  "[LX4]\r\nnev=M\xE9rleg\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadWriteCase {
    const char* section;
    const char* key;
    const char* value;
};

class IniBadWrite : public ::testing::TestWithParam<BadWriteCase> {};

TEST_P(IniBadWrite, IsRefusedAndChangesNothing) {
    IniLoad l = IniFile::parse("[a]\r\nx=1\r\n");
    const IoResult r = l.file.writeString(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.Describe().empty());
    // The refusal must come before any edit; a header or half a line added on the way would show
    // up here.
    EXPECT_EQ(l.file.toBytes(), "[a]\r\nx=1\r\n");
}

// These would not read back as they were written: a line break would split the value over two
// lines, k=v would read as the key k, [k looks like a header and ;k like a comment, and a] puts a
// second bracket into the header. Ж has no byte in the code page.
INSTANTIATE_TEST_SUITE_P(Cases, IniBadWrite,
                         ::testing::Values(BadWriteCase{"a", "x", "two\r\nlines"},
                                           BadWriteCase{"a", "x", "lf\nonly"},
                                           BadWriteCase{"a", "k=v", "1"},
                                           BadWriteCase{"a", "", "1"}, BadWriteCase{"a", "[k", "1"},
                                           BadWriteCase{"a", ";k", "1"},
                                           BadWriteCase{"a]", "k", "1"}, BadWriteCase{"", "k", "1"},
                                           BadWriteCase{"a", "x", "Ж"}));

struct HostileCase {
    const char* name;
    // A function and not a string, so that the 100 MiB text is built when its test runs and not
    // when the cases are registered at program start.
    std::function<std::string()> make;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class IniHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(IniHostile, IsRefusedWithAClearError) {
    TempDir dir;
    const std::string path = dir.file("hostile.ini");
    writeAll(path, GetParam().make());
    const IniLoad l = IniFile::load(path);
    EXPECT_FALSE(l.status.ok());
    // The message has to carry the path, so that the user can tell which file was refused.
    EXPECT_NE(l.status.Describe().find(path), std::string::npos) << l.status.Describe();
    // Each of these inputs does contain a bd key under [LX4]. A refused file must hand out
    // nothing, not even what stood before the point where a bound was passed.
    EXPECT_FALSE(l.file.readString("LX4", "bd"));
}

// The second case is 13 bytes of settings plus 4 MiB of semicolons, which puts it 13 bytes above 4
// MiB.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniHostile,
    ::testing::Values(HostileCase{"HundredMegabyteLine",
                                  [] {
                                      return "[LX4]\r\nbd=" + std::string(100u << 20, '7') + "\r\n";
                                  }},
                      HostileCase{"JustOverTheSizeBound",
                                  [] { return "[LX4]\r\nbd=1\r\n" + std::string(4u << 20, ';'); }},
                      HostileCase{"TooManySections",
                                  [] {
                                      std::string s = "[LX4]\r\nbd=1\r\n";
                                      // Together with [LX4] this makes 10002 sections in about 89
                                      // KB, far below the size bound, so size cannot be the reason
                                      // for the refusal.
                                      for (int i = 0; i < 10001; ++i)
                                          s += "[s" + std::to_string(i) + "]\r\n";
                                      return s;
                                  }},
                      HostileCase{"TooManyLines",
                                  [] { return "[LX4]\r\nbd=1\r\n" + std::string(200001, '\n'); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, LongLinesAreReadAndKeptByteForByte) {
    // A line of any length within the file's bound: a long comment, a foreign section's value.
    const std::string bytes = "[Other]\r\nx=" + std::string(70000, 'a') + "\r\n[LX4]\r\nbd=1\r\n" +
                              "comment=" + std::string(300000, 'c') + "\r\n";
    // The wanted keys stand behind a foreign line of more than 70000 bytes; a reader with a fixed
    // line buffer would cut that line or lose its place.
    IniLoad l = IniFile::parse(bytes);
    ASSERT_TRUE(l.status.ok()) << l.status.Describe();
    EXPECT_EQ(l.file.readString("LX4", "bd"), "1");
    EXPECT_EQ(l.file.readString("LX4", "comment")->size(), 300000u);
    EXPECT_EQ(l.file.toBytes(), bytes);
}

TEST(IniFile, AnUpdateBeyondTheBoundsIsRefusedAndTheFileKept) {
    TempDir dir;
    const std::string path = dir.file("full.ini");
    // 13 bytes of settings, 4 MiB less 100 semicolons and a line end leave the file 85 bytes below
    // 4 MiB. The line added next takes 8 + 200 + 2 = 210 bytes, which would end 125 bytes above
    // it.
    const std::string bytes = "[LX4]\r\nbd=1\r\n" + std::string((4u << 20) - 100, ';') + "\r\n";
    writeAll(path, bytes);
    const IoResult r = IniFile::update(path, [](IniFile& f, bool) {
        return f.writeString("LX4", "comment", std::string(200, 'x'));
    });
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, IoError::TooLarge);
    EXPECT_NE(r.Describe().find(path), std::string::npos) << r.Describe();
    EXPECT_EQ(readAll(path), bytes);
    // within the bound the same update lands, and the file stays readable
    ASSERT_TRUE(IniFile::update(path, [](IniFile& f, bool) {
        // This line takes 8 + 50 + 2 = 60 bytes, so the file ends 25 bytes below 4 MiB.
        return f.writeString("LX4", "comment", std::string(50, 'x'));
    }).ok());
    // Whatever update lets through, load must accept; otherwise a save could leave settings that
    // can't be opened again.
    EXPECT_TRUE(IniFile::load(path).status.ok());
}

// A UTF-16 file with its byte-order mark (the Windows profile functions read those) is refused
// naming the encoding, for reading and for a save, which leaves it as it was.
TEST(IniFile, AUtf16FileIsRefusedNamingItsEncodingAndNeverRewritten) {
    for (const auto& [name, encoding] :
         {std::pair<std::string, std::string>{"utf16le.lx4", "UTF-16LE"},
          {"utf16be.lx4", "UTF-16BE"}}) {
        TempDir dir;
        const std::string path = dir.file(name);
        const std::string bytes = readAll(fixture("lx4/" + name));
        // Works on a copy, because the update below would otherwise be aimed at the shared
        // fixture.
        writeAll(path, bytes);
        const IniLoad l = IniFile::load(path);
        EXPECT_EQ(l.status.error, IoError::Read) << name;
        EXPECT_EQ(l.status.refusal, IoRefusal::Encoding) << name;
        EXPECT_EQ(l.status.text, encoding);
        EXPECT_FALSE(l.file.hasSection("LX4")) << name;
        EXPECT_NE(l.status.Describe().find(path + ": the file is written in " + encoding),
                  std::string::npos)
            << l.status.Describe();
        const IoResult saved =
            IniFile::update(path, [](IniFile& f, bool) { return f.writeString("LX4", "bd", "5"); });
        // The edit itself is a valid one, so the refusal can only stem from the encoding of the
        // file already there. Writing code page text over it would destroy the settings it holds.
        EXPECT_EQ(saved.refusal, IoRefusal::Encoding) << name;
        EXPECT_EQ(readAll(path), bytes) << name;
    }
}

TEST(IniFile, ThousandsOfSectionsWithinTheBoundsAreRead) {
    std::string s;
    for (int i = 0; i < 5000; ++i)
        s += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    const IniLoad l = IniFile::parse(s);
    ASSERT_TRUE(l.status.ok());
    // Asks for the last section and in the other case, which shows that the file was read to its
    // end and that names still match regardless of case among thousands of sections.
    EXPECT_EQ(l.file.readString("S4999", "K"), "4999");
}

TEST(IniFile, IntegersForTheToolSettings) {
    // Covers a hexadecimal value (0x10 is 16), text that is no number, and a negative number. The
    // default 7 occurs in none of the lines, so a 7 in the result can only be the fallback.
    IniLoad l = IniFile::parse("[FormPos]\r\nLeft=0x10\r\nTop=abc\r\nWidth=-20\r\n");
    EXPECT_EQ(l.file.readInteger("formpos", "left", 7), 16);
    // Text that is no number gives the default just as the missing Height does, so the caller
    // can't tell the two apart from the result.
    EXPECT_EQ(l.file.readInteger("FormPos", "Top", 7), 7);
    EXPECT_EQ(l.file.readInteger("FormPos", "Width", 7), -20);
    EXPECT_EQ(l.file.readInteger("FormPos", "Height", 7), 7);
    // The parsed text has no Opt section, so the write has to create it. The default of 0 in the
    // read below differs from -3 and can't hide a lost write.
    ASSERT_TRUE(l.file.writeInteger("Opt", "Split", -3).ok());
    EXPECT_EQ(l.file.readInteger("Opt", "Split", 0), -3);
}

TEST(IniFile, MissingFileIsEmptyAndNotAnError) {
    TempDir dir;
    const IniLoad l = IniFile::load(dir.file("none.ini"));
    EXPECT_TRUE(l.status.ok());
    // This flag is what tells a missing file apart, since its status is good and its content is
    // simply empty.
    EXPECT_FALSE(l.existed);
    EXPECT_EQ(l.file.toBytes(), "");
}

TEST(IniFile, NonRegularFilesAreRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would wait for
    // a writer and hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never reaches an end, so the kind of file has to be checked rather than reading
    // until the data stops.
    for (const std::string& path : {fifo, dir.path().string(), std::string("/dev/zero")}) {
        const IniLoad l = IniFile::load(path);
        EXPECT_FALSE(l.status.ok()) << path;
    }
}

TEST(IniFile, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("t.ini");
    writeAll(path, "[old]\r\n");
    ::chmod(path.c_str(), 0640);
    // Starts empty and never loads the path, so save puts exactly this content in place and [old]
    // disappears. update differs: it hands its callback what the file already holds.
    IniFile f;
    ASSERT_TRUE(f.writeString("LX4", "bd", "5").ok());
    ASSERT_TRUE(f.save(path).ok());
    EXPECT_EQ(readAll(path), "[LX4]\r\nbd=5\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the file keeps its permissions
    // Counts the folder's entries: t.ini alone gives 1, and a temporary file left beside it would
    // make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniFile, SaveThroughASymbolicLinkKeepsTheLink) {
    TempDir dir;
    const std::string real = dir.file("real.ini");
    const std::string link = dir.file("link.ini");
    writeAll(real, "");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    IniFile f;
    ASSERT_TRUE(f.writeString("a", "b", "c").ok());
    ASSERT_TRUE(f.save(link).ok());
    // Both checks are needed: putting a new file at the link's own path would turn the link into a
    // regular file and leave real.ini empty, although reading through link.ini would still give
    // the new text.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readAll(real), "[a]\r\nb=c\r\n");
}

} // namespace
} // namespace lx40
