/*
 * Reads the markdown subset into a flat list of blocks and writes such lists as roff or plain
 * text. parsePage settles the block structure line by line but leaves inline markup in the text;
 * forEachSpan splits it into runs only when roffInline, plainText or spans needs them. A section
 * is no object of its own, just a heading block and those after it, so forPlatform, subsection and
 * subsectionWords find its end by looking for the next heading. Platform marks stay in the heading
 * text until forPlatform takes them off, so it belongs between parsing and output.
 */
#include "manual/Manual.h"

#include <cctype>

namespace lx40::manual {

namespace {

// substr stops at the end of s, so a text shorter than the prefix compares unequal instead of
// being read past its end.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The result is a view into the same characters and lives no longer than they do.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

void appendWords(std::string& text, std::string_view more) {
    if (!text.empty())
        text += ' ';
    text += trimmed(more);
}

// "% lx40(1) | LX40 tools"
void readHeader(std::string_view line, Page& page) {
    // The caller has seen the '%', so there is a first character to drop. Without a bar, find
    // gives npos and the whole rest becomes the id, with the title left empty.
    line = trimmed(line.substr(1));
    const auto bar = line.find('|');
    const std::string_view id = trimmed(line.substr(0, bar));
    if (bar != std::string_view::npos)
        page.title = std::string(trimmed(line.substr(bar + 1)));
    const auto open = id.find('(');
    // The search for ')' begins at the '(', so close lies after open and the length close - open -
    // 1 cannot wrap below zero.
    const auto close = id.find(')', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        page.name = std::string(id.substr(0, open));
        page.section = std::string(id.substr(open + 1, close - open - 1));
    } else {
        page.name = std::string(id);
    }
}

// Inline markup: calls `span(kind, text, target)` for each run; kind is ' ' (plain), '`', 'b',
// 'i' or 'a' (a link [text](target)).
template <typename Fn> void forEachSpan(std::string_view s, Fn span) {
    // Ordinary characters gather here until a marked run is complete. An opening mark without a
    // valid end falls through to the bottom of the loop and stays as text. Runs do not nest: what
    // is inside one is handed over unsplit.
    std::string plain;
    // The view passed for plain text points into `plain`, which is cleared right after the call,
    // so a callback must copy what it wants to keep.
    const auto flush = [&] {
        if (!plain.empty())
            span(' ', std::string_view(plain), std::string_view());
        plain.clear();
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '`') {
            const auto end = s.find('`', i + 1);
            if (end != std::string_view::npos) {
                flush();
                span('`', s.substr(i + 1, end - i - 1), std::string_view());
                i = end + 1;
                continue;
            }
        } else if (startsWith(s.substr(i), "**")) {
            const auto end = s.find("**", i + 2);
            // Bold needs at least one character inside, so four asterisks in a row remain four
            // asterisks.
            if (end != std::string_view::npos && end > i + 2) {
                flush();
                span('b', s.substr(i + 2, end - i - 2), std::string_view());
                i = end + 2;
                continue;
            }
        } else if (s[i] == '*' && i + 1 < s.size() && s[i + 1] != ' ' && s[i + 1] != '*') {
            // The opening asterisk must touch the text after it and the closing one the text
            // before it, which keeps "2 * 3 * 4" plain. Only the nearest closing asterisk is
            // tried.
            const auto end = s.find('*', i + 1);
            if (end != std::string_view::npos && s[end - 1] != ' ') {
                flush();
                span('i', s.substr(i + 1, end - i - 1), std::string_view());
                i = end + 1;
                continue;
            }
        } else if (s[i] == '[') {
            const auto middle = s.find("](", i + 1);
            const auto end = middle == std::string_view::npos ? middle : s.find(')', middle + 2);
            // A link's text may not be empty or hold another '['. In "[a] [b](c)" the first
            // bracket would otherwise reach to the "](" after b; this way "[a] " stays plain and
            // only b is a link.
            if (end != std::string_view::npos && middle > i + 1 &&
                s.substr(i + 1, middle - i - 1).find('[') == std::string_view::npos) {
                flush();
                span('a', s.substr(i + 1, middle - i - 1), s.substr(middle + 2, end - middle - 2));
                i = end + 1;
                continue;
            }
        }
        plain += s[i++];
    }
    flush();
}

// Marks and link targets are dropped, so wrap measures just the text that will be shown.
std::string plainText(std::string_view s) {
    std::string out;
    forEachSpan(s, [&](char, std::string_view t, std::string_view) { out += t; });
    return out;
}

// Roff text: backslashes escaped, minus signs in code made real minus signs.
std::string roffEscape(std::string_view s, bool code) {
    // Roff may print a bare '-' as a hyphen, which does not work when an option is copied from the
    // page; in code "--help" becomes "\-\-help".
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && code)
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// The text is escaped before the font changes are put around it; the other way round their
// backslashes would be escaped too and print as text.
std::string roffInline(std::string_view s) {
    std::string out;
    forEachSpan(s, [&](char kind, std::string_view t, std::string_view) {
        switch (kind) {
        case '`':
        case 'b':
            out += "\\fB" + roffEscape(t, true) + "\\fR";
            break;
        case 'i':
            out += "\\fI" + roffEscape(t, false) + "\\fR";
            break;
        default:
            out += roffEscape(t, false);
        }
    });
    return out;
}

// The argument of .SH or .SS, in double quotes (a double quote inside is \(dq).
std::string roffQuoted(std::string_view s) {
    // Quotes are replaced after roffInline has run, so the backslash of \(dq is not escaped a
    // second time.
    std::string out = "\"";
    for (char c : roffInline(s)) {
        if (c == '"')
            out += "\\(dq";
        else
            out += c;
    }
    return out + "\"";
}

// A text line of roff: one starting with a control character is made plain text.
std::string roffLine(std::string text) {
    // Roff would take the line for a request and lose it as text. The \& prints nothing but moves
    // the dot or apostrophe away from the line's start: ".profile" becomes "\&.profile".
    if (!text.empty() && (text.front() == '.' || text.front() == '\''))
        text.insert(0, "\\&");
    return text + "\n";
}

// Fills lines greedily and appends them to `out`. The first line has its own indent so that a
// bullet's marker can stand left of the lines that follow. Runs of spaces shrink to one, and empty
// text still gives one line.
void wrap(std::string& out, std::string_view text, std::size_t indent, std::size_t width,
          std::size_t firstIndent) {
    std::string line(firstIndent, ' ');
    bool lineHasWord = false;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const auto end = std::min(text.find(' ', i), text.size());
        if (end == i)
            break;
        const std::string_view word = text.substr(i, end - i);
        // The 1 is the space before the word. At width 10 a line of 6 characters still takes a
        // word of 3 (6 + 1 + 3 = 10), but not one of 4. A word too long for any line is not
        // broken; it stands on a line without others.
        if (lineHasWord && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.assign(indent, ' ');
            lineHasWord = false;
        }
        if (lineHasWord)
            line += ' ';
        line += word;
        lineHasWord = true;
        i = end;
    }
    out += line + "\n";
}

} // namespace

Page parsePage(std::string_view source) {
    Page page;
    // Points into page.blocks, where adding a block can move the others. Each branch that adds one
    // therefore sets this anew or to null; keep to that when adding a form.
    Block* open = nullptr; // the block that following lines continue
    bool first = true;
    while (!source.empty()) {
        const auto nl = source.find('\n');
        std::string_view line = source.substr(0, nl);
        // The line is taken off before anything below can `continue`, so the loop always moves on.
        // The last line may lack its newline.
        source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const bool isFirst = first;
        first = false;
        if (isFirst && startsWith(line, "%")) {
            readHeader(line, page);
            continue;
        }
        // This ends code as well: indented lines after a blank one start a second Code block.
        if (trimmed(line).empty()) {
            open = nullptr;
            continue;
        }
        // Trims the text, which is why Code is added empty below and given its line afterwards,
        // keeping any indentation beyond the four spaces.
        const auto add = [&](Block::Kind kind, std::string_view text) {
            page.blocks.push_back(Block{kind, {}, std::string(trimmed(text))});
            return &page.blocks.back();
        };
        if (const std::string_view t = trimmed(line);
            startsWith(t, "![") && t.back() == ')' && t.find("](") != std::string_view::npos) {
            const auto middle = t.find("](");
            Block* b = add(Block::Kind::Picture, t.substr(2, middle - 2));
            // The 3 counts the "](" and the final ')'. In "![Main](a.png)" middle is 6 and the
            // size 14, so 5 characters are taken from position 8: a.png.
            b->term = std::string(trimmed(t.substr(middle + 2, t.size() - middle - 3)));
            open = nullptr;
        } else if (startsWith(line, "## ")) {
            add(Block::Kind::Subheading, line.substr(3));
            open = nullptr;
        } else if (startsWith(line, "# ")) {
            add(Block::Kind::Heading, line.substr(2));
            open = nullptr;
        } else if (startsWith(line, "- ")) {
            open = add(Block::Kind::Bullet, line.substr(2));
        } else if (startsWith(line, ":") && open && open->kind == Block::Kind::Paragraph &&
                   open->term.empty()) {
            // Only the colon shows that the paragraph just read was a term, so the block is
            // changed in place. `open` still points at it, and the lines that follow extend the
            // description.
            open->kind = Block::Kind::Definition;
            open->term = std::move(open->text);
            open->text = std::string(trimmed(line.substr(1)));
        } else if (startsWith(line, "    ") && !open) {
            // Needs no open block: below a bullet, paragraph or definition the same indentation
            // merely continues that block.
            open = add(Block::Kind::Code, {});
            open->text = std::string(line.substr(4));
        } else if (open && open->kind == Block::Kind::Code) {
            open->text += '\n';
            // A line indented by less than four spaces still belongs to the open code block and is
            // kept whole.
            open->text += line.size() >= 4 && startsWith(line, "    ") ? line.substr(4) : line;
        } else if (open) {
            appendWords(open->text, line);
        } else {
            open = add(Block::Kind::Paragraph, line);
        }
    }
    return page;
}

std::string toRoff(const Page& page, std::string_view version) {
    std::string out = ".\\\" Generated from the manual's markdown source; edit that instead.\n";
    // The arguments of .TH are name, section, date, source and manual; the date is left empty.
    out += ".TH \"" + page.name + "\" \"" + page.section + "\" \"\" \"" + page.title + " " +
           std::string(version) + "\" \"" + page.title + "\"\n";
    for (const Block& b : page.blocks) {
        switch (b.kind) {
        case Block::Kind::Heading:
            out += ".SH " + roffQuoted(b.text) + "\n";
            break;
        case Block::Kind::Subheading:
            out += ".SS " + roffQuoted(b.text) + "\n";
            break;
        case Block::Kind::Paragraph:
            out += ".PP\n" + roffLine(roffInline(b.text));
            break;
        case Block::Kind::Bullet:
            out += ".IP \\(bu 2\n" + roffLine(roffInline(b.text));
            break;
        case Block::Kind::Definition:
            // .TP takes the next line as the tag and what follows as its body, so term and
            // description must be separate lines.
            out += ".TP\n" + roffLine(roffInline(b.term)) + roffLine(roffInline(b.text));
            break;
        case Block::Kind::Code: {
            // .nf stops roff from joining lines. Each code line goes through roffLine by itself,
            // since any of them may begin with a dot.
            out += ".PP\n.RS 4\n.nf\n";
            std::string_view rest = b.text;
            while (true) {
                const auto nl = rest.find('\n');
                out += roffLine(roffEscape(rest.substr(0, nl), true));
                if (nl == std::string_view::npos)
                    break;
                rest.remove_prefix(nl + 1);
            }
            out += ".fi\n.RE\n";
            break;
        }
        case Block::Kind::Picture:
            // The page shows the caption in brackets in place of the image; the file name is not
            // printed.
            out += ".PP\n" + roffLine("[" + roffInline(b.text) + "]");
            break;
        }
    }
    return out;
}

std::string toText(const std::vector<Block>& blocks, std::size_t width) {
    std::string out;
    Block::Kind previous = Block::Kind::Heading;
    bool any = false;
    for (const Block& b : blocks) {
        const bool list = b.kind == Block::Kind::Bullet || b.kind == Block::Kind::Definition;
        // A blank line separates blocks, but not two neighbours of the same list kind, and none
        // comes before the first block. Paragraph, bullet, bullet gives a single blank line, ahead
        // of the first bullet.
        if (any && !(list && previous == b.kind))
            out += "\n";
        any = true;
        previous = b.kind;
        switch (b.kind) {
        case Block::Kind::Heading:
        case Block::Kind::Subheading:
            out += plainText(b.text) + "\n";
            break;
        case Block::Kind::Paragraph:
            wrap(out, plainText(b.text), 2, width, 2);
            break;
        case Block::Kind::Bullet:
            // The marker starts after 2 spaces and is 2 wide, so later lines indented by 4 line up
            // with the text.
            wrap(out, "- " + plainText(b.text), 4, width, 2);
            break;
        case Block::Kind::Definition:
            out += "  " + plainText(b.term) + "\n";
            wrap(out, plainText(b.text), 6, width, 6);
            break;
        case Block::Kind::Code: {
            std::string_view rest = b.text;
            while (true) {
                const auto nl = rest.find('\n');
                // Code is not wrapped and may run past `width`.
                out += "    " + std::string(rest.substr(0, nl)) + "\n";
                if (nl == std::string_view::npos)
                    break;
                rest.remove_prefix(nl + 1);
            }
            break;
        }
        case Block::Kind::Picture:
            wrap(out, "[" + plainText(b.text) + "]", 2, width, 2);
            break;
        }
    }
    return out;
}

std::vector<Span> spans(std::string_view text) {
    std::vector<Span> out;
    forEachSpan(text, [&](char kind, std::string_view t, std::string_view target) {
        // Both views are copied into strings because they may not outlive the callback or the
        // source text.
        out.push_back(Span{kind, std::string(t), std::string(target)});
    });
    return out;
}

namespace {

// Works on the text without markup, so "**upload** FILE" also gives "upload". A text with no space
// is returned whole.
std::string firstWord(std::string_view text) {
    const std::string plain = plainText(text);
    return plain.substr(0, plain.find(' '));
}

} // namespace

std::optional<std::vector<Block>> subsection(const Page& page, std::string_view word) {
    for (std::size_t i = 0; i < page.blocks.size(); ++i) {
        const Block& b = page.blocks[i];
        // The whole first word has to match: "up" does not find "upload". The first fitting
        // subsection wins.
        if (b.kind != Block::Kind::Subheading || firstWord(b.text) != word)
            continue;
        std::vector<Block> out{b};
        for (++i; i < page.blocks.size(); ++i) {
            const Block::Kind k = page.blocks[i].kind;
            if (k == Block::Kind::Heading || k == Block::Kind::Subheading)
                break;
            out.push_back(page.blocks[i]);
        }
        return out;
    }
    return std::nullopt;
}

std::vector<std::string> subsectionWords(const Page& page, std::string_view heading) {
    std::vector<std::string> out;
    bool inside = false;
    for (const Block& b : page.blocks) {
        // Compares the text as stored, inline markup and any platform mark included. A different
        // heading switches collecting off again.
        if (b.kind == Block::Kind::Heading)
            inside = b.text == heading;
        else if (inside && b.kind == Block::Kind::Subheading)
            out.push_back(firstWord(b.text));
    }
    return out;
}

namespace {

// The system a heading's text is marked for ("" when none); the text loses the mark.
std::string takePlatformMark(std::string& text) {
    for (const std::string_view platform : {"linux", "windows"}) {
        const std::string mark = " {" + std::string(platform) + "}";
        // The space before the brace is part of the mark, and something must precede it. "Install
        // {linux}" becomes "Install" and returns "linux"; any other word in braces stays in the
        // text.
        if (text.size() > mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0) {
            text.erase(text.size() - mark.size());
            return std::string(platform);
        }
    }
    return {};
}

} // namespace

Page forPlatform(Page page, std::string_view platform) {
    std::vector<Block> kept;
    // While skipping, the kind of heading that began it: a heading ends any skip, a subsection
    // only a subsection's.
    bool skipping = false;
    Block::Kind skipped = Block::Kind::Heading;
    for (Block& b : page.blocks) {
        const bool heading = b.kind == Block::Kind::Heading;
        const bool subheading = b.kind == Block::Kind::Subheading;
        // An old skip is ended before the block's own mark is looked at, so one heading can end a
        // skip and start the next.
        if (skipping && (heading || (subheading && skipped == Block::Kind::Subheading)))
            skipping = false;
        if (heading || subheading) {
            const std::string mark = takePlatformMark(b.text);
            if (!mark.empty() && mark != platform) {
                skipping = true;
                skipped = b.kind;
            }
        }
        if (!skipping)
            kept.push_back(std::move(b));
    }
    // The kept blocks were moved out of the old list, which is replaced here as a whole.
    page.blocks = std::move(kept);
    return page;
}

} // namespace lx40::manual
