#include "richlabel/Markup.h"

#include "richlabel/ColorTable.h"

#include <array>
#include <span>

namespace lx40 {

namespace {

bool IsWhitespace(char16_t c) {
    return c == 9 || c == 10 || c == 13 || c == 32;
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
int HexValue(char16_t c) {
    if (IsDigit(c)) {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return c - u'A' + 10;
}
bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
char16_t LowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
// Characters trimmed off a link target: whitespace and control characters.
bool IsTrimmed(char16_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0x9F);
}

// How a tag that starts at "<" ended.
enum class TagEnd {
    Token,      // a complete tag; Next is the index after its ">"
    BreakFirst, // not a tag letter right after "<" or "</"; Next is that (unconsumed) character
    BreakLater, // broke off later; Next is the index after the (consumed) breaking character
    Unfinished, // the caption ended inside the tag
};

struct TagScan {
    TagEnd End = TagEnd::Unfinished;
    std::size_t Next = 0;
    TToken Token;
};

// What follows a tag's name: ">" (Nothing), or ":" and a value, then ">".
enum class Reads { Nothing, Color, Size, TabPosition, Target };

// A tag name as spelled after "<" or "</", up to and including its ">" or ":". Letters match
// without regard to ASCII case, except those after the first of a LowerOnly name.
struct TagName {
    std::u16string_view Spelling;
    std::int32_t Kind;
    Reads Value = Reads::Nothing;
    bool LowerOnly = false;
};

constexpr TagName kOpeningTags[] = {
    {u"b>", tkBold},
    {u"br>", tkBreak},
    {u"bc:", tkBackColor, Reads::Color},
    {u"i>", tkItalic},
    {u"u>", tkUnderline},
    {u"s>", tkStrike},
    {u"c:", tkColor, Reads::Color},
    {u"fc:", tkColor, Reads::Color},
    {u"fs:", tkSize, Reads::Size},
    {u"a>", tkLink},
    {u"a:", tkLink, Reads::Target},
    {u"t>", tkTab},
    {u"t:", tkTab, Reads::TabPosition},
    {u"tf:", tkTabIndent, Reads::TabPosition, true},
    {u"dsp>", tkDigitSpace},
};

constexpr TagName kClosingTags[] = {
    {u"b>", tkBoldEnd},      {u"bc>", tkBackColorEnd}, {u"i>", tkItalicEnd},
    {u"u>", tkUnderlineEnd}, {u"s>", tkStrikeEnd},     {u"c>", tkColorEnd},
    {u"fc>", tkColorEnd},    {u"fs>", tkSizeEnd},      {u"a>", tkLinkEnd},
};

class TagScanner {
public:
    TagScanner(std::u16string_view s, std::size_t lt) : m_s(s), m_j(lt + 1) {}

    TagScan Scan() {
        const std::size_t n = m_s.size();
        while (m_j < n && (IsWhitespace(m_s[m_j]) || m_s[m_j] == u'<')) {
            ++m_j;
        }
        if (m_j >= n) {
            return Unfinished();
        }
        if (Letter() == u'/') {
            ++m_j;
            return Closing();
        }
        return Name(kOpeningTags);
    }

private:
    bool AtEnd() const { return m_j >= m_s.size(); }
    // The character at the cursor as a tag letter (lower-cased ASCII); characters above
    // U+00FF never match a tag letter.
    char16_t Letter() const {
        const char16_t c = m_s[m_j];
        return c > 0xFF ? char16_t{0} : LowerAscii(c);
    }
    TagScan Unfinished() const { return {TagEnd::Unfinished, m_s.size(), {}}; }
    TagScan BreakFirst() const { return {TagEnd::BreakFirst, m_j, {}}; }
    TagScan BreakLater() const { return {TagEnd::BreakLater, m_j + 1, {}}; }
    TagScan Simple(std::int32_t kind, std::int32_t value = 0) const {
        TagScan r{TagEnd::Token, m_j + 1, {}};
        r.Token.Kind = kind;
        r.Token.Value = value;
        return r;
    }
    TagScan EmptyWord() const {
        TagScan r{TagEnd::Token, m_j + 1, {}};
        r.Token.Kind = tkWord;
        return r;
    }
    // Whether the character at the cursor is character `i` of `tag`'s spelling.
    bool Matches(const TagName& tag, std::size_t i) const {
        const char16_t want = tag.Spelling[i];
        return tag.LowerOnly && i > 0 ? m_s[m_j] == want : Letter() == want;
    }
    // Reads the name of one of `tags` at the cursor and, after a ":", its value. A character
    // that fits no name breaks the tag off: before it (BreakFirst) when it is the first.
    TagScan Name(std::span<const TagName> tags) {
        std::u16string_view read; // the part of a spelling matched so far
        const TagName* tag = nullptr;
        while (true) {
            if (AtEnd()) {
                return Unfinished();
            }
            tag = nullptr;
            for (const TagName& t : tags) {
                if (t.Spelling.size() > read.size() && t.Spelling.starts_with(read) &&
                    Matches(t, read.size())) {
                    tag = &t;
                    break;
                }
            }
            if (tag == nullptr) {
                return read.empty() ? BreakFirst() : BreakLater();
            }
            read = tag->Spelling.substr(0, read.size() + 1);
            if (read.size() == tag->Spelling.size()) {
                break; // the cursor is on the closing ">" or ":"
            }
            ++m_j;
        }
        if (tag->Value == Reads::Nothing) {
            return Simple(tag->Kind);
        }
        ++m_j; // past the ":"
        switch (tag->Value) {
        case Reads::Color:
            return Color(tag->Kind);
        case Reads::Size:
            return Size();
        case Reads::TabPosition:
            return TabPosition(tag->Kind);
        default:
            return Target();
        }
    }
    // After a value: at most one whitespace character, then ">". On success the cursor is
    // on the ">" and the result is Token (kind still to be filled in).
    TagScan Tail() {
        if (AtEnd()) {
            return Unfinished();
        }
        if (IsWhitespace(m_s[m_j])) {
            ++m_j;
            if (AtEnd()) {
                return Unfinished();
            }
        }
        if (m_s[m_j] != u'>') {
            return BreakLater();
        }
        return {TagEnd::Token, m_j + 1, {}};
    }
    // Counts the digits at the cursor; `value` holds the number while at most `limit` digits
    // have been read.
    std::size_t Digits(bool hex, std::size_t limit, std::uint32_t& value) {
        std::size_t count = 0;
        value = 0;
        while (!AtEnd() && (hex ? IsHexDigit(m_s[m_j]) : IsDigit(m_s[m_j]))) {
            if (count < limit) {
                value = value * (hex ? 16u : 10u) +
                        static_cast<std::uint32_t>(hex ? HexValue(m_s[m_j]) : m_s[m_j] - u'0');
            }
            ++count;
            ++m_j;
        }
        return count;
    }
    TagScan Color(std::int32_t kind) {
        if (AtEnd()) {
            return Unfinished();
        }
        const char16_t c = m_s[m_j];
        bool valid = false;
        std::uint32_t value = 0;
        if (c == u'$') {
            ++m_j;
            const std::size_t count = Digits(true, 6, value);
            valid = count >= 1 && count <= 6;
        } else if (IsDigit(c)) {
            const std::size_t count = Digits(false, 8, value);
            valid = count <= 8;
            value &= 0xFFFFFF;
        } else if (c == u'c' || c == u'C') {
            const std::size_t start = m_j;
            while (!AtEnd() && IsLetter(m_s[m_j])) {
                ++m_j;
            }
            const auto found = LookupColorName(m_s.substr(start, m_j - start));
            valid = found.has_value();
            value = found.value_or(0);
        } else {
            return BreakLater();
        }
        TagScan r = Tail();
        if (r.End != TagEnd::Token) {
            return r;
        }
        if (valid) {
            r.Token.Kind = kind;
            r.Token.Value = static_cast<std::int32_t>(value);
        } else {
            r.Token.Kind = tkWord; // takes no room, changes nothing
        }
        return r;
    }
    TagScan Size() {
        if (AtEnd()) {
            return Unfinished();
        }
        if (!IsDigit(m_s[m_j])) {
            return BreakLater();
        }
        std::uint32_t value = 0;
        const std::size_t count = Digits(false, 3, value);
        TagScan r = Tail();
        if (r.End != TagEnd::Token) {
            return r;
        }
        r.Token.Kind = count <= 3 ? tkSize : tkWord;
        r.Token.Value = count <= 3 ? static_cast<std::int32_t>(value) : 0;
        return r;
    }
    TagScan TabPosition(std::int32_t kind) {
        if (AtEnd()) {
            return Unfinished();
        }
        std::uint32_t value = 0;
        std::size_t count = 0;
        bool hex = false;
        if (m_s[m_j] == u'$') {
            hex = true;
            ++m_j;
            count = Digits(true, 4, value);
        } else if (IsDigit(m_s[m_j])) {
            count = Digits(false, 4, value);
        } else {
            return BreakLater();
        }
        TagScan r = Tail();
        if (r.End != TagEnd::Token) {
            return r;
        }
        if (hex && count == 0) {
            r.Token.Kind = tkTab;
        } else if (count <= 4) {
            r.Token.Kind = kind;
            r.Token.Value = static_cast<std::int32_t>(value);
        } else {
            r.Token.Kind = tkWord;
        }
        return r;
    }
    TagScan Target() {
        const std::size_t start = m_j;
        while (!AtEnd() && m_s[m_j] != u'>') {
            ++m_j;
        }
        if (AtEnd()) {
            return Unfinished();
        }
        std::size_t b = start;
        std::size_t e = m_j;
        while (b < e && IsTrimmed(m_s[b])) {
            ++b;
        }
        while (e > b && IsTrimmed(m_s[e - 1])) {
            --e;
        }
        TagScan r = Simple(tkLink);
        r.Token.Text = std::u16string(m_s.substr(b, e - b));
        return r;
    }
    TagScan Closing() {
        while (!AtEnd() && IsWhitespace(m_s[m_j])) {
            ++m_j;
        }
        return Name(kClosingTags);
    }

    std::u16string_view m_s;
    std::size_t m_j;
};

struct Entity {
    std::u16string_view Name;
    std::u16string_view Value;
};

constexpr std::array<Entity, 11> kEntities{{
    {u"amp", u"&"},
    {u"bull", u"\u2022"},
    {u"cent", u"\u00A2"},
    {u"copy", u"\u00A9"},
    {u"euro", u"\u20AC"},
    {u"gt", u">"},
    {u"lt", u"<"},
    {u"nbsp", u" "},
    {u"ndash", u"\u2013"},
    {u"reg", u"\u00AE"},
    {u"trade", u"\u2122"},
}};

} // namespace

bool NextToken(std::u16string_view s, int& position, TToken& token) {
    token = TToken{};
    const std::size_t n = s.size();
    std::size_t i = position < 1 ? 0 : static_cast<std::size_t>(position - 1);
    // Characters of tags that broke off after their first letter: they start the next word,
    // or, followed by whitespace, a recognised tag or the end, show as a word of their own.
    std::u16string pending;
    bool hasPending = false;
    auto returnPending = [&](std::size_t next) {
        token.Kind = tkWord;
        token.Text = DecodeEntities(pending);
        position = static_cast<int>(next + 1);
        return true;
    };
    while (true) {
        if (i >= n) {
            if (hasPending) {
                return returnPending(n);
            }
            if (position < 1 || static_cast<std::size_t>(position) <= n) {
                position = static_cast<int>(n + 1);
            }
            return false;
        }
        const char16_t c = s[i];
        if (c == u'<') {
            TagScan scan = TagScanner(s, i).Scan();
            switch (scan.End) {
            case TagEnd::Token:
                if (hasPending) {
                    return returnPending(i); // the tag is read again by the next call
                }
                token = std::move(scan.Token);
                position = static_cast<int>(scan.Next + 1);
                return true;
            case TagEnd::BreakFirst:
                pending.append(s.substr(i, scan.Next - i));
                hasPending = true;
                i = scan.Next;
                break; // the word continues below
            case TagEnd::BreakLater:
            case TagEnd::Unfinished:
                pending.append(s.substr(i, scan.Next - i));
                hasPending = true;
                i = scan.Next;
                continue;
            }
        } else if (IsWhitespace(c)) {
            if (hasPending) {
                return returnPending(i);
            }
            std::size_t j = i;
            std::u16string run;
            while (j < n && IsWhitespace(s[j])) {
                if (s[j] == 9 || s[j] == 32) {
                    run.push_back(s[j]);
                } else if (s[j] == 10) {
                    run.push_back(u' ');
                }
                ++j;
            }
            token.Kind = tkSpace;
            token.Text = j >= n ? std::u16string(s.substr(i)) : std::move(run);
            position = static_cast<int>(j + 1);
            return true;
        }
        // A text word: up to the next whitespace, "<" or the end.
        std::size_t j = i;
        while (j < n && !IsWhitespace(s[j]) && s[j] != u'<') {
            ++j;
        }
        pending.append(s.substr(i, j - i));
        token.Kind = tkWord;
        token.Text = DecodeEntities(pending);
        position = static_cast<int>(j + 1);
        return true;
    }
}

std::u16string DecodeEntities(std::u16string_view word) {
    if (word.find(u'&') == std::u16string_view::npos) {
        return std::u16string(word);
    }
    std::u16string out;
    out.reserve(word.size());
    const std::size_t n = word.size();
    std::size_t i = 0;
    while (i < n) {
        if (word[i] != u'&') {
            out.push_back(word[i]);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n && word[j] != u';' && word[j] != u'&') {
            ++j;
        }
        if (j >= n) {
            out.append(word.substr(i));
            break;
        }
        if (word[j] == u'&') {
            out.append(word.substr(i, j - i));
            i = j;
            continue;
        }
        std::u16string name(word.substr(i + 1, j - i - 1));
        for (auto& ch : name) {
            ch = LowerAscii(ch);
        }
        if (!name.empty()) {
            bool found = false;
            for (const auto& e : kEntities) {
                if (e.Name == name) {
                    out.append(e.Value);
                    found = true;
                    break;
                }
            }
            if (!found) {
                out.append(name);
            }
        }
        i = j + 1;
    }
    return out;
}

} // namespace lx40
