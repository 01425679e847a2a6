// What DesktopIntegration does the same on every desktop.
#include "gui/DesktopIntegration.h"

#include <QDesktopServices>

namespace lx40 {

bool DesktopIntegration::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace lx40
