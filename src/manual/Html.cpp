/*
 * Turns a parsed page into a single HTML document held in one string. toHtml walks the block list
 * twice, first collecting the headings into a table of contents, then writing each block's element
 * and opening or closing lists as the kind of block changes. Both walks number the headings alike,
 * which is what makes the links in the contents meet their ids. Inline markup goes through
 * inlineHtml, which takes its runs from spans(); code blocks and attribute values are escaped
 * directly.
 */
#include "manual/Html.h"

namespace lx40::manual {

namespace {

constexpr std::string_view kStyle =
    R"(body { font-family: "DejaVu Sans", Tahoma, sans-serif; max-width: 52em;
  margin: 1.5em auto; padding: 0 1em; line-height: 1.45; color: #1a1a1a; }
h1 { color: #007db8; border-bottom: 3px solid #007db8; padding-bottom: .2em; }
h2 { color: #007db8; margin-top: 2em; border-bottom: 1px solid #c8d8e4; }
h3 { margin-top: 1.5em; }
code, pre { font-family: "DejaVu Sans Mono", monospace; background: #f2f5f7; }
code { padding: 0 .2em; }
pre { padding: .6em .8em; overflow-x: auto; border-left: 3px solid #007db8; }
dt { font-weight: bold; margin-top: .6em; }
dd { margin-left: 1.5em; }
figure { margin: 1em 0; }
figure img { max-width: 100%; border: 1px solid #c0c0c0; }
figcaption { font-size: .9em; color: #555; }
nav { background: #f2f5f7; padding: .4em 1em; }
nav ol { margin: .3em 0; }
)";

// Each run is escaped on its own and then put inside its tag. Escaping the joined result instead
// would turn the tags themselves into visible text.
std::string inlineHtml(std::string_view text) {
    std::string out;
    for (const Span& s : spans(text)) {
        switch (s.kind) {
        case '`':
            out += "<code>" + htmlEscape(s.text) + "</code>";
            break;
        case 'b':
            out += "<strong>" + htmlEscape(s.text) + "</strong>";
            break;
        case 'i':
            out += "<em>" + htmlEscape(s.text) + "</em>";
            break;
        case 'a':
            out += "<a href=\"" + htmlEscape(s.target) + "\">" + htmlEscape(s.text) + "</a>";
            break;
        default:
            out += htmlEscape(s.text);
        }
    }
    return out;
}

} // namespace

// One pass over the input, so the ampersand of an entity just written is not escaped again: a<b
// becomes a&lt;b. The double quote is replaced because results also stand inside double-quoted
// attributes.
std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string toHtml(const Page& page, std::string_view language) {
    std::string out = "<!DOCTYPE html>\n<!-- Generated from the guide's markdown source; edit that "
                      "instead. -->\n<html lang=\"" +
                      htmlEscape(language) + "\">\n<head>\n<meta charset=\"utf-8\">\n" +
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
                      "<title>" + htmlEscape(page.title) + "</title>\n<style>\n" +
                      std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>" +
                      inlineHtml(page.title) + "</h1>\n";

    // Counts headings only; a subheading gets neither an id nor an entry in the contents.
    int headings = 0;
    std::string toc;
    for (const Block& b : page.blocks)
        if (b.kind == Block::Kind::Heading)
            toc += "<li><a href=\"#s" + std::to_string(++headings) + "\">" + inlineHtml(b.text) +
                   "</a></li>\n";
    if (!toc.empty())
        out += "<nav>\n<ol>\n" + toc + "</ol>\n</nav>\n";

    // Starts again from zero so that each heading gets the number its link was given above.
    headings = 0;
    Block::Kind open = Block::Kind::Paragraph; // the list being written, if any
    bool inList = false;
    // Does nothing when no list is open, so it can be called before any block.
    const auto closeList = [&] {
        if (inList)
            out += open == Block::Kind::Bullet ? "</ul>\n" : "</dl>\n";
        inList = false;
    };
    for (const Block& b : page.blocks) {
        const bool list = b.kind == Block::Kind::Bullet || b.kind == Block::Kind::Definition;
        // A list also ends when the other kind of list follows directly. Closing clears inList,
        // and that makes the case below write the new opening tag: bullet, bullet, definition
        // gives one ul with two items, then a dl.
        if (!list || (inList && open != b.kind))
            closeList();
        switch (b.kind) {
        case Block::Kind::Heading:
            out +=
                "<h2 id=\"s" + std::to_string(++headings) + "\">" + inlineHtml(b.text) + "</h2>\n";
            break;
        case Block::Kind::Subheading:
            out += "<h3>" + inlineHtml(b.text) + "</h3>\n";
            break;
        case Block::Kind::Paragraph:
            out += "<p>" + inlineHtml(b.text) + "</p>\n";
            break;
        case Block::Kind::Bullet:
            if (!inList)
                out += "<ul>\n";
            out += "<li>" + inlineHtml(b.text) + "</li>\n";
            break;
        case Block::Kind::Definition:
            if (!inList)
                out += "<dl>\n";
            out += "<dt>" + inlineHtml(b.term) + "</dt>\n<dd>" + inlineHtml(b.text) + "</dd>\n";
            break;
        case Block::Kind::Code:
            // Code is escaped but not searched for inline markup, so asterisks and backticks in it
            // show as written.
            out += "<pre>" + htmlEscape(b.text) + "</pre>\n";
            break;
        case Block::Kind::Picture:
            out += "<figure><img src=\"" + htmlEscape(b.term) + "\" alt=\"" + htmlEscape(b.text) +
                   "\"><figcaption>" + inlineHtml(b.text) + "</figcaption></figure>\n";
            break;
        }
        if (list) {
            open = b.kind;
            inList = true;
        }
    }
    // When the last block is a list item, no later block has ended its list.
    closeList();
    return out + "</body>\n</html>\n";
}

} // namespace lx40::manual
