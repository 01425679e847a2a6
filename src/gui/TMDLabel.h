// TMDLabel: a label whose caption is written in the small tag markup of lx40::MDLabelCore
// (bold, italic, underline, strike-out, colours, sizes, links, breaks, tabs, entities).
// It wraps, sizes itself, paints double-buffered and reports clicks on links. GUI thread only;
// it raises no exceptions of its own: a caption that is not valid UTF-8 shows "invalid UTF8".
#pragma once

#include <QByteArray>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QPainter;

namespace lx40 {
class MDLabelCore;
}
class QtTextMeasurer;

// The two fonts and colours one link paints with; OnGetLinkStyle may change them per link.
struct TMDLinkStyle {
    QFont fontNormal;
    QColor colorNormal;
    QFont fontHover;
    QColor colorHover;
};

class TMDLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QByteArray captionUTF8 READ captionUTF8 WRITE setCaptionUTF8)
    Q_PROPERTY(bool autoSizeWidth READ autoSizeWidth WRITE setAutoSizeWidth)
    Q_PROPERTY(bool autoSizeHeight READ autoSizeHeight WRITE setAutoSizeHeight)
    Q_PROPERTY(bool compressSpaces READ compressSpaces WRITE setCompressSpaces)
    Q_PROPERTY(int maxWidth READ maxWidth WRITE setMaxWidth)
    Q_PROPERTY(int tabWidth READ tabWidth WRITE setTabWidth)
    Q_PROPERTY(int textHeight READ textHeight)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    // Paints the background instead of the label (OnPaintBackground): painter, width, height.
    using PaintBackgroundHandler = std::function<void(QPainter&, int, int)>;
    // OnGetLinkStyle: link index (from 1), the link's visible text, its fonts and colours.
    using GetLinkStyleHandler = std::function<void(int, const QString&, TMDLinkStyle&)>;

    explicit TMDLabel(QWidget* parent = nullptr);
    ~TMDLabel() override;

    // Caption as text and as UTF-8 bytes; both stay in step. Writing the current value does
    // nothing; any other value parses and lays out again.
    QString caption() const;
    void setCaption(const QString& caption);
    QByteArray captionUTF8() const;
    void setCaptionUTF8(const QByteArray& captionUtf8);
    void setCaptionUTF8(const std::string& captionUtf8);
    void setCaptionUTF8(const char* captionUtf8);

    // Fonts of link words (LinkFontNormal / LinkFontHover) and their colours. Defaults: the
    // label font, blue; the label font, red and underlined.
    QFont linkFontNormal() const { return m_linkFontNormal; }
    void setLinkFontNormal(const QFont& font);
    QFont linkFontHover() const { return m_linkFontHover; }
    void setLinkFontHover(const QFont& font);
    QColor linkColorNormal() const { return m_linkColorNormal; }
    void setLinkColorNormal(const QColor& color);
    QColor linkColorHover() const { return m_linkColorHover; }
    void setLinkColorHover(const QColor& color);
    // The programs' link look: the link face (gui/FontFaces) of the given pixel height, blue;
    // red and underlined under the pointer.
    void useStandardLinkFonts(int pixelHeight = 11);

    bool autoSizeWidth() const;
    void setAutoSizeWidth(bool on);
    bool autoSizeHeight() const;
    void setAutoSizeHeight(bool on);
    bool compressSpaces() const;
    void setCompressSpaces(bool on);
    int maxWidth() const;
    void setMaxWidth(int width);
    int tabWidth() const;
    void setTabWidth(int spaces);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter; other bits are ignored.
    Qt::Alignment textAlignment() const;
    void setTextAlignment(Qt::Alignment alignment);
    // Height of the laid-out text in pixels.
    int textHeight() const;

    // Background colour (Color); by default the palette's window colour.
    QColor color() const;
    void setColor(const QColor& color);

    void setOnPaintBackground(PaintBackgroundHandler handler);
    void setOnGetLinkStyle(GetLinkStyleHandler handler);

    // Link state, for owners and tests.
    int linkCount() const;
    bool isLinkHovered(int linkIndex) const;
    // Rectangle of the n-th painted link item (0-based) in client pixels; empty if none.
    QRect linkItemRect(int n) const;
    // Rectangle of the first painted word whose text is `text`; empty if none.
    QRect wordRect(const QString& text) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    // OnLinkClicked: a left click with press and release on the same link word.
    void linkClicked(int linkIndex, const QString& linkText);
    // OnWidthChanged / OnHeightChanged: the layout or the owner changed the label's size.
    void widthChanged();
    void heightChanged();
    // OnClick: a left-button release inside the label; raised before linkClicked.
    void clicked();
    // OnMouseDown / OnMouseMove / OnMouseUp; mouseReleased comes after linkClicked.
    void mousePressed(Qt::MouseButton button, const QPoint& pos);
    void mouseMoved(const QPoint& pos);
    void mouseReleased(Qt::MouseButton button, const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void syncBounds();
    void applyLabelFont();
    void applyLinkFonts();
    void updateSizePolicy();
    void handleCursor(bool hand);

    std::unique_ptr<QtTextMeasurer> m_measurer;
    std::unique_ptr<lx40::MDLabelCore> m_core;
    QFont m_linkFontNormal;
    QFont m_linkFontHover;
    QColor m_linkColorNormal;
    QColor m_linkColorHover;
    QColor m_color;
    bool m_hasColor = false;
    QCursor m_savedCursor;
    bool m_cursorSaved = false;
    bool m_applyingSize = false;
    PaintBackgroundHandler m_paintBackground;
    GetLinkStyleHandler m_getLinkStyle;
};
