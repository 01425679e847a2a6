// Paints one DisplayFace as the display's LED matrix: 5 or 6 character places of 5 x 7 dots, a
// decimal point after each place, lit dots in the display's amber at its brightness, unlit
// dots faintly; nothing lit when dark. Paints only; the face comes from the display model.
#pragma once

#include "display/LedDisplay.h"

#include <QWidget>

namespace lx40 {

class LedFaceView : public QWidget {
    Q_OBJECT
public:
    explicit LedFaceView(QWidget* parent = nullptr);

    void setFace(const DisplayFace& face, int font);
    const DisplayFace& face() const { return m_face; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DisplayFace m_face;
    int m_font = 0; // bt: 0 wide, 1 thin, 2 narrow
};

} // namespace lx40
