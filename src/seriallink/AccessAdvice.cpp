/*
 * Decides why a device node was refused to a user and words such decisions in English.
 * AdviseRefusedNode picks the kind and fills the fields that go with it, and Describe builds its
 * sentence from them, so a new kind needs both its fields and a case here.
 */
#include "seriallink/AccessAdvice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lx40 {

std::string AccessAdvice::ModeText() const {
    char text[8];
    // The mask leaves at most four octal digits, so the text and its terminating NUL fit in 8
    // bytes.
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

std::string AccessAdvice::UdevRule() const {
    return "KERNEL==\"" + kernelName + "\", GROUP=\"" + ruleGroup + "\", MODE=\"0660\"";
}

std::string AccessAdvice::Describe() const {
    switch (kind) {
    case AccessKind::akNone:
        return {};
    case AccessKind::akNoNode:
        return "no device node " + path;
    case AccessKind::akJoinGroup:
        return "no permission: the port belongs to group " + group + " (sudo usermod -aG " +
               group + " $USER, then log in again)";
    case AccessKind::akAdminRule:
        return "no permission: " + path + " belongs to " + owner + ":" + group + " with mode " +
               ModeText() + ", which lets no group a user should join read and write it; an " +
               "administrator can give the port to group " + ruleGroup +
               " with a udev rule (in /etc/udev/rules.d/99-serial.rules: " + UdevRule() +
               "), then the user joins " + ruleGroup;
    case AccessKind::akDenied:
        return std::string("no permission: ") + std::strerror(err);
    case AccessKind::akInUse:
        return "in use by " + holderProgram + " (pid " + std::to_string(holderPid) + ")";
    case AccessKind::akInUseProbe:
        return "in use by " + holderProgram + " (pid " + std::to_string(holderPid) +
               "), which probes new serial adapters (wait a moment, or remove it)";
    case AccessKind::akMayBeProbed:
        return "ModemManager may probe this port for a few seconds after it appears";
    }
    // Reached only by a value that is none of the enumerators, as each case above returns.
    return {};
}

AccessAdvice AdviseRefusedNode(const std::string& path, const std::string& kernelName,
                               const NodeFacts& facts) {
    AccessAdvice a;
    a.path = path;
    a.kernelName = kernelName;
    a.owner = facts.owner;
    a.group = facts.group;
    a.mode = facts.mode & 07777u;
    // Both bits are needed: 0660 & 060 is 060, but 0640 & 060 is 040 and fails.
    const bool groupReadsAndWrites = (facts.mode & 060u) == 060u;
    const bool administrators = facts.gid == 0 || facts.group == "root";
    // A user already in the group is left out, since joining again would change nothing.
    if (groupReadsAndWrites && !administrators && !facts.userInGroup) {
        a.kind = AccessKind::akJoinGroup;
        return a;
    }
    if (groupReadsAndWrites && facts.userInGroup) {
        // The mode would let this user in: something else refuses (an ACL, a security module).
        a.kind = AccessKind::akDenied;
        a.err = EACCES;
        return a;
    }
    // Left are modes without group read and write, such as 0600, and an administrators' group the
    // user is not in, such as root:root with 0660.
    a.kind = AccessKind::akAdminRule;
    a.ruleGroup = kSerialGroup;
    return a;
}

} // namespace lx40
