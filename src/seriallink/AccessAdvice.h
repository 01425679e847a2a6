// What stands between this user and a serial device node, and what would help: a kind and its
// arguments (the node's owner, group and mode, the program holding it), decided here once so
// that lx40 and the windows only word it. A plain value; any thread. Platform-neutral: the
// facts are gathered by PortAccess (Linux).
#pragma once

#include <string>

namespace lx40 {

enum class AccessKind {
    akNone,       // nothing known against opening it
    akNoNode,     // the device node does not exist
    akJoinGroup,  // the node's group may read and write it: joining `group` helps
    akAdminRule,  // no group a user should join may read and write it (owner, group and mode
                  // block it): an administrator can give it to `ruleGroup` with a udev rule
    akDenied,     // refused for another reason (`err`)
    akInUse,      // `holderProgram` (pid `holderPid`) has it open
    akInUseProbe, // as akInUse, by a program that probes new serial adapters (ModemManager)
    akMayBeProbed // may open, but ModemManager may probe it for a few seconds after it appears
};

struct AccessAdvice {
    AccessKind kind = AccessKind::akNone;
    std::string path;         // the device path as the user named it
    std::string kernelName;   // "ttyUSB0": the node's name, for a udev rule
    std::string owner;        // owner's user name (or uid)
    std::string group;        // node's group name (or gid)
    unsigned mode = 0;        // permission bits, 0777 mask
    std::string ruleGroup;    // akAdminRule: the group a udev rule should give the port to
    int err = 0;              // akDenied: errno
    std::string holderProgram;
    long holderPid = 0;

    bool MayOpen() const {
        return kind == AccessKind::akNone || kind == AccessKind::akMayBeProbed;
    }
    // The English note: why not, or a warning; empty for akNone.
    std::string Describe() const;
    // The udev rule of akAdminRule: KERNEL=="ttyS5", GROUP="dialout", MODE="0660".
    std::string UdevRule() const;
    // "0600" for the mode.
    std::string ModeText() const;
};

// The group serial ports are given to on this system family.
inline constexpr const char* kSerialGroup = "dialout";

// The facts of a node this user was refused (access() said EACCES) and the advice from them.
struct NodeFacts {
    unsigned uid = 0;
    unsigned gid = 0;
    unsigned mode = 0;       // permission bits
    std::string owner;       // name of uid
    std::string group;       // name of gid
    bool userInGroup = false; // this process already has gid among its groups
};

// Joining a group is advised only when that group may read and write the node and is no
// group of the system's administrator (gid 0, or named root); else the owner and mode are
// named and a udev rule giving the node to kSerialGroup is suggested.
AccessAdvice AdviseRefusedNode(const std::string& path, const std::string& kernelName,
                               const NodeFacts& facts);

} // namespace lx40
