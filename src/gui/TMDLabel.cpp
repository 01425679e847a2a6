/*
 * Wraps a label core that knows nothing of widgets in a QWidget. Setters, size changes and mouse
 * events go down into the core, which keeps the caption, lines, links and measured size. The core
 * answers through callbacks that resize the widget, schedule a repaint, switch the cursor or emit
 * signals. Painting then walks the items the core has placed and draws each at its own rectangle.
 * The widget and the core each hold a size, so syncBounds brings the core up to date before a
 * caption is set or a paint begins.
 */
#include "gui/TMDLabel.h"

#include "gui/FontFaces.h"
#include "gui/QtTextMeasurer.h"
#include "richlabel/MDLabelCore.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Any button other than left and right, such as the back and forward buttons, reaches the core as
// Middle.
lx40::MouseButton ToCoreButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return lx40::MouseButton::Left;
    case Qt::RightButton:
        return lx40::MouseButton::Right;
    default:
        return lx40::MouseButton::Middle;
    }
}

QString ToQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The length is passed along, so an embedded null character does not cut the text. The result is a
// copy and does not depend on the QString afterwards.
std::u16string ToU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

// Right and Bottom lie just outside the rectangle, while QRect takes a width and a height: Left 10
// and Right 40 give a width of 30, whose QRect::right() is 39.
QRect ToQRect(const lx40::LabelRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

// The core is built from the dereferenced measurer, so the measurer has to exist first. Members
// are initialised in the order the class declares them, not in the order written here, so
// m_measurer must stay declared before m_core.
TMDLabel::TMDLabel(QWidget* parent)
    : QWidget(parent), m_measurer(std::make_unique<QtTextMeasurer>()),
      m_core(std::make_unique<lx40::MDLabelCore>(*m_measurer)) {
    // Without tracking, Qt sends move events only while a button is held, and the core would not
    // learn that the pointer is over a link.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent fills everything: no separate erase
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_savedCursor = cursor();

    m_linkFontNormal = font();
    m_linkFontHover = font();
    m_linkFontHover.setUnderline(true);
    m_linkColorNormal = QColor(0, 0, 255);
    m_linkColorHover = QColor(255, 0, 0);

    // The core has already settled on this size. resize() can run resizeEvent at once, and the
    // flag keeps syncBounds from handing bounds back to the core in the middle of its own change.
    // updateGeometry() then tells a surrounding layout that sizeHint has changed.
    m_core->OnApplySize = [this](int w, int h) {
        m_applyingSize = true;
        resize(w, h);
        m_applyingSize = false;
        updateGeometry();
    };
    m_core->OnRepaint = [this] { update(); };
    m_core->OnCursor = [this](bool hand) { handleCursor(hand); };
    m_core->OnWidthChanged = [this] { emit widthChanged(); };
    m_core->OnHeightChanged = [this] { emit heightChanged(); };
    m_core->OnLinkClicked = [this](int index, const std::u16string& text) {
        emit linkClicked(index, ToQString(text));
    };

    // A hidden widget gets no resize event yet, so the core is given the same 100 by 13 directly.
    resize(100, 13);
    m_core->SetBounds(100, 13);
    applyLabelFont();
    applyLinkFonts();
    setAutoSizeWidth(true); // sets the size policy
    m_core->HandleCreated();
}

TMDLabel::~TMDLabel() {
    // The callbacks capture this, and the core is destroyed only after this body has run. Clearing
    // them keeps anything the core does on its way out from calling into a widget that is already
    // being taken apart.
    m_core->SetDestroying();
    m_core->OnApplySize = nullptr;
    m_core->OnRepaint = nullptr;
    m_core->OnCursor = nullptr;
    m_core->OnWidthChanged = nullptr;
    m_core->OnHeightChanged = nullptr;
    m_core->OnLinkClicked = nullptr;
    m_core->OnGetLinkStyle = nullptr;
}

// ---------------------------------------------------------------- caption

QString TMDLabel::caption() const {
    return ToQString(m_core->Caption());
}

// The bounds go first, so that the core takes the new text with the widget's present size and not
// an outdated one.
void TMDLabel::setCaption(const QString& caption) {
    syncBounds();
    m_core->SetCaption(ToU16(caption));
}

QByteArray TMDLabel::captionUTF8() const {
    const std::string& s = m_core->CaptionUTF8();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

void TMDLabel::setCaptionUTF8(const QByteArray& captionUtf8) {
    syncBounds();
    m_core->SetCaptionUTF8(
        std::string(captionUtf8.constData(), static_cast<std::size_t>(captionUtf8.size())));
}

void TMDLabel::setCaptionUTF8(const std::string& captionUtf8) {
    syncBounds();
    m_core->SetCaptionUTF8(captionUtf8);
}

// A null pointer counts as an empty caption; building a std::string from null would be undefined
// behaviour.
void TMDLabel::setCaptionUTF8(const char* captionUtf8) {
    syncBounds();
    m_core->SetCaptionUTF8(captionUtf8 != nullptr ? std::string(captionUtf8) : std::string());
}

// ---------------------------------------------------------------- fonts and colours

void TMDLabel::setLinkFontNormal(const QFont& font) {
    m_linkFontNormal = font;
    applyLinkFonts();
}

void TMDLabel::setLinkFontHover(const QFont& font) {
    m_linkFontHover = font;
    applyLinkFonts();
}

// The core's fonts carry their colour with them, so a change of colour alone sends both link fonts
// again.
void TMDLabel::setLinkColorNormal(const QColor& color) {
    m_linkColorNormal = color;
    applyLinkFonts();
}

void TMDLabel::setLinkColorHover(const QColor& color) {
    m_linkColorHover = color;
    applyLinkFonts();
}

// Replaces link fonts and link colours set earlier; normal and hover differ only in the underline
// and the colour. The height must be above zero, since QFont ignores any other pixel size with a
// warning.
void TMDLabel::useStandardLinkFonts(int pixelHeight) {
    QFont normal(lx40::linkFace());
    normal.setPixelSize(pixelHeight);
    QFont hover = normal;
    hover.setUnderline(true);
    m_linkFontNormal = normal;
    m_linkFontHover = hover;
    m_linkColorNormal = QColor(0, 0, 255);
    m_linkColorHover = QColor(255, 0, 0);
    applyLinkFonts();
}

void TMDLabel::applyLabelFont() {
    m_core->SetFont(QtTextMeasurer::FromQFont(font(), palette().color(QPalette::WindowText)));
}

void TMDLabel::applyLinkFonts() {
    m_core->SetLinkFontNormal(QtTextMeasurer::FromQFont(m_linkFontNormal, m_linkColorNormal));
    m_core->SetLinkFontHover(QtTextMeasurer::FromQFont(m_linkFontHover, m_linkColorHover));
}

// Until setColor is called the background follows the palette; after that, palette changes no
// longer affect it.
QColor TMDLabel::color() const {
    return m_hasColor ? m_color : palette().color(QPalette::Window);
}

void TMDLabel::setColor(const QColor& color) {
    m_color = color;
    m_hasColor = true;
    update();
}

// ---------------------------------------------------------------- layout properties

bool TMDLabel::autoSizeWidth() const {
    return m_core->AutoSizeWidth();
}

void TMDLabel::setAutoSizeWidth(bool on) {
    m_core->SetAutoSizeWidth(on);
    updateSizePolicy();
}

void TMDLabel::updateSizePolicy() {
    // In a layout: an autosized side keeps the size the text gives it; a label that wraps to
    // the width it is given takes its height from heightForWidth.
    const bool hfw = autoSizeHeight() && !autoSizeWidth();
    // Both sides autosized gives Fixed by Fixed. Height alone gives Preferred by Preferred with
    // height-for-width, width alone Fixed by Preferred, and neither Preferred by Preferred.
    QSizePolicy policy(autoSizeWidth() ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                       hfw ? QSizePolicy::Preferred
                           : (autoSizeHeight() ? QSizePolicy::Fixed : QSizePolicy::Preferred));
    policy.setHeightForWidth(hfw);
    setSizePolicy(policy);
    updateGeometry();
}

bool TMDLabel::autoSizeHeight() const {
    return m_core->AutoSizeHeight();
}

void TMDLabel::setAutoSizeHeight(bool on) {
    m_core->SetAutoSizeHeight(on);
    updateSizePolicy();
}

bool TMDLabel::compressSpaces() const {
    return m_core->CompressSpaces();
}
void TMDLabel::setCompressSpaces(bool on) {
    m_core->SetCompressSpaces(on);
}
int TMDLabel::maxWidth() const {
    return m_core->MaxWidth();
}
void TMDLabel::setMaxWidth(int width) {
    m_core->SetMaxWidth(width);
}
int TMDLabel::tabWidth() const {
    return m_core->TabWidth();
}
void TMDLabel::setTabWidth(int spaces) {
    m_core->SetTabWidth(spaces);
}
int TMDLabel::textHeight() const {
    return m_core->TextHeight();
}

Qt::Alignment TMDLabel::textAlignment() const {
    switch (m_core->TextAlignment()) {
    case lx40::TextAlign::Right:
        return Qt::AlignRight;
    case lx40::TextAlign::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Only the horizontal flags count. Centre is tested first, so AlignCenter centres, and so would
// AlignHCenter combined with AlignRight; justified text or no horizontal flag falls back to left.
void TMDLabel::setTextAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter) {
        m_core->SetTextAlignment(lx40::TextAlign::Center);
    } else if (alignment & Qt::AlignRight) {
        m_core->SetTextAlignment(lx40::TextAlign::Right);
    } else {
        m_core->SetTextAlignment(lx40::TextAlign::Left);
    }
}

// ---------------------------------------------------------------- handlers

void TMDLabel::setOnPaintBackground(PaintBackgroundHandler handler) {
    m_paintBackground = std::move(handler);
    update();
}

void TMDLabel::setOnGetLinkStyle(GetLinkStyleHandler handler) {
    m_getLinkStyle = std::move(handler);
    // An empty std::function throws when called, so the core's hook is cleared instead of wrapping
    // an empty handler.
    if (!m_getLinkStyle) {
        m_core->OnGetLinkStyle = nullptr;
        return;
    }
    m_core->OnGetLinkStyle = [this](int index, const std::u16string& text, lx40::LabelFont& normal,
                                    lx40::LabelFont& hover) {
        // The handler gets the core's two fonts as Qt fonts and colours, edits them in place, and
        // the result is converted back into the core's references.
        TMDLinkStyle style{QtTextMeasurer::ToQFont(normal), QtTextMeasurer::ToQColor(normal.Color),
                           QtTextMeasurer::ToQFont(hover), QtTextMeasurer::ToQColor(hover.Color)};
        m_getLinkStyle(index, ToQString(text), style);
        normal = QtTextMeasurer::FromQFont(style.fontNormal, style.colorNormal);
        hover = QtTextMeasurer::FromQFont(style.fontHover, style.colorHover);
    };
}

// ---------------------------------------------------------------- links

int TMDLabel::linkCount() const {
    return static_cast<int>(m_core->Links().size());
}

bool TMDLabel::isLinkHovered(int linkIndex) const {
    return m_core->IsLinkHovered(linkIndex);
}

// Here n is a position in the core's hit list. An index out of range, or an entry not placed yet,
// gives a null rectangle.
QRect TMDLabel::linkItemRect(int n) const {
    const auto& hits = m_core->HitList();
    if (n < 0 || static_cast<std::size_t>(n) >= hits.size() ||
        !hits[static_cast<std::size_t>(n)].Placed) {
        return {};
    }
    return ToQRect(hits[static_cast<std::size_t>(n)].Bounds);
}

// The text must equal a whole item, case included. When it occurs several times the first in line
// order wins, and no match gives a null rectangle.
QRect TMDLabel::wordRect(const QString& text) const {
    const std::u16string wanted = ToU16(text);
    for (const auto& line : m_core->Lines()) {
        for (const auto* item : line.Words) {
            if (item->Text == wanted) {
                return ToQRect(item->Bounds);
            }
        }
    }
    return {};
}

// ---------------------------------------------------------------- geometry

QSize TMDLabel::sizeHint() const {
    return QSize(m_core->Width(), m_core->Height());
}

QSize TMDLabel::minimumSizeHint() const {
    // A label that wraps to the width it is given has no minimum of its own: its height
    // follows the width through heightForWidth.
    if (!autoSizeWidth()) {
        return QSize(0, 0);
    }
    return QSize(m_core->Width(), autoSizeHeight() ? m_core->Height() : 0);
}

// This is the same condition as hfw in updateSizePolicy; the two must change together.
bool TMDLabel::hasHeightForWidth() const {
    return autoSizeHeight() && !autoSizeWidth();
}

int TMDLabel::heightForWidth(int width) const {
    // With the core 100 wide, a question about 100 is answered from the text height it already
    // has, while 80 makes it work out a height for that width.
    if (width == m_core->Width()) {
        return m_core->TextHeight();
    }
    return m_core->HeightForWidth(width);
}

// A geometry set while the label is hidden reaches Qt's resize event only when the label is
// shown; the caption setters and the events below hand it to the layout at once.
void TMDLabel::syncBounds() {
    // Equal sizes do nothing, so frequent calls cost little.
    if (!m_applyingSize && (width() != m_core->Width() || height() != m_core->Height())) {
        m_core->SetBounds(width(), height());
    }
}

void TMDLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncBounds();
}

void TMDLabel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Saved at the first show only, which picks up a cursor set after construction. A later show
    // could find the link hand in place and would save that as the normal cursor.
    if (!m_cursorSaved) {
        m_savedCursor = cursor();
        m_cursorSaved = true;
    }
    syncBounds();
}

void TMDLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The palette matters too, because the label font handed to the core includes the WindowText
    // colour.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        applyLabelFont();
    }
}

// ---------------------------------------------------------------- paint

void TMDLabel::paintEvent(QPaintEvent* /*event*/) {
    syncBounds();
    if (!m_core->BeginPaint()) {
        return;
    }
    QPainter painter(this);
    // WA_OpaquePaintEvent means Qt erases nothing beforehand, so a handler has to cover the whole
    // width and height itself.
    if (m_paintBackground) {
        m_paintBackground(painter, width(), height());
    } else {
        painter.fillRect(rect(), color());
    }
    m_core->PaintItems([&painter](const lx40::TWordInfo& item, const lx40::LabelFont& font) {
        const QRect r = ToQRect(item.Bounds);
        if (r.isEmpty()) {
            return;
        }
        // clNone means the item has no background of its own, and what was painted behind it stays
        // visible.
        if (item.BackColor != lx40::clNone) {
            painter.fillRect(r, QtTextMeasurer::ToQColor(item.BackColor));
        }
        if (item.IsWhitespace()) {
            // Whitespace shows only its background: no underline or strike-out runs across it.
            return;
        }
        const QString text = ToQString(item.Text);
        painter.setFont(QtTextMeasurer::ToQFont(font));
        painter.setPen(QtTextMeasurer::ToQColor(font.Color));
        // The item's rectangle already holds its place in the line, so the text starts at its top
        // left corner whatever the label's alignment.
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    });
}

// ---------------------------------------------------------------- mouse

void TMDLabel::handleCursor(bool hand) {
    if (hand) {
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(m_savedCursor);
    }
}

void TMDLabel::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_core->ButtonPress(ToCoreButton(event->button()), p.x(), p.y());
    emit mousePressed(event->button(), p);
}

void TMDLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is two presses: no separate double-click event.
    mousePressEvent(event);
}

void TMDLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_core->PointerMove(p.x(), p.y());
    emit mouseMoved(p);
}

void TMDLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Qt keeps sending events to the pressed widget while the button is held, so a release can
    // fall outside it; that one emits no clicked(). Inside, clicked() goes out before the core
    // handles the release, and mouseReleased after.
    if (event->button() == Qt::LeftButton && rect().contains(p)) {
        emit clicked();
    }
    m_core->ButtonRelease(ToCoreButton(event->button()), p.x(), p.y());
    emit mouseReleased(event->button(), p);
}

void TMDLabel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // No move event follows once the pointer has left, so the core must be told here or a hovered
    // link could stay highlighted.
    m_core->PointerLeave();
}
