// The caption markup: NextToken cuts a caption (UTF-16) into tokens, DecodeEntities replaces
// the "&name;" entities of a text word. Pure functions, safe on any thread. They never fail:
// every input, however malformed, gives tokens (unknown tags show literally) and ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lx40 {

// Token kinds; 0 means no token.
enum TokenKind : std::int32_t {
    tkNone = 0,
    tkWord = 1,
    tkBold = 2,
    tkBoldEnd = 3,
    tkItalic = 4,
    tkItalicEnd = 5,
    tkUnderline = 6,
    tkUnderlineEnd = 7,
    tkStrike = 8,
    tkStrikeEnd = 9,
    tkColor = 10,
    tkColorEnd = 11,
    tkLink = 12,
    tkLinkEnd = 13,
    tkSpace = 14,
    tkBreak = 15,
    tkTab = 16,
    tkTabIndent = 17,
    tkDigitSpace = 18,
    tkSize = 19,
    tkSizeEnd = 20,
    tkBackColor = 21,
    tkBackColorEnd = 22,
};

struct TToken {
    std::int32_t Kind = tkNone;
    // The word or whitespace text, or the link target.
    std::u16string Text;
    // The colour, size or tab position of a tag.
    std::int32_t Value = 0;
};

// Reads the token that starts at `position` (1-based, updated to the first character not
// consumed). Returns false, leaving `token` cleared, when the caption ends without a token.
bool NextToken(std::u16string_view caption, int& position, TToken& token);

// `word` with its entities replaced ("&amp;" -> "&", "&foo;" -> "foo", "&;" -> nothing);
// an "&" without a following ";" stays as written.
std::u16string DecodeEntities(std::u16string_view word);

} // namespace lx40
