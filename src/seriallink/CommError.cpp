/*
 * Builds a CommError from a bad port name or an errno value and turns one into an English message.
 * The two builders fill only the fields they are given, so lock, holder, alias and port number
 * details are added by their caller. Describe then picks its main text by kind and appends a
 * bracketed note drawn from those details.
 */
#include "seriallink/CommError.h"

#include <cerrno>

namespace lx40 {

namespace {

// The English words of a port name's fault.
std::string NameFaultText(const CommError& e) {
    switch (e.nameFault) {
    case PortNameFault::None:
        return {};
    case PortNameFault::NoPort:
        return "no port selected";
    case PortNameFault::NotPortName:
        return "not a port name (COM1..COM256 or a device path)";
    case PortNameFault::NotDevicePath:
        return "not a device path";
    case PortNameFault::BadAlias:
        return "malformed alias, nothing opened: " + e.alias.Describe();
    case PortNameFault::Unmapped:
        return "no device for this port number (set an alias COM" + std::to_string(e.comNumber) +
               "=/dev/... in LX40_PORTS)";
    }
    return {};
}

// Adds what the kind alone does not tell. Kinds without a case give an empty string, which
// Describe takes as no note.
std::string KindNote(const CommError& e) {
    switch (e.kind) {
    case CommErrorKind::Busy:
        // A known process id outranks a lock fault: with holderPid 412 and no program name this
        // gives "held by a program, pid 412".
        if (e.holderPid > 0)
            return "held by " + (e.holderProgram.empty() ? std::string("a program")
                                                          : e.holderProgram) +
                   ", pid " + std::to_string(e.holderPid);
        switch (e.lockFault) {
        case LockFault::Unreadable:
            return "its lock file " + e.lockFile +
                   " cannot be read, so its owner is unknown; remove it if no program uses the "
                   "port";
        case LockFault::UnknownForm:
            return "its lock file " + e.lockFile +
                   " holds no process id in a known form; remove it if no program uses the port";
        case LockFault::None:
            break;
        }
        return "the port is held by another program";
    case CommErrorKind::Permission:
        // Which group (if any) would help depends on the node's owner, group and mode:
        // PortAccess words that, and `lx40 ports --details` shows it.
        return "this user may not open it; lx40 ports --details says what blocks it and what "
               "helps";
    case CommErrorKind::NotSerial:
        return "not a serial port";
    case CommErrorKind::NoModemLines:
        return "the device has no modem lines";
    case CommErrorKind::HungUp:
        return "the line hung up: adapter unplugged or far end closed";
    default:
        return {};
    }
}

} // namespace

std::string CommError::Describe() const {
    // BadPortName leaves text empty, so for that kind the words come from nameFault.
    const std::string why = kind == CommErrorKind::BadName ? NameFaultText(*this) : text;
    std::string s = path.empty() ? why : path + ": " + why;
    std::string note = KindNote(*this);
    // The separator is added only after a kind note, so a detail standing alone does not start
    // with "; ".
    if (!detail.empty())
        note += (note.empty() ? "" : "; ") + detail;
    // With path "/dev/ttyS0", text "T" and kind NotSerial the result is "/dev/ttyS0: T (not a
    // serial port)".
    if (!note.empty())
        s += " (" + note + ")";
    return s;
}

// Only some kinds follow from an errno value; Console, NoModemLines, HungUp, Discarded and BadName
// are never returned here.
CommErrorKind CommError::KindOf(int err) {
    switch (err) {
    case 0:
        return CommErrorKind::None;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return CommErrorKind::Missing;
    case EACCES:
    case EPERM:
        return CommErrorKind::Permission;
    case EBUSY:
        return CommErrorKind::Busy;
    case ENOTTY:
        return CommErrorKind::NotSerial;
    case ETIMEDOUT:
        return CommErrorKind::TimedOut;
    default:
        return CommErrorKind::Io;
    }
}

CommError CommError::BadPortName(std::string_view port, PortNameFault fault) {
    CommError e;
    // Both values are nonzero, so ok() is false for a refused name although no system call was
    // made.
    e.code = fault == PortNameFault::BadAlias ? EINVAL : ENOENT;
    e.kind = CommErrorKind::BadName;
    e.call = "open";
    e.path = std::string(port);
    e.nameFault = fault;
    return e;
}

CommError CommError::FromErrno(int err, std::string_view call, std::string_view path) {
    CommError e;
    // A failure reported with errno 0 would pass for success in ok(), so it becomes EIO, which
    // KindOf maps to Io.
    e.code = err == 0 ? EIO : err;
    e.kind = KindOf(e.code);
    e.call = std::string(call);
    e.path = std::string(path);
    e.text = SystemErrnoText(e.code);
    return e;
}

} // namespace lx40
