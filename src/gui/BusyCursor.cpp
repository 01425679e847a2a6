/*
 * Pushes a wait cursor onto Qt's override cursor stack and pops it once, guarded by a flag.
 */
#include "gui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace lx40 {

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    release();
}

void BusyCursor::release() {
    if (!m_active)
        return;
    m_active = false;
    QApplication::restoreOverrideCursor();
}

} // namespace lx40
