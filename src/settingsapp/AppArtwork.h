// Pictures of LX40LED drawn in code: the program's logo (a small LED display), the glyphs of the
// title bar buttons and the pictures of the open and save buttons. GUI thread (QPixmap);
// drawing cannot fail.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace lx40 {

// The blue of the window's margin and title bar, and of the selected tree node.
inline const QColor kWindowBlue(0, 125, 184);

class AppArtwork {
public:
    enum class Glyph { Minimize, Maximize, Restore, Close };

    // The logo at any size (title bar picture 41 x 33, window and file icons).
    static QImage logo(QSize size);
    static QIcon windowIcon();
    // A white title bar glyph of `size`.
    static QPixmap glyph(Glyph glyph, QSize size);
    // 32 x 32 pictures of the "Megnyitás" and "Mentés" buttons.
    static QPixmap openPicture();
    static QPixmap savePicture();
};

} // namespace lx40
