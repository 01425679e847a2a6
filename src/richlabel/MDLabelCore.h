// The rich-text label without a screen: caption, markup parse, line layout, autosize, link
// hit testing, hover and press state. A widget feeds it bounds and pointer events, paints what
// PaintItems hands out and answers the callbacks. GUI thread only; nothing here throws, and an
// exception thrown by a callback passes through with every re-entry flag cleared.
#pragma once

#include "richlabel/LabelFont.h"
#include "richlabel/TextMeasurer.h"
#include "richlabel/TextModel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lx40 {

enum class TextAlign { Left, Right, Center };
enum class MouseButton { Left, Right, Middle };

class MDLabelCore {
public:
    // `measurer` must outlive the label.
    explicit MDLabelCore(TextMeasurer& measurer);
    ~MDLabelCore();
    MDLabelCore(const MDLabelCore&) = delete;
    MDLabelCore& operator=(const MDLabelCore&) = delete;

    // --- callbacks (all optional) ---
    // The layout changed the size (autosize); the platform should apply it.
    std::function<void(int width, int height)> OnApplySize;
    std::function<void()> OnRepaint;
    // true: show the hand cursor; false: back to the saved cursor.
    std::function<void(bool hand)> OnCursor;
    std::function<void()> OnWidthChanged;
    std::function<void()> OnHeightChanged;
    // Link index (from 1) and the link's target, or its text when the target is empty.
    std::function<void(int linkIndex, const std::u16string& linkText)> OnLinkClicked;
    // Raised per link before the layout; the handler may change the link's two fonts.
    std::function<void(int linkIndex, const std::u16string& linkText, LabelFont& normal,
                       LabelFont& hover)>
        OnGetLinkStyle;

    // --- caption ---
    const std::u16string& Caption() const { return m_caption; }
    void SetCaption(const std::u16string& caption);
    const std::string& CaptionUTF8() const { return m_captionUtf8; }
    // Bytes that are not valid UTF-8 make the caption "invalid UTF8".
    void SetCaptionUTF8(const std::string& bytes);

    // --- fonts (a change rebuilds) ---
    const LabelFont& Font() const { return m_font; }
    void SetFont(const LabelFont& font);
    const LabelFont& LinkFontNormal() const { return m_linkFontNormal; }
    void SetLinkFontNormal(const LabelFont& font);
    const LabelFont& LinkFontHover() const { return m_linkFontHover; }
    void SetLinkFontHover(const LabelFont& font);

    // --- layout properties (a change lays out again) ---
    bool AutoSizeWidth() const { return m_autoSizeWidth; }
    void SetAutoSizeWidth(bool on);
    bool AutoSizeHeight() const { return m_autoSizeHeight; }
    void SetAutoSizeHeight(bool on);
    bool CompressSpaces() const { return m_compressSpaces; }
    void SetCompressSpaces(bool on);
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int width);
    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int spaces);
    TextAlign TextAlignment() const { return m_alignment; }
    void SetTextAlignment(TextAlign alignment);
    int TextHeight() const { return m_textHeight; }

    // --- bounds ---
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The platform or the owner changed the bounds: lays out again when the width changed
    // (or marks a layout pending while one runs) and raises OnWidthChanged.
    void SetBounds(int width, int height);
    // Height the text would take at `width` (no autosize of the width); leaves the layout as
    // it was.
    int HeightForWidth(int width);

    // --- lifecycle ---
    // The platform window exists: from now on the label parses and lays out.
    void HandleCreated();
    bool HandleReady() const { return m_handleReady; }
    // While loading, setters store values but nothing is parsed or laid out; ending the load
    // rebuilds.
    void SetLoading(bool loading);
    // While destroying, pointer events and hover are ignored.
    void SetDestroying() { m_destroying = true; }

    void Rebuild();
    void LayoutLines();
    bool LayoutPending() const { return m_layoutPending; }

    // --- painting ---
    // Paint step 1 and 2: false when nothing may be painted now; runs a pending layout.
    bool BeginPaint();
    // Hands every item to paint, in display order, with the font to draw it in; gives the hit
    // entries the bounds of the link items painted.
    void PaintItems(const std::function<void(const TWordInfo&, const LabelFont&)>& paint);

    // --- links and pointer ---
    const TLink* FindLink(int linkIndex) const;
    bool IsLinkHovered(int linkIndex) const;
    bool HandCursor() const { return m_handCursor; }
    void PointerMove(int x, int y);
    void PointerLeave();
    void ButtonPress(MouseButton button, int x, int y);
    // Raises OnLinkClicked when press and release hit the same entry; always clears the press.
    void ButtonRelease(MouseButton button, int x, int y);

    // --- the model, read-only ---
    const std::vector<std::unique_ptr<TWordInfo>>& Words() const { return m_words; }
    const std::vector<std::unique_ptr<TLink>>& Links() const { return m_links; }
    const std::vector<TLinkRect>& HitList() const { return m_hits; }
    const std::vector<TLineInfo>& Lines() const { return m_lines; }
    int PressedEntry() const { return m_pressed; }

private:
    void ParseCaption();
    // Places the words into lines at `width`; returns the widest line and the text height.
    struct PassResult {
        int Widest = 0;
        int TextHeight = 0;
    };
    PassResult LayoutPass(int width);
    void AlignLines();
    // The font an item is measured and drawn in (link fonts follow the hover state).
    const LabelFont& ItemFont(const TWordInfo& item);
    TextExtent Measure(const LabelFont& font, std::u16string_view text);
    void ApplyEllipsis(TWordInfo& item, const LabelFont& font);
    void RequestRepaint();
    void SetHand(bool hand);
    // Recomputes m_hoveredLinks from the hover flags of the hit list.
    void UpdateHoveredLinks();

    TextMeasurer& m_measurer;
    std::u16string m_caption;
    std::string m_captionUtf8;
    LabelFont m_font;
    LabelFont m_linkFontNormal;
    LabelFont m_linkFontHover;
    LabelFont m_wordFont; // scratch for ItemFont
    bool m_autoSizeWidth = true;
    bool m_autoSizeHeight = true;
    bool m_compressSpaces = false;
    int m_maxWidth = 0;
    int m_tabWidth = 8;
    TextAlign m_alignment = TextAlign::Left;
    int m_textHeight = 0;
    int m_width = 100;
    int m_height = 13;

    bool m_handleReady = false;
    bool m_loading = false;
    bool m_destroying = false;
    bool m_rebuilding = false;
    bool m_layingOut = false;
    bool m_layoutPending = false;
    bool m_handCursor = false;
    int m_pressed = -1;

    std::vector<std::unique_ptr<TWordInfo>> m_words;
    std::vector<std::unique_ptr<TLink>> m_links;
    std::vector<TLinkRect> m_hits;
    std::vector<TLineInfo> m_lines;
    // Per link index: is any of its hit entries hovered (kept so that a layout asks in O(1)).
    std::vector<char> m_hoveredLinks;
};

} // namespace lx40
