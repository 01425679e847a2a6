// The reason a serial operation failed: the errno value, what kind of failure that is, the call
// that failed, the device path it was made on and, for a port in use, the program holding it;
// for a port name that names no device, what is wrong with it (and the alias at fault). The
// English message is made from these fields (Describe); a window makes its own from them.
// ok() is true when nothing failed, as for every result type of the core. A plain value; any
// thread. Every errno of the serial link becomes a CommError in one place (FromErrno).
#pragma once

#include "seriallink/AliasProblem.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace lx40 {

enum class CommErrorKind {
    None,
    BadName,      // the port name or its alias names no device; nothing was opened
    Missing,      // no such device (ENOENT, ENODEV, ENXIO)
    Permission,   // this user may not open it (EACCES, EPERM)
    Busy,         // another program holds it (holderProgram/holderPid when known)
    Console,      // the port carries the system console: not opened unless allowed by name
    NotSerial,    // the path is no serial port (ENOTTY)
    NoModemLines, // the device has no modem lines to move (DTR, RTS)
    HungUp,       // the line hung up (adapter unplugged, far end of a pseudo terminal closed)
    Discarded,    // written bytes did not leave the line in time and were thrown away
    TimedOut,     // the driver took no more bytes in time
    Io,           // any other failure of the system
};

// Why a lock file on the port tells no owner (kind Busy): it is never removed, the port is
// refused naming it (`lockFile`).
enum class LockFault {
    None,
    Unreadable,  // it cannot be read (`code` stays EBUSY; the reason is its mode or owner)
    UnknownForm, // it holds none of the forms serial programs write
};

// Why a port name names no device (kind BadName).
enum class PortNameFault {
    None,
    NoPort,        // no port was selected (an empty name)
    NotPortName,   // neither COM1..COM256 nor a device path
    NotDevicePath, // a name or device path that holds a control character
    BadAlias,      // the port's alias is malformed (`alias`); nothing was opened
    Unmapped,      // COMn (`comNumber`) has no device of its own here: it needs an alias
};

struct CommError {
    int code = 0; // errno value; 0 means no error
    CommErrorKind kind = CommErrorKind::None;
    std::string call;          // the operation that failed: "open", "flock", "write", ...
    std::string path;          // the device path it was made on (may be empty)
    std::string text;          // the operating system's text for code, or our own where none fits
    std::string detail;        // what else was found out (may be empty)
    std::string holderProgram; // Busy: the program holding the port, when known
    pid_t holderPid = 0;       // Busy: its process id, when known
    std::string lockFile;      // Busy: a lock file that tells no owner (`lockFault` says why)
    LockFault lockFault = LockFault::None;
    PortNameFault nameFault = PortNameFault::None; // BadName: what is wrong with the name
    AliasProblem alias;                            // BadAlias: the alias entry at fault
    int comNumber = 0;                             // Unmapped: the port's number

    // True when nothing failed (code 0), as for every result type of the core.
    bool ok() const { return code == 0; }

    // "<path>: <text> (<what the kind, the holder and the detail add>)", for messages to the user.
    std::string Describe() const;

    // A port name that names no device: kind BadName, code ENOENT (EINVAL for a bad alias).
    static CommError BadPortName(std::string_view port, PortNameFault fault);
    // From an errno value: the text is the operating system's, the kind follows from the value.
    static CommError FromErrno(int err, std::string_view call, std::string_view path);
    static CommErrorKind KindOf(int err);
};

// The C library's text for an errno value, safe on any thread (CommError_posix.cpp,
// CommError_win32.cpp).
std::string SystemErrnoText(int err);

} // namespace lx40
