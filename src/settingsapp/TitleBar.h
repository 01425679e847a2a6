// TitleBar (`Panel2`): the blue title bar of the frameless settings window with its picture,
// title and minimise / maximise / close buttons. Pressing the left button on the bare bar
// moves the window (the window system's move, or a move of our own where it has none); a
// double-click there toggles maximised. GUI thread only; nothing here fails.
#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

namespace lx40 {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TitleBar(const QString& title, QWidget* parent = nullptr);

    // Shows the restore glyph while the window is maximised.
    void setMaximizedLook(bool maximized);
    // The title text (`Label24`).
    void setTitle(const QString& title);
    QString title() const;

signals:
    void minimizeClicked();
    void maximizeClicked();
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool isBareBar(const QPoint& pos) const;

    QLabel* m_picture;
    QLabel* m_title;
    QToolButton* m_minimize;
    QToolButton* m_maximize;
    QToolButton* m_close;
    bool m_ownMove = false; // the window system has no move loop: follow the mouse here
    QPoint m_grabOffset;    // mouse position relative to the window's top-left
};

} // namespace lx40
