/*
 * Words the one-line result of a send, with its time in front. SendStatusText() picks the failure
 * or success form from the result, and SendRefusedText() covers sends that did not start. Both
 * take a template by SendKind, translate it at the moment of the call and fill its numbered
 * places.
 */
#include "gui/SendStatus.h"

#include <QCoreApplication>

namespace lx40 {

namespace {

// Must equal the context written in each QT_TRANSLATE_NOOP: the translation tools read that
// literal, the lookup at run time uses this one. If they differ, the Hungarian source text appears
// untranslated.
constexpr const char* kContext = "lx40::SendStatus";

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// "<time> - <what> elküldve: %2, %3 baud, %4 bájt"
const char* sentForm(SendKind kind) {
    // Settings leaves the switch and gets the form returned after it, so a value outside the enum
    // also yields a usable template.
    switch (kind) {
    case SendKind::DisplayTest:
        return QT_TRANSLATE_NOOP("lx40::SendStatus",
                                 "%1 - Kijelzőteszt elküldve: %2, %3 baud, %4 bájt");
    case SendKind::Clock:
        return QT_TRANSLATE_NOOP("lx40::SendStatus",
                                 "%1 - Időpont elküldve: %2, %3 baud, %4 bájt");
    case SendKind::Settings:
        break;
    }
    return QT_TRANSLATE_NOOP("lx40::SendStatus", "%1 - Beállítások elküldve: %2, %3 baud, %4 bájt");
}

// "<time> - <what> küldése sikertelen: <why>"
const char* failedForm(SendKind kind) {
    switch (kind) {
    case SendKind::DisplayTest:
        return QT_TRANSLATE_NOOP("lx40::SendStatus", "%1 - A kijelzőteszt küldése sikertelen: %2");
    case SendKind::Clock:
        return QT_TRANSLATE_NOOP("lx40::SendStatus", "%1 - Az időpont küldése sikertelen: %2");
    case SendKind::Settings:
        break;
    }
    return QT_TRANSLATE_NOOP("lx40::SendStatus", "%1 - A beállítások küldése sikertelen: %2");
}

QString timeText(const QTime& at) {
    return at.toString(QStringLiteral("HH:mm:ss"));
}

QString failed(SendKind kind, const QTime& at, const QString& why) {
    // Both values go in with one arg() call, so a "%1" inside `why` is not taken for a place to
    // fill.
    return translated(failedForm(kind)).arg(timeText(at), why);
}

} // namespace

QString SendStatusText(SendKind kind, const QTime& at, const SendResult& result) {
    const QString port = QString::fromStdString(result.port);
    // Checked first, because without an open port the write and close results say nothing about
    // the display. An empty port name means none was chosen.
    if (!result.opened)
        return failed(kind, at,
                      port.isEmpty()
                          ? translated(QT_TRANSLATE_NOOP("lx40::SendStatus",
                                                         "nincs kiválasztott soros port"))
                          : translated(QT_TRANSLATE_NOOP("lx40::SendStatus",
                                                         "%1 nem nyitható meg"))
                                .arg(port));
    // A failed close counts like a failed write: in both cases it is uncertain whether the display
    // got the data.
    if (!result.writeError.ok() || !result.closeError.ok())
        return failed(kind, at,
                      translated(QT_TRANSLATE_NOOP("lx40::SendStatus",
                                                   "%1, %2 baud: írási hiba, a kijelző nem "
                                                   "biztos, hogy megkapta"))
                          .arg(port)
                          .arg(result.baud));
    return translated(sentForm(kind))
        .arg(timeText(at), port)
        .arg(result.baud)
        .arg(static_cast<qulonglong>(result.bytes));
}

QString SendRefusedText(SendKind kind, const QTime& at, const QString& port) {
    // An empty port is the mark for refused settings; a given one is reported as absent from this
    // PC.
    if (port.isEmpty())
        return failed(kind, at,
                      translated(QT_TRANSLATE_NOOP("lx40::SendStatus",
                                                   "a beállítások nem küldhetők el így")));
    return failed(kind, at,
                  translated(QT_TRANSLATE_NOOP("lx40::SendStatus", "%1 nincs ebben a gépben"))
                      .arg(port));
}

} // namespace lx40
