// A manual page written in a small markdown subset, read into blocks that print as roff (for
// man) or as plain text (for a terminal). Reading never fails: a line that fits no other form
// is text. Pure functions over values; any thread.
//
// The subset, line by line:
//   % name(section) | manual title      first line: the page's name, section and title
//   # HEADING                            a section; ## text a subsection
//   - text                               a bullet item; lines indented by two spaces go on
//   term                                 a definition: the term on its own line, then its
//   :   description                      description (lines indented by four spaces go on)
//       code                             after a blank line, lines indented by four spaces
//   ![caption](file.png)                 a picture on a line of its own (the user guide)
//   other lines                          a paragraph, ended by a blank line
// Inline: `code` (bold in roff, verbatim), **bold**, *italic*, [text](address) (a link; roff and
// plain text show the text only).
// A heading or subsection that ends with {linux} or {windows} is for that system only
// (forPlatform keeps or drops it with its blocks).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40::manual {

struct Block {
    enum class Kind { Heading, Subheading, Paragraph, Bullet, Definition, Code, Picture };
    Kind kind = Kind::Paragraph;
    std::string term; // the term of a definition; the file of a picture
    std::string text; // inline markup kept; code lines joined by '\n'; a picture's caption
    bool operator==(const Block&) const = default;
};

struct Page {
    std::string name;    // "lx40"
    std::string section; // "1"
    std::string title;   // "LX40 tools"
    std::vector<Block> blocks;
};

Page parsePage(std::string_view source);

// The page as man(7) roff; `version` goes into the footer.
std::string toRoff(const Page& page, std::string_view version);

// One run of inline markup: kind ' ' (plain), '`' (code), 'b', 'i' or 'a' (a link to `target`).
struct Span {
    char kind = ' ';
    std::string text;
    std::string target;
    bool operator==(const Span&) const = default;
};
std::vector<Span> spans(std::string_view text);

// Blocks as plain text for a terminal, paragraphs wrapped at `width` columns.
std::string toText(const std::vector<Block>& blocks, std::size_t width = 79);

// The page for one system ("linux", "windows"): a heading or subsection marked for another
// system is left out with its blocks (a heading's reach to the next heading, a subsection's to
// the next heading or subsection); the marks are taken off the headings kept.
Page forPlatform(Page page, std::string_view platform);

// The subsection whose text starts with `word` (a command's "## upload FILE ..."), with the
// blocks up to the next heading or subsection; nullopt when there is none.
std::optional<std::vector<Block>> subsection(const Page& page, std::string_view word);

// The first words of every subsection under the heading `heading` (the commands).
std::vector<std::string> subsectionWords(const Page& page, std::string_view heading);

} // namespace lx40::manual
