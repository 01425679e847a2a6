// The manual's markdown subset: how lines become blocks, and how blocks print as roff and text.
#include "manual/Manual.h"

#include <gtest/gtest.h>

namespace lx40::manual {
namespace {

using K = Block::Kind;

// One row of the parser table. An expected block is written as kind, a middle field and text; the
// middle field holds a definition's term or a picture's path and is empty for the other kinds used
// here.
struct ParseCase {
    const char* name;
    const char* source;
    std::vector<Block> blocks;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. A failure then shows the row's name instead of a dump of the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// The whole list is compared, so a surplus, missing or reordered block fails as well as a wrong
// text.
TEST_P(ParseTest, Blocks) {
    EXPECT_EQ(parsePage(GetParam().source).blocks, GetParam().blocks);
}

// Indentation is read by context: four spaces after a blank line start code, but directly under a
// definition they continue it. Code loses just four spaces, so a line indented by six keeps two.
// Row names become test names and must be unique, of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Manual, ParseTest,
    ::testing::Values(
        ParseCase{"ParagraphLinesJoin",
                  "one\n two  \n\nthree\n",
                  {{K::Paragraph, "", "one two"}, {K::Paragraph, "", "three"}}},
        ParseCase{"Headings",
                  "# NAME\n## upload FILE\ntext\n",
                  {{K::Heading, "", "NAME"},
                   {K::Subheading, "", "upload FILE"},
                   {K::Paragraph, "", "text"}}},
        ParseCase{"BulletsAndContinuation",
                  "- a\n  b\n- c\n",
                  {{K::Bullet, "", "a b"}, {K::Bullet, "", "c"}}},
        ParseCase{"Definition",
                  "`--old`\n:   slow\n    line\n\n`--new`\n: fast\n",
                  {{K::Definition, "`--old`", "slow line"}, {K::Definition, "`--new`", "fast"}}},
        ParseCase{
            "CodeAfterABlankLine",
            "text\n\n    a  b\n      c\n\nafter\n",
            {{K::Paragraph, "", "text"}, {K::Code, "", "a  b\n  c"}, {K::Paragraph, "", "after"}}},
        ParseCase{"ColonWithoutATermIsText", ": alone\n", {{K::Paragraph, "", ": alone"}}},
        ParseCase{"CrLfLines", "# A\r\nb\r\n", {{K::Heading, "", "A"}, {K::Paragraph, "", "b"}}},
        ParseCase{"PictureOnItsOwnLine",
                  "text\n![The upload page](../images/up.png)\nmore\n",
                  {{K::Paragraph, "", "text"},
                   {K::Picture, "../images/up.png", "The upload page"},
                   {K::Paragraph, "", "more"}}},
        ParseCase{"PictureInsideALineIsText",
                  "see ![a](b.png) here\n",
                  {{K::Paragraph, "", "see ![a](b.png) here"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Manual, HeaderGivesNameSectionAndTitle) {
    // The % line fills the page's fields and makes no block, which is why only the heading is
    // counted below.
    const Page p = parsePage("% lx40(1) | LX40 tools\n# NAME\n");
    EXPECT_EQ(p.name, "lx40");
    EXPECT_EQ(p.section, "1");
    EXPECT_EQ(p.title, "LX40 tools");
    ASSERT_EQ(p.blocks.size(), 1u);
}

TEST(Manual, RoffEscapesWhatRoffWouldReadAsControl) {
    const Page p = parsePage("% x(1) | T\n# NAME\n.starts with a dot\n\n- back\\slash `--port` "
                             "*P* **b**\n\n    .code-line\n## say \"hi\"\n");
    const std::string roff = toRoff(p, "9.9");
    // The version passed to toRoff is joined to the title in the fourth argument; the third, the
    // date, stays empty.
    EXPECT_NE(roff.find(".TH \"x\" \"1\" \"\" \"T 9.9\" \"T\"\n"), std::string::npos) << roff;
    EXPECT_NE(roff.find(".SH \"NAME\"\n"), std::string::npos);
    // The zero-width \& keeps the dot from being the line's first character; otherwise roff would
    // take the line for a request and not print it.
    EXPECT_NE(roff.find(".PP\n\\&.starts with a dot\n"), std::string::npos) << roff;
    EXPECT_NE(roff.find(".IP \\(bu 2\nback\\eslash \\fB\\-\\-port\\fR \\fIP\\fR \\fBb\\fR\n"),
              std::string::npos)
        << roff;
    EXPECT_NE(roff.find(".nf\n\\&.code\\-line\n.fi\n"), std::string::npos) << roff;
    // The heading is printed inside a quoted macro argument, so a raw quote in it would end the
    // argument early.
    EXPECT_NE(roff.find(".SS \"say \\(dqhi\\(dq\"\n"), std::string::npos) << roff;
}

TEST(Manual, TextWrapsAndDropsMarkup) {
    const Page p = parsePage("## upload FILE\n\nword word word word `--x` *y*\n\n`--port` *P*\n"
                             ":   the port\n");
    // With the indent, three words take 16 columns and a fourth would make 21, over the limit of
    // 20, so it wraps. A definition's text is indented by six.
    EXPECT_EQ(toText(p.blocks, 20), "upload FILE\n"
                                    "\n"
                                    "  word word word\n"
                                    "  word --x y\n"
                                    "\n"
                                    "  --port P\n"
                                    "      the port\n");
}

TEST(Manual, LinksAreSpansAndShowTheirTextOnlyInRoffAndText) {
    // A span is its kind, its text and a link's target. Brackets with no target after them stay
    // plain text, and backquotes win over link syntax inside them.
    const std::vector<Span> expected = {{' ', "see ", ""},
                                        {'a', "the guide", "../en/index.html#s2"},
                                        {' ', ", [not a link] and ", ""},
                                        {'`', "a[b](c)", ""}};
    EXPECT_EQ(spans("see [the guide](../en/index.html#s2), [not a link] and `a[b](c)`"), expected);
    const Page page = parsePage("% x(1) | X\n[more](http://h/)\n");
    EXPECT_NE(toRoff(page, "1").find("\n.PP\nmore\n"), std::string::npos);
    EXPECT_EQ(toText(page.blocks), "  more\n");
}

TEST(Manual, SubsectionRunsToTheNextHeading) {
    const Page p = parsePage("# COMMANDS\n## packet [FILE]\none\n## show FILE\ntwo\n\nthree\n"
                             "# OPTIONS\n## --help\n");
    const auto show = subsection(p, "show");
    // The lines below dereference the result, so the test has to stop here if nothing was found.
    ASSERT_TRUE(show);
    // The heading itself is counted, then "two" and "three"; "# OPTIONS" ends the run although it
    // is of a higher level.
    ASSERT_EQ(show->size(), 3u);
    EXPECT_EQ(show->front().text, "show FILE");
    EXPECT_EQ(show->back().text, "three");
    // The first word of a heading has to match whole; a prefix is not enough.
    EXPECT_FALSE(subsection(p, "sho"));
    EXPECT_FALSE(subsection(p, "upload"));
    // Only the named section is searched, so "--help" under OPTIONS is not listed.
    EXPECT_EQ(subsectionWords(p, "COMMANDS"), (std::vector<std::string>{"packet", "show"}));
}

// Sections and subsections marked for one system: each system's page keeps its own and the
// unmarked ones, without the marks.
TEST(Manual, APageForOneSystemLeavesOutTheOtherSystemsSections) {
    const Page p = parsePage("# Install {linux}\napt\n## Groups\ndialout\n"
                             "# Install {windows}\nsetup\n"
                             "# Ports\nboth\n## Device manager {windows}\ndevmgmt\n## Names\nCOMn\n"
                             "# Practice {linux}\n    make demo\n");
    const auto texts = [](const Page& page) {
        std::vector<std::string> out;
        for (const Block& b : page.blocks)
            out.push_back(b.text);
        return out;
    };
    // A marked subsection ends at the next heading: "Device manager" and its text go, while the
    // unmarked "Names" after it stays.
    EXPECT_EQ(texts(forPlatform(p, "linux")),
              (std::vector<std::string>{"Install", "apt", "Groups", "dialout", "Ports", "both",
                                        "Names", "COMn", "Practice", "make demo"}));
    // An unmarked subsection shares the fate of its section: "Groups" goes with the Linux
    // "Install" above it.
    EXPECT_EQ(texts(forPlatform(p, "windows")),
              (std::vector<std::string>{"Install", "setup", "Ports", "both", "Device manager",
                                        "devmgmt", "Names", "COMn"}));
}

} // namespace
} // namespace lx40::manual
