// The reasons under the failure notices, in the language installed: a serial port that did not
// open (from its errno, device path and, when known, the program holding it), the operating
// system's errno texts, and the fixed texts the core gives for files, port checks and port
// names. GUI thread (they read the installed translation); nothing here fails: a text with no
// translation is returned as it came.
#pragma once

#include "seriallink/AccessAdvice.h"
#include "seriallink/CommError.h"
#include "settings/IoResult.h"

#include <QString>

#include <string>
#include <string_view>

namespace lx40 {

// Why a port did not open: missing device, no permission (with the dialout hint), busy (with
// the holder the serial link names, when known), I/O error, not a serial port, no port
// selected; other errno values give the system's text. Empty for a CommError without a code.
QString PortOpenReason(const CommError& error);
// The same with what stands between the user and the node already known (for a refused
// open: the group to join, or the owner and mode that block it and the administrator's udev
// rule). The one-argument form finds it out from the node itself.
QString PortOpenReason(const CommError& error, const AccessAdvice& advice);

// What the serial link found about opening a port (AccessAdvice), in the installed language;
// empty for nothing against it.
QString AccessText(const AccessAdvice& advice);

// Why a settings file could not be read or saved, from its structured result (the step, the
// file, errno or the bound it broke). Empty for a success.
QString FileReason(const IoResult& result);

// The system's text for an errno value.
QString ErrnoText(int code);

// A reason text of the core (a file that could not be read or saved, a port check's note, a
// detected port's name) in the installed language; unknown texts come back unchanged.
QString SystemText(const QString& text);
QString SystemText(std::string_view text);

// The mark of a port that carries the system console (the core tells which: TDetectedPort's
// Console), in the installed language; and the port names of the last port list so marked.
QString ConsoleMark();
bool IsConsolePortName(const QString& portName);

// A fixed text of the core (a notice) in the installed language; a text with a part of its own
// (a refusal naming a character) goes through SystemText.
QString CoreText(std::string_view text);

// An item of a value list in the installed language: the fixed items are translated, every
// other item (a character, a number) comes back as it is. Never goes through the reason rules.
QString ListText(std::string_view text);

} // namespace lx40
