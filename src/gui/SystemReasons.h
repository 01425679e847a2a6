// The reasons under the failure notices, in the language installed, each worded from the fields
// of the core's result: a serial port that did not open (its errno, device path, the program
// holding it, what is wrong with its name or alias), a port check (AccessAdvice), a settings
// file that could not be read or saved (IoResult, with the code page's refusal), the operating
// system's errno texts and the packet builder's refusals. GUI thread (they read the installed
// translation); nothing here fails.
#pragma once

#include "display/PacketReceiver.h"
#include "display/ScaleRecord.h"
#include "seriallink/AccessAdvice.h"
#include "seriallink/AliasProblem.h"
#include "seriallink/CommError.h"
#include "settings/Cp1250.h"
#include "settings/IoResult.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPacket.h"

#include <QString>

#include <string>
#include <string_view>

namespace lx40 {

struct TDetectedPort;

// Why a port did not open: missing device, no permission (with the dialout hint), busy (with
// the holder the serial link names, when known), I/O error, not a serial port, no port
// selected, a port name or alias that names no device; other errno values give the system's
// text. Empty for a CommError that is ok().
QString PortOpenReason(const CommError& error);
// The same with what stands between the user and the node already known (for a refused
// open: the group to join, or the owner and mode that block it and the administrator's udev
// rule). The one-argument form finds it out from the node itself.
QString PortOpenReason(const CommError& error, const AccessAdvice& advice);

// What the serial link found about opening a port (AccessAdvice), in the installed language;
// empty for nothing against it.
QString AccessText(const AccessAdvice& advice);

// Why a settings file could not be read or saved, from its structured result (the step, the
// file, errno or the refusal and its arguments). Empty for a success.
QString FileReason(const IoResult& result);

// What the code page refused (the character, or where the UTF-8 breaks); empty when ok.
QString EncodingText(const Cp1250Encoded& encoding);

// A skipped port alias: "<source>: <what is wrong>: <entry>".
QString AliasProblemText(const AliasProblem& problem);

// The name of a detected port as a window shows it (an alias names where it came from).
QString PortDisplayName(const TDetectedPort& port);

// Why a frame the virtual display took is no packet, and why a scale record does not count;
// empty for no fault.
QString PacketFaultText(const PacketFault& fault);
QString RecordFaultText(const RecordFault& fault);

// Why the packet builder refused the settings: a list field without an item of its list named
// with its label and key (and its value when it is out of range), every other refusal as the
// settings tool's notice. Empty for a packet that was built.
QString PacketRefusalText(const PacketResult& refusal);

// The system's text for an errno value.
QString ErrnoText(int code);

// The mark of a port that carries the system console (the core tells which: TDetectedPort's
// Console), in the installed language.
QString ConsoleMark();

// Why the file `path` gave no settings to load ("<path>: <why>"): missing, unreadable (the
// load's status), no text file, or no section [LX4]. Empty when it holds settings.
QString SettingsAbsenceReason(const SettingsLoad& load, const QString& path);

} // namespace lx40
