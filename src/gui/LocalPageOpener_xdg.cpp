// The Linux desktop: xdg-open, watched until it exits.
#include "gui/LocalPageOpener.h"

#include "gui/UserGuide.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace lx40 {

LocalPageOpener::LocalPageOpener(Failure failed, QString launcher, QObject* parent)
    : QObject(parent), m_failed(std::move(failed)), m_launcher(std::move(launcher)) {}

void LocalPageOpener::open(const QUrl& url) {
    // A launcher given by the caller is not looked up here; if it is missing, that shows later as
    // FailedToStart.
    const QString program = m_launcher.isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("xdg-open"))
                                : m_launcher;
    if (program.isEmpty()) {
        m_failed(url);
        return;
    }
    // Not parented: a launcher that outlives the program (a browser it became) keeps running.
    auto* launcher = new QProcess;
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    // The handlers hold a copy of the callback rather than this object, so they stay valid if the
    // process outlives the opener.
    const Failure failed = m_failed;
    QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                     [launcher, failed, url](QProcess::ProcessError error) {
                         // FailedToStart is the one error that no finished signal follows. Others,
                         // such as a crash, are left to the handler below, so that one failure is
                         // not reported twice.
                         if (error != QProcess::FailedToStart)
                             return;
                         failed(url);
                         launcher->deleteLater();
                     });
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, failed, url](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             failed(url);
                         // Deleted later because the process is still emitting this signal.
                         launcher->deleteLater();
                     });
    // Started after both connections so that an early failure is not missed. The encoded form
    // turns a space into %20.
    launcher->start(program, {url.toString(QUrl::FullyEncoded)});
}

void installLocalPageOpener() {
    // Made once and owned by the application object, which must therefore exist before this call.
    static LocalPageOpener* opener = new LocalPageOpener(
        [](const QUrl& url) { reportUnopened(QApplication::activeWindow(), url); }, QString(),
        qApp);
    // Qt calls the handler by its method name, so open must remain a slot under that name.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), opener, "open");
}

} // namespace lx40
