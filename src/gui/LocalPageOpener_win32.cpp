// Windows: the shell says at once whether it opened a page (QDesktopServices::openUrl's answer),
// so no handler is installed.
#include "gui/LocalPageOpener.h"

namespace lx40 {

LocalPageOpener::LocalPageOpener(Failure failed, QString launcher, QObject* parent)
    : QObject(parent), m_failed(std::move(failed)), m_launcher(std::move(launcher)) {}

// Never installed here (installLocalPageOpener does nothing): a page given to it is reported
// as not opened.
void LocalPageOpener::open(const QUrl& url) {
    m_failed(url);
}

void installLocalPageOpener() {}

} // namespace lx40
