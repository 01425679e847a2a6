// The label's text model: word items (words, whitespace, breaks, tabs, digit spaces), links,
// link hit rectangles and laid-out lines. Plain data owned by one MDLabelCore; GUI thread.
#pragma once

#include "richlabel/LabelFont.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lx40 {

struct LabelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const LabelRect&) const = default;
};

enum class WordKind { Word, Space, DefaultFormat, Break, Tab, DigitSpace };

// A text word; the base of every item of the word list.
class TWordInfo {
public:
    TWordInfo(std::u16string text, FontStyles style, LabelColor color, int size,
              LabelColor backColor, int linkIndex)
        : Text(std::move(text)), FontStyle(style), LinkIndex(linkIndex), FontColor(color),
          BackColor(backColor), FontSize(size) {}
    virtual ~TWordInfo() = default;
    TWordInfo(const TWordInfo&) = delete;
    TWordInfo& operator=(const TWordInfo&) = delete;

    WordKind Kind() const { return m_kind; }
    bool IsWhitespace() const {
        return m_kind == WordKind::Space || m_kind == WordKind::DigitSpace;
    }

    std::u16string Text;
    LabelRect Bounds;
    FontStyles FontStyle = fsNone;
    int LinkIndex = 0;
    LabelColor FontColor = 0;
    LabelColor BackColor = clNone;
    int FontSize = 0;
    int BoxHeight = 0;
    int BoxWidth = 0;
    int Descent = 0;

protected:
    WordKind m_kind = WordKind::Word;
};

// A run of whitespace as kept by the tokenizer.
class TSpaceInfo : public TWordInfo {
public:
    TSpaceInfo(std::u16string text, FontStyles style, LabelColor color, int size,
               LabelColor backColor, int linkIndex)
        : TWordInfo(std::move(text), style, color, size, backColor, linkIndex) {
        m_kind = WordKind::Space;
    }
};

// An item without text in the default format.
class TDefaultFormatInfo : public TWordInfo {
public:
    TDefaultFormatInfo() : TWordInfo(u"", fsNone, 0, 0, clNone, 0) {
        m_kind = WordKind::DefaultFormat;
    }
};

// A line break.
class TBreakInfo : public TDefaultFormatInfo {
public:
    TBreakInfo() { m_kind = WordKind::Break; }
};

// A tab stop; Position 0 means the next multiple of 50 pixels.
class TTabInfo : public TDefaultFormatInfo {
public:
    TTabInfo(int position, bool setsIndent) : Position(position), SetsIndent(setsIndent) {
        m_kind = WordKind::Tab;
    }
    int Position = 0;
    bool SetsIndent = false;
};

// A space as wide as the digit "0" of its font.
class TDSPInfo : public TWordInfo {
public:
    TDSPInfo(FontStyles style, LabelColor color, int size, LabelColor backColor, int linkIndex)
        : TWordInfo(u"  ", style, color, size, backColor, linkIndex) {
        m_kind = WordKind::DigitSpace;
    }
};

// One link of the caption, numbered from 1 in caption order.
struct TLink {
    int Index = 0;
    // The texts of the link's items joined in caption order.
    std::u16string Text;
    // "<a:target>"; empty for "<a>".
    std::u16string Target;
    LabelFont FontNormal;
    LabelFont FontHover;
};

// The hit rectangle of one painted link item. Placed is false until a paint hands the entry
// the bounds of an item it drew; an entry that is not placed contains no point.
struct TLinkRect {
    LabelRect Bounds;
    bool Hover = false;
    bool Placed = false;
    int LinkIndex = 0;
};

// One laid-out line; Words refer to items of the word list.
struct TLineInfo {
    std::vector<TWordInfo*> Words;
    int LineWidth = 0;
    int LineHeight = 0;
    int MaxDescent = 0;
};

} // namespace lx40
