/*
 * Builds the window's own title bar, a blue strip with a picture, a title and three flat buttons,
 * and turns mouse input on it into window moves or signals. Button clicks and a double click on
 * the bare bar only emit signals; the state of the window is changed by whoever receives them. A
 * left press on the bare bar first offers the drag to the window system, and only if that is
 * refused do the press, move and release handlers carry the window themselves, sharing m_ownMove
 * and m_grabOffset.
 */
#include "settingsapp/TitleBar.h"

#include "settingsapp/AppArtwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace lx40 {

namespace {

// A flat button of the title bar: its glyph on the bar's blue, on `hover` under the mouse. It
// paints itself: a style sheet would put the style-sheet style over the whole bar at start.
class ChromeButton : public QToolButton {
public:
    ChromeButton(QWidget* parent, QColor hover) : QToolButton(parent), m_hover(hover) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Without the fill nothing is painted behind the glyph, so the bar's blue shows through; a
        // disabled button gets no hover colour.
        if (underMouse() && isEnabled())
            p.fillRect(rect(), m_hover);
        // Centres the icon: in a 34 x 33 button a 24 x 24 icon starts at (5, 4), the halves
        // rounded down.
        const QSize size = iconSize();
        icon().paint(&p, QRect(QPoint((width() - size.width()) / 2,
                                      (height() - size.height()) / 2),
                               size));
    }
    // The hover fill depends on underMouse(), so entering and leaving each ask for a repaint.
    void enterEvent(QEnterEvent* event) override {
        QToolButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        QToolButton::leaveEvent(event);
        update();
    }

private:
    QColor m_hover;
};

// Hover colours of the flat buttons; the close button warns in red.
const QColor kHoverBlue(40, 155, 210);
const QColor kHoverRed(210, 50, 40);

QToolButton* makeButton(QWidget* parent, const char* name, AppArtwork::Glyph glyph,
                        const QString& tip, QColor hover = kHoverBlue) {
    auto* button = new ChromeButton(parent, hover);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(34, 33);
    button->setIconSize(QSize(24, 24));
    button->setIcon(QIcon(AppArtwork::glyph(glyph, QSize(24, 24))));
    button->setToolTip(tip);
    // A click here leaves the keyboard focus in the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TitleBar::TitleBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel2"));
    setFixedHeight(kHeight);
    // A plain child widget does not paint its palette's Window colour unless this is set.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowBlue);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Button, kWindowBlue);
    setPalette(pal);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image2"));
    m_picture->setFixedSize(41, 33);
    m_picture->setPixmap(QPixmap::fromImage(AppArtwork::logo(QSize(41, 33))));

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("Label24"));
    QFont titleFont = font();
    titleFont.setPixelSize(16);
    m_title->setFont(titleFont);

    m_minimize = makeButton(this, "MinimizeButton", AppArtwork::Glyph::Minimize, tr("Kis méret"));
    m_maximize =
        makeButton(this, "MaximizeButton", AppArtwork::Glyph::Maximize, tr("Teljes méret"));
    m_close = makeButton(this, "CloseButton", AppArtwork::Glyph::Close, tr("Bezárás"), kHoverRed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 4, 8);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    layout->addSpacing(10);
    layout->addWidget(m_title);
    // The stretch takes all spare width, keeping the buttons at the right edge.
    layout->addStretch(1);
    layout->addWidget(m_minimize);
    layout->addWidget(m_maximize);
    layout->addWidget(m_close);

    connect(m_minimize, &QToolButton::clicked, this, &TitleBar::minimizeClicked);
    connect(m_maximize, &QToolButton::clicked, this, &TitleBar::maximizeClicked);
    connect(m_close, &QToolButton::clicked, this, &TitleBar::closeClicked);
}

// Swaps the icon only; nothing here watches the window state, so the owner has to call this when
// it changes.
void TitleBar::setMaximizedLook(bool maximized) {
    m_maximize->setIcon(QIcon(AppArtwork::glyph(
        maximized ? AppArtwork::Glyph::Restore : AppArtwork::Glyph::Maximize, QSize(24, 24))));
}

// The picture and the title are children too, so a press on them does not count as the bare bar.
bool TitleBar::isBareBar(const QPoint& pos) const {
    return childAt(pos) == nullptr;
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isBareBar(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    // Once the system has taken over the move, m_ownMove stays false and mouseMoveEvent leaves the
    // window alone.
    if (handle && handle->startSystemMove())
        return;
    // The fallback does not drag a maximized window.
    if (top->isMaximized())
        return;
    m_ownMove = true;
    // The offset from the window's corner to the mouse stays constant during the drag: grabbed at
    // (500, 300) with the window at (420, 290) it is (80, 10), so a mouse at (530, 320) puts the
    // window at (450, 310).
    m_grabOffset = event->globalPosition().toPoint() - top->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_ownMove && (event->buttons() & Qt::LeftButton)) {
        window()->move(event->globalPosition().toPoint() - m_grabOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_ownMove = false;
    QWidget::mouseReleaseEvent(event);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isBareBar(event->position().toPoint())) {
        // Ends any drag of our own first, so the window does not follow the mouse while its size
        // changes.
        m_ownMove = false;
        event->accept();
        emit maximizeClicked();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TitleBar::setTitle(const QString& title) {
    m_title->setText(title);
}

QString TitleBar::title() const {
    return m_title->text();
}

} // namespace lx40
