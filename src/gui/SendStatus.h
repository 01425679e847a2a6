// The status line of a send: the settings tool's upload and display test and the clock tool's
// upload, each confirmed in the window with the time, what went, the port, the line's rate and
// the bytes the port took ("14:03:22 - Beállítások elküldve: COM3, 9600 baud, 43 bájt"), or
// that it failed and why in a few words (the notice box, where there is one, says the rest).
// In the installed language; GUI thread (it reads the installed translation). Nothing fails.
#pragma once

#include "upload/UploadSequence.h"

#include <QString>
#include <QTime>

namespace lx40 {

enum class SendKind { Settings, DisplayTest, Clock };

// The line for a send that ran (its port opened or not).
QString SendStatusText(SendKind kind, const QTime& at, const SendResult& result);

// The line for a send that never started: the settings were refused (an empty `port`), or the
// port `port` is not on this PC.
QString SendRefusedText(SendKind kind, const QTime& at, const QString& port = QString());

} // namespace lx40
