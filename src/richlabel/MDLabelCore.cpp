/*
 * Turns a markup caption into placed, styled words and tracks the link under the pointer. Caption
 * and font changes go through Rebuild, which parses into m_words and m_links, reserves one m_hits
 * entry per link item and then lays out; size-related changes enter at LayoutLines. BeginPaint
 * runs a postponed layout, and PaintItems hands out the items and places the link rectangles, so
 * pointer methods find links only after a paint. Parsing and layout wait until the handle is ready
 * and loading is over. The flags m_rebuilding and m_layingOut stop re-entry from callbacks.
 */
#include "richlabel/MDLabelCore.h"

#include "richlabel/Markup.h"
#include "richlabel/Utf8.h"

#include <algorithm>

namespace lx40 {

namespace {

// Coordinates never grow beyond this, whatever a caption holds, so no sum can overflow.
constexpr long long kMaxCoord = 1LL << 28;

int ClampCoord(long long v) {
    return static_cast<int>(std::clamp(v, -kMaxCoord, kMaxCoord));
}

// Sets a flag for the lifetime of the guard; clears it also when an exception passes.
class FlagGuard {
public:
    // The destructor writes false rather than the earlier value, so a guard must not be nested on
    // one flag; users test the flag before they create one.
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

// The no-break space 0xA0 lies just outside the range, so it counts as text and can start a
// wrapped line.
bool IsTrimmedChar(char16_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), IsTrimmedChar);
}

// Top and bottom are exclusive, so on the edge shared by two lines neither link is hovered. For a
// rectangle from y 0 to 13, hover needs 1 to 12, while a press also accepts 0 and 13.
bool ContainsForHover(const TLinkRect& h, int x, int y) {
    return h.Placed && h.Bounds.Left <= x && x <= h.Bounds.Right && h.Bounds.Top < y &&
           y < h.Bounds.Bottom;
}

bool ContainsForPress(const TLinkRect& h, int x, int y) {
    return h.Placed && h.Bounds.Left <= x && x <= h.Bounds.Right && h.Bounds.Top <= y &&
           y <= h.Bounds.Bottom;
}

} // namespace

MDLabelCore::MDLabelCore(TextMeasurer& measurer) : m_measurer(measurer) {
    m_linkFontNormal = m_font;
    // Colours are 0x00BBGGRR, so this is blue, and the hover colour below is red.
    m_linkFontNormal.Color = 0xFF0000;
    m_linkFontNormal.Style = fsNone;
    m_linkFontHover = m_font;
    m_linkFontHover.Color = 0x0000FF;
    m_linkFontHover.Style = fsUnderline;
}

MDLabelCore::~MDLabelCore() {
    m_destroying = true;
}

// ---------------------------------------------------------------- caption and fonts

void MDLabelCore::SetCaption(const std::u16string& caption) {
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    m_captionUtf8 = EncodeUtf8(m_caption);
    Rebuild();
    RequestRepaint();
}

void MDLabelCore::SetCaptionUTF8(const std::string& bytes) {
    // Compared as bytes, so setting the same undecodable input again does nothing. The bytes are
    // kept as given even when the shown caption becomes the error text.
    if (bytes == m_captionUtf8) {
        return;
    }
    m_captionUtf8 = bytes;
    auto decoded = DecodeUtf8(bytes);
    m_caption = decoded ? std::move(*decoded) : std::u16string();
    if (m_caption.empty() && !bytes.empty()) {
        m_caption = u"invalid UTF8";
    }
    Rebuild();
    RequestRepaint();
}

void MDLabelCore::SetFont(const LabelFont& font) {
    if (font == m_font) {
        return;
    }
    m_font = font;
    Rebuild();
    RequestRepaint();
}

void MDLabelCore::SetLinkFontNormal(const LabelFont& font) {
    if (font == m_linkFontNormal) {
        return;
    }
    m_linkFontNormal = font;
    Rebuild();
    RequestRepaint();
}

void MDLabelCore::SetLinkFontHover(const LabelFont& font) {
    if (font == m_linkFontHover) {
        return;
    }
    m_linkFontHover = font;
    Rebuild();
    RequestRepaint();
}

// ---------------------------------------------------------------- layout properties

namespace {
// Tells the setters whether anything changed, so an equal value costs no layout and no repaint.
template <typename T> bool Assign(T& member, T value) {
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}
} // namespace

void MDLabelCore::SetAutoSizeWidth(bool on) {
    if (Assign(m_autoSizeWidth, on)) {
        LayoutLines();
        RequestRepaint();
    }
}

void MDLabelCore::SetAutoSizeHeight(bool on) {
    if (Assign(m_autoSizeHeight, on)) {
        LayoutLines();
        RequestRepaint();
    }
}

void MDLabelCore::SetCompressSpaces(bool on) {
    if (Assign(m_compressSpaces, on)) {
        LayoutLines();
        RequestRepaint();
    }
}

void MDLabelCore::SetMaxWidth(int width) {
    if (Assign(m_maxWidth, width)) {
        LayoutLines();
        RequestRepaint();
    }
}

void MDLabelCore::SetTabWidth(int spaces) {
    if (Assign(m_tabWidth, spaces)) {
        LayoutLines();
        RequestRepaint();
    }
}

void MDLabelCore::SetTextAlignment(TextAlign alignment) {
    if (Assign(m_alignment, alignment)) {
        LayoutLines();
        RequestRepaint();
    }
}

// ---------------------------------------------------------------- bounds and lifecycle

void MDLabelCore::SetBounds(int width, int height) {
    const int oldWidth = m_width;
    m_width = width;
    m_height = height;
    // The new size is stored in any case; once the handle exists and loading is over, Rebuild lays
    // out with it.
    if (m_destroying || m_loading || !m_handleReady) {
        return;
    }
    // Reached when a size callback of LayoutLines sets the bounds again. Laying out here would
    // replace m_lines in the middle of the running layout, so the work waits for BeginPaint.
    if (m_layingOut) {
        m_layoutPending = true;
        return;
    }
    if (width != oldWidth) {
        LayoutLines();
        RequestRepaint();
        if (OnWidthChanged) {
            OnWidthChanged();
        }
    }
}

// Probes the height by a real layout at the given width. When that is not possible, or the label
// sizes its own width and the argument has no influence, the current height is returned instead.
int MDLabelCore::HeightForWidth(int width) {
    if (!m_handleReady || m_loading || m_layingOut || m_rebuilding || m_autoSizeWidth) {
        return m_autoSizeHeight ? m_height : m_textHeight;
    }
    FlagGuard guard(m_layingOut);
    const PassResult probe = LayoutPass(width);
    // The probe overwrote m_lines and the bounds inside the shared items, so they must be laid out
    // and aligned again before anyone paints or reads them.
    LayoutPass(m_width); // back to the layout at the label's own width
    AlignLines();
    return probe.TextHeight;
}

void MDLabelCore::HandleCreated() {
    m_handleReady = true;
    Rebuild();
}

void MDLabelCore::SetLoading(bool loading) {
    m_loading = loading;
    if (!loading) {
        Rebuild();
    }
}

void MDLabelCore::RequestRepaint() {
    if (OnRepaint) {
        OnRepaint();
    }
}

void MDLabelCore::SetHand(bool hand) {
    if (hand != m_handCursor) {
        m_handCursor = hand;
        if (OnCursor) {
            OnCursor(hand);
        }
    }
}

// ---------------------------------------------------------------- parse

void MDLabelCore::Rebuild() {
    if (m_loading || !m_handleReady || m_rebuilding) {
        return;
    }
    FlagGuard guard(m_rebuilding);
    m_hits.clear();
    m_hoveredLinks.clear();
    m_pressed = -1;
    ParseCaption();
    // Entries are made in item order, one for each link item, and PaintItems fills them in that
    // order. Link text is joined here, before layout can shorten an item, so handlers get the full
    // text.
    for (const auto& item : m_words) {
        if (item->LinkIndex > 0) {
            TLinkRect hit;
            hit.LinkIndex = item->LinkIndex;
            m_hits.push_back(hit);
            if (const TLink* link = FindLink(item->LinkIndex)) {
                const_cast<TLink*>(link)->Text += item->Text;
            }
        }
    }
    // Runs after the texts are complete, so the handler can choose fonts by text, and before
    // layout, so that the chosen fonts are the ones measured.
    if (OnGetLinkStyle) {
        for (std::size_t i = 0; i < m_links.size(); ++i) {
            TLink& link = *m_links[i];
            OnGetLinkStyle(link.Index, link.Text, link.FontNormal, link.FontHover);
        }
    }
    LayoutLines();
}

void MDLabelCore::ParseCaption() {
    if (m_loading || !m_handleReady) {
        return;
    }
    m_lines.clear(); // lines refer to the items freed below
    m_words.clear();
    m_links.clear();
    if (m_caption.empty()) {
        return;
    }
    // Styles are plain flags without nesting: a single end tag switches bold off however many were
    // opened. Colours, backgrounds and sizes are stacks, so their end tags return to the enclosing
    // value.
    FontStyles style = m_font.Style;
    std::vector<LabelColor> colors{m_font.Color};
    std::vector<LabelColor> backs{clNone};
    std::vector<int> sizes{m_font.Size};
    int linkCounter = 0;
    bool inLink = false;

    // The bottom entry is the label's own default and stays, so a surplus end tag changes nothing
    // and back() is valid throughout the parse.
    auto pop = [](auto& stack) {
        if (stack.size() > 1) {
            stack.pop_back();
        }
    };

    int position = 1;
    TToken token;
    while (true) {
        const int before = position;
        if (!NextToken(m_caption, position, token)) {
            break;
        }
        if (position <= before) {
            break; // no progress: never loop on one place
        }
        // Links count from 1 and 0 means no link. A link opened inside another takes over the
        // following items, and the first end tag then closes both.
        const int link = inLink ? linkCounter : 0;
        switch (token.Kind) {
        case tkWord:
            m_words.push_back(std::make_unique<TWordInfo>(
                std::move(token.Text), style, colors.back(), sizes.back(), backs.back(), link));
            break;
        case tkSpace:
            m_words.push_back(std::make_unique<TSpaceInfo>(
                std::move(token.Text), style, colors.back(), sizes.back(), backs.back(), link));
            break;
        case tkDigitSpace:
            m_words.push_back(
                std::make_unique<TDSPInfo>(style, colors.back(), sizes.back(), backs.back(), link));
            break;
        case tkBreak:
            m_words.push_back(std::make_unique<TBreakInfo>());
            break;
        case tkTab:
        case tkTabIndent:
            m_words.push_back(std::make_unique<TTabInfo>(token.Value, token.Kind == tkTabIndent));
            break;
        case tkBold:
            style |= fsBold;
            break;
        case tkBoldEnd:
            style &= ~static_cast<FontStyles>(fsBold);
            break;
        case tkItalic:
            style |= fsItalic;
            break;
        case tkItalicEnd:
            style &= ~static_cast<FontStyles>(fsItalic);
            break;
        case tkUnderline:
            style |= fsUnderline;
            break;
        case tkUnderlineEnd:
            style &= ~static_cast<FontStyles>(fsUnderline);
            break;
        case tkStrike:
            style |= fsStrikeOut;
            break;
        case tkStrikeEnd:
            style &= ~static_cast<FontStyles>(fsStrikeOut);
            break;
        case tkColor:
            colors.push_back(static_cast<LabelColor>(token.Value));
            break;
        case tkColorEnd:
            pop(colors);
            break;
        case tkBackColor:
            backs.push_back(static_cast<LabelColor>(token.Value));
            break;
        case tkBackColorEnd:
            pop(backs);
            break;
        case tkSize:
            sizes.push_back(token.Value);
            break;
        case tkSizeEnd:
            pop(sizes);
            break;
        // The link fonts are copied, so a style callback can change one link without touching the
        // label's defaults or the other links.
        case tkLink: {
            ++linkCounter;
            auto newLink = std::make_unique<TLink>();
            newLink->Index = linkCounter;
            newLink->Target = std::move(token.Text);
            newLink->FontNormal = m_linkFontNormal;
            newLink->FontHover = m_linkFontHover;
            m_links.push_back(std::move(newLink));
            inLink = true;
            break;
        }
        case tkLinkEnd:
            inLink = false;
            break;
        default:
            break;
        }
    }
}

const TLink* MDLabelCore::FindLink(int linkIndex) const {
    if (linkIndex < 1 || static_cast<std::size_t>(linkIndex) > m_links.size()) {
        return nullptr;
    }
    // ParseCaption stores link n at position n - 1, so the first look normally succeeds; the scan
    // covers a list whose indexes do not match positions.
    const TLink* atPosition = m_links[static_cast<std::size_t>(linkIndex) - 1].get();
    if (atPosition->Index == linkIndex) {
        return atPosition;
    }
    for (const auto& link : m_links) {
        if (link->Index == linkIndex) {
            return link.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- layout

const LabelFont& MDLabelCore::ItemFont(const TWordInfo& item) {
    // A link item takes its whole font from the link; the colour, style and size that surrounding
    // markup gave it are ignored.
    if (item.LinkIndex != 0) {
        const bool hovered = IsLinkHovered(item.LinkIndex);
        if (const TLink* link = FindLink(item.LinkIndex)) {
            return hovered ? link->FontHover : link->FontNormal;
        }
        return hovered ? m_linkFontHover : m_linkFontNormal;
    }
    if (m_wordFont.Family != m_font.Family) {
        m_wordFont.Family = m_font.Family;
    }
    m_wordFont.Color = item.FontColor;
    m_wordFont.Style = item.FontStyle;
    m_wordFont.Size = item.FontSize;
    // The exact pixel height belongs to the label's own size only. With a label font of size 8 and
    // pixel height 11, an item of size 12 gets 0 and goes by its points.
    m_wordFont.PixelHeight = item.FontSize == m_font.Size ? m_font.PixelHeight : 0;
    // This is one shared scratch font: the next call for an item outside a link overwrites it, so
    // the reference must be used before then.
    return m_wordFont;
}

TextExtent MDLabelCore::Measure(const LabelFont& font, std::u16string_view text) {
    // Negative extents become 0 and huge ones are capped, so layout can add them to a coordinate
    // without overflow.
    TextExtent e = m_measurer.Measure(font, text);
    e.Width = ClampCoord(std::max(0, e.Width));
    e.Height = ClampCoord(std::max(0, e.Height));
    return e;
}

void MDLabelCore::ApplyEllipsis(TWordInfo& item, const LabelFont& font) {
    const std::u16string text = item.Text;
    const long long left = item.Bounds.Left;
    std::u16string probe;
    auto fits = [&](std::size_t keep) {
        probe.assign(text, 0, keep);
        probe += u"...";
        return left + Measure(font, probe).Width <= m_maxWidth;
    };
    // The longest start of the text that fits with "..." behind it. When not even "..."
    // fits, the item shows "..." alone (clipped at the label's edge).
    std::size_t lo = 0;
    std::size_t hi = text.size();
    if (!fits(0)) {
        hi = 0;
    }
    while (lo < hi) {
        // Rounding up makes sure lo = mid moves forward when only two candidates remain. With 5
        // units of 7 px, left 0 and MaxWidth 42, mid 3 fits (6 * 7 = 42), then mid 4 does not
        // (49), which leaves 3 units and the dots.
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    std::size_t keep = lo;
    if (keep > 0 && keep < text.size() && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) {
        --keep; // never split a surrogate pair
    }
    item.Text = text.substr(0, keep) + u"...";
    const TextExtent e = Measure(font, item.Text);
    item.BoxWidth = e.Width;
    item.BoxHeight = e.Height;
    item.Bounds = {item.Bounds.Left, 0, ClampCoord(left + e.Width), e.Height};
}

// Works in two steps: the first loop gives items their left and right edges and breaks lines, the
// second stacks the lines and sets top and bottom once each line's height is known. Lines only
// point into m_words, so they must not outlive the items. One line exists from the start, so an
// empty caption still has the height of a space.
MDLabelCore::PassResult MDLabelCore::LayoutPass(int width) {
    m_lines.clear();
    m_lines.emplace_back();
    long long x = 0;
    int indent = 0;
    const std::u16string tabText(static_cast<std::size_t>(std::max(0, m_tabWidth)), u' ');
    const int spaceHeight = Measure(m_font, u" ").Height;
    std::u16string display;

    for (const auto& owned : m_words) {
        TWordInfo& item = *owned;
        TLineInfo* line = &m_lines.back();
        const WordKind kind = item.Kind();

        if (kind == WordKind::Break) {
            line->LineWidth = ClampCoord(x);
            m_lines.emplace_back();
            x = 0;
            indent = 0;
            continue;
        }
        if (kind == WordKind::Tab) {
            const auto& tab = static_cast<const TTabInfo&>(item);
            long long stop = tab.Position;
            // Position 0 means the next multiple of 50 strictly beyond x: 49 goes to 50, and 50
            // goes to 100.
            if (stop == 0) {
                stop = x / 50 * 50 + 50;
            } else if (tab.SetsIndent) {
                indent = tab.Position;
            }
            // A stop already passed, or one beyond a fixed width, takes no space, yet its indent
            // still holds for wrapped lines until the next break.
            if (stop > x && (stop <= width || m_autoSizeWidth)) {
                item.Bounds = {ClampCoord(x), 0, ClampCoord(stop), 0};
                item.BoxWidth = ClampCoord(stop - x);
                item.BoxHeight = 0;
                item.Descent = 0;
                line->Words.push_back(&item);
                x = stop;
            }
            continue;
        }

        const std::u16string* shown = &item.Text;
        if (item.IsWhitespace()) {
            display.clear();
            // When compressing, a space item becomes one space, or nothing at the start of a line.
            // Otherwise each tab becomes TabWidth spaces and other control characters vanish.
            if (m_compressSpaces) {
                if (!line->Words.empty()) {
                    display = u" ";
                }
            } else {
                for (const char16_t c : item.Text) {
                    if (c == u' ') {
                        display += u' ';
                    } else if (c == u'\t') {
                        display += tabText;
                    }
                }
            }
            shown = &display;
        }
        if (shown->empty()) {
            continue;
        }

        const LabelFont& font = ItemFont(item);
        // A digit space is measured as "0", so it is as wide as that digit in the same font and
        // can line up columns of numbers.
        const TextExtent e =
            Measure(font, kind == WordKind::DigitSpace ? std::u16string_view(u"0") : *shown);
        item.Bounds = {ClampCoord(x), 0, ClampCoord(x + e.Width), e.Height};
        item.BoxWidth = e.Width;
        item.BoxHeight = e.Height;
        item.Descent = std::max(0, m_measurer.Descent(font));

        // A fixed width wraps at the width; an autosized one only beyond MaxWidth (whatever
        // width the previous layout left, so a lowered MaxWidth takes effect at once).
        const bool wraps = m_autoSizeWidth ? (m_maxWidth != 0 && item.Bounds.Right > m_maxWidth)
                                           : item.Bounds.Right > width;
        if (!wraps) {
            line->Words.push_back(&item);
            x = item.Bounds.Right;
            continue;
        }

        // Blanks before the wrap point are removed, so that they do not count in LineWidth and
        // push right-aligned or centred text away from its edge.
        while (!line->Words.empty()) {
            const WordKind last = line->Words.back()->Kind();
            if (last != WordKind::Space && last != WordKind::Tab && last != WordKind::DigitSpace) {
                break;
            }
            line->Words.pop_back();
        }
        // A blank that overflows is dropped and opens no line; the next word wraps by its own
        // measure.
        const bool goesOn = !IsBlank(*shown);
        if (!line->Words.empty()) {
            line->LineWidth = line->Words.back()->Bounds.Right;
            if (goesOn) {
                m_lines.emplace_back();
                // The pointer is taken again because growing m_lines may move its elements.
                line = &m_lines.back();
            }
        } else {
            line->LineWidth = 0;
        }
        // An item too wide for an empty line is placed there anyway, so no empty lines pile up
        // before it. At a fixed width it sticks out; with autosize and a MaxWidth it is shortened.
        if (goesOn) {
            x = indent;
            line->Words.push_back(&item);
            item.Bounds.Left = ClampCoord(x);
            item.Bounds.Right = ClampCoord(x + item.BoxWidth);
            item.Bounds.Top = 0;
            x = item.Bounds.Right;
            if (m_autoSizeWidth && m_maxWidth != 0 && x > m_maxWidth) {
                ApplyEllipsis(item, font);
                x = item.Bounds.Right;
            }
        }
    }
    m_lines.back().LineWidth = ClampCoord(x);

    PassResult result;
    long long y = 0;
    for (auto& line : m_lines) {
        int lineHeight = 0;
        int maxDescent = 0;
        for (const auto* w : line.Words) {
            lineHeight = std::max(lineHeight, w->BoxHeight);
            maxDescent = std::max(maxDescent, w->Descent);
        }
        // An empty line, or one holding only tabs, has no height of its own and takes that of a
        // space in the label's font.
        if (lineHeight == 0) {
            lineHeight = spaceHeight;
        }
        line.LineHeight = lineHeight;
        line.MaxDescent = maxDescent;
        for (auto* w : line.Words) {
            // Puts all items of a line on one baseline. For heights 21 and 13 with descents 5 and
            // 3, the line is 21 high and the small item ends at 21 - (5 - 3) = 19 and starts at 6;
            // both baselines lie at 16.
            w->Bounds.Bottom = ClampCoord(y + lineHeight - (maxDescent - w->Descent));
            w->Bounds.Top = ClampCoord(static_cast<long long>(w->Bounds.Bottom) - w->BoxHeight);
        }
        y = std::min(y + lineHeight, kMaxCoord);
        result.Widest = std::max(result.Widest, line.LineWidth);
    }
    result.TextHeight = ClampCoord(y);
    return result;
}

// Moves whole lines, so it must run exactly once after each LayoutPass, which leaves the items
// left-aligned; a second run would shift them again. At width 100, a line of 70 moves by 30 for
// right and 15 for centre. A line wider than the label gets a negative shift.
void MDLabelCore::AlignLines() {
    for (auto& line : m_lines) {
        long long shift = 0;
        if (m_alignment == TextAlign::Right) {
            shift = static_cast<long long>(m_width) - line.LineWidth;
        } else if (m_alignment == TextAlign::Center) {
            shift = (static_cast<long long>(m_width) - line.LineWidth) / 2;
        }
        if (shift != 0) {
            for (auto* w : line.Words) {
                w->Bounds.Left = ClampCoord(w->Bounds.Left + shift);
                w->Bounds.Right = ClampCoord(w->Bounds.Right + shift);
            }
        }
    }
}

void MDLabelCore::LayoutLines() {
    if (m_loading || !m_handleReady) {
        return;
    }
    if (m_layingOut) {
        m_layoutPending = true;
        return;
    }
    FlagGuard guard(m_layingOut);
    // With an autosized width the pass breaks at MaxWidth and ignores this argument, so the lines
    // remain valid when m_width changes below.
    const PassResult pass = LayoutPass(m_width);

    if (m_autoSizeWidth) {
        // The widest line, cut to MaxWidth; compared after the cut, so a label left wider
        // than a lowered MaxWidth shrinks, and an unchanged width raises no event.
        int newWidth = pass.Widest;
        if (m_maxWidth != 0 && m_maxWidth < newWidth) {
            newWidth = std::max(0, m_maxWidth);
        }
        if (newWidth != m_width) {
            m_width = newWidth;
            if (OnApplySize) {
                OnApplySize(m_width, m_height);
            }
            if (OnWidthChanged) {
                OnWidthChanged();
            }
        }
    }
    // Kept even without automatic height, because HeightForWidth answers with it when it cannot
    // probe.
    m_textHeight = pass.TextHeight;
    if (m_autoSizeHeight && m_height != pass.TextHeight) {
        m_height = pass.TextHeight;
        if (OnApplySize) {
            OnApplySize(m_width, m_height);
        }
        if (OnHeightChanged) {
            OnHeightChanged();
        }
    }
    // Comes last because the shift depends on the final m_width, which the code above or a
    // callback may just have changed.
    AlignLines();
}

// ---------------------------------------------------------------- paint

bool MDLabelCore::BeginPaint() {
    if (m_rebuilding || m_layingOut || !m_handleReady) {
        return false;
    }
    if (m_layoutPending) {
        // Cleared before the layout, so a request raised by its callbacks is kept for the next
        // paint.
        m_layoutPending = false;
        LayoutLines();
    }
    return true;
}

void MDLabelCore::PaintItems(const std::function<void(const TWordInfo&, const LabelFont&)>& paint) {
    if (m_rebuilding || m_layingOut) {
        return;
    }
    // Rectangles are handed out afresh on each paint. Entries left over, because layout dropped
    // their items, stay unplaced and match no pointer position.
    for (auto& hit : m_hits) {
        hit.Placed = false;
    }
    std::size_t next = 0;
    for (const auto& line : m_lines) {
        for (const TWordInfo* item : line.Words) {
            if (item->Text.empty()) {
                continue;
            }
            // Hover marks are refreshed only after the loop, so all items of a link get the same
            // font within one paint.
            const LabelFont& font = ItemFont(*item);
            if (item->LinkIndex > 0 && next < m_hits.size()) {
                TLinkRect& hit = m_hits[next++];
                hit.Bounds = item->Bounds;
                hit.LinkIndex = item->LinkIndex;
                hit.Placed = true;
            }
            if (paint) {
                paint(*item, font);
            }
        }
    }
    UpdateHoveredLinks(); // entries may have been handed to items of other links
}

// ---------------------------------------------------------------- links and pointer

bool MDLabelCore::IsLinkHovered(int linkIndex) const {
    if (m_destroying || linkIndex < 0 ||
        static_cast<std::size_t>(linkIndex) >= m_hoveredLinks.size()) {
        return false;
    }
    return m_hoveredLinks[static_cast<std::size_t>(linkIndex)] != 0;
}

void MDLabelCore::UpdateHoveredLinks() {
    // One slot per link plus the unused slot 0, so link numbers index directly. One hovered
    // rectangle marks the link, which highlights all its words, even across lines.
    m_hoveredLinks.assign(m_links.size() + 1, 0);
    for (const auto& hit : m_hits) {
        if (hit.Hover && hit.LinkIndex >= 0 &&
            static_cast<std::size_t>(hit.LinkIndex) < m_hoveredLinks.size()) {
            m_hoveredLinks[static_cast<std::size_t>(hit.LinkIndex)] = 1;
        }
    }
}

void MDLabelCore::PointerMove(int x, int y) {
    if (m_destroying) {
        return;
    }
    if (x < 0 || y < 0 || x > m_width || y > m_height) {
        PointerLeave();
        return;
    }
    bool changed = false;
    bool inside = false;
    for (auto& hit : m_hits) {
        const bool in = ContainsForHover(hit, x, y);
        inside = inside || in;
        if (in != hit.Hover) {
            hit.Hover = in;
            changed = true;
        }
    }
    if (changed) {
        UpdateHoveredLinks();
        // The hover font may have other metrics than the normal one, so the lines can break
        // differently and need a new layout.
        LayoutLines();
        RequestRepaint();
    }
    SetHand(inside);
}

void MDLabelCore::PointerLeave() {
    if (m_destroying) {
        return;
    }
    bool changed = false;
    for (auto& hit : m_hits) {
        if (hit.Hover) {
            hit.Hover = false;
            changed = true;
        }
    }
    SetHand(false);
    if (changed) {
        UpdateHoveredLinks();
        LayoutLines();
        RequestRepaint();
    }
}

void MDLabelCore::ButtonPress(MouseButton button, int x, int y) {
    m_pressed = -1;
    if (button != MouseButton::Left) {
        return;
    }
    // The search goes on after a match, so the last one wins: with rectangles 0..21 and 21..28 on
    // one line, a press at x 21 takes the second.
    for (std::size_t i = 0; i < m_hits.size(); ++i) {
        if (ContainsForPress(m_hits[i], x, y)) {
            m_pressed = static_cast<int>(i);
        }
    }
}

void MDLabelCore::ButtonRelease(MouseButton button, int x, int y) {
    // Forgets the press on each way out, including an exception from the click handler.
    struct ClearPress {
        int& pressed;
        ~ClearPress() { pressed = -1; }
    } clear{m_pressed};
    if (button != MouseButton::Left || m_pressed < 0 ||
        static_cast<std::size_t>(m_pressed) >= m_hits.size()) {
        return;
    }
    // The release must fall in the rectangle that was pressed; another word of the same link does
    // not count as a click.
    const TLinkRect& hit = m_hits[static_cast<std::size_t>(m_pressed)];
    if (!ContainsForPress(hit, x, y)) {
        return;
    }
    const TLink* link = FindLink(hit.LinkIndex);
    if (link == nullptr || !OnLinkClicked) {
        return;
    }
    // Copies: the handler may change the caption and with it the link list.
    const int index = link->Index;
    // A link without a target reports its visible text instead.
    const std::u16string text = link->Target.empty() ? link->Text : link->Target;
    OnLinkClicked(index, text);
}

} // namespace lx40
