#pragma once
// The faces the windows draw with. A face counts only when Qt draws it as itself: a name the
// font list knows may still be drawn with another face (under Wine "MS Shell Dlg" is listed
// but drawn with whatever face comes first), so every choice is checked by what Qt resolves.
#include <QString>

namespace lx40 {

// `family` when Qt draws a font of that family with that very face, else empty.
QString drawnAsItself(const QString& family);

// The windows' face: the desktop's icon-title face, else Tahoma, else DejaVu Sans. Chosen at
// the first call and the same for the rest of the process.
QString windowFace();

// The links' face: Tahoma, else the desktop's general face, else DejaVu Sans. Chosen once too.
QString linkFace();

// Makes windowFace() the application font's family, its size kept: every window, message box,
// dialog and drop-down list draws in it unless it sets a face of its own. Called once at start.
void useWindowFace();

} // namespace lx40
