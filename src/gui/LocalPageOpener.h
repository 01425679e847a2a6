// LocalPageOpener: opens local pages (file: addresses, the user guide) with the desktop's
// launcher and reports a launcher that fails after it started (xdg-open without a browser or
// handler exits non-zero once it has looked), which QDesktopServices cannot see: it starts the
// launcher detached and answers true. Installed once per window program as Qt's handler of the
// scheme "file" (installLocalPageOpener); on Windows the shell's answer comes at once and nothing
// is installed. GUI thread only. A launcher still running when the program ends is left running
// (it may be the browser itself).
#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace lx40 {

class LocalPageOpener : public QObject {
    Q_OBJECT
public:
    // `failed` runs on the GUI thread for an address the launcher could not open.
    using Failure = std::function<void(const QUrl&)>;
    // `launcher` is the program given the address as its one argument (empty: xdg-open).
    explicit LocalPageOpener(Failure failed, QString launcher = QString(),
                             QObject* parent = nullptr);

public slots:
    // Starts the launcher with `url`; a launcher that is missing, does not start, or exits
    // other than with 0 calls `failed`.
    void open(const QUrl& url);

private:
    Failure m_failed;
    QString m_launcher;
};

// Makes a LocalPageOpener Qt's handler of file: addresses for the program, reporting failures
// with the notice of UserGuide (reportUnopened) over the active window. Linux desktops only.
void installLocalPageOpener();

} // namespace lx40
