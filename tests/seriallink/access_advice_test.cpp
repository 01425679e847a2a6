// Permission advice: joining a group is advised only when that group may read and write the
// node; otherwise the owner and mode are named with an administrator's udev rule.
#include "seriallink/AccessAdvice.h"
#include "seriallink/PortAccess.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {
namespace {

// A row of the refusal table. The facts are filled in by hand, so a row can describe an owner,
// group or mode that no node on the machine has.
struct Case {
    const char* name;
    NodeFacts facts;
    AccessKind kind;
    const char* advised; // a text the note holds
    const char* never;   // a text it must not hold
};

class Advice : public ::testing::TestWithParam<Case> {};

// Both texts of a row must be non-empty: an empty one is found in any note, so as the advised text
// it would prove nothing and as the forbidden text it would fail the row.
TEST_P(Advice, FollowsTheNodesGroupAndMode) {
    const Case& c = GetParam();
    const AccessAdvice a = AdviseRefusedNode("/dev/ttyS5", "ttyS5", c.facts);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_FALSE(a.MayOpen());
    const std::string note = a.Describe();
    EXPECT_NE(note.find(c.advised), std::string::npos) << note;
    EXPECT_EQ(note.find(c.never), std::string::npos) << note;
}

// Joining is advised just for the first row, whose group digit 6 gives read and write. Group digit
// 4 (0640) or 2 (0620) grants half of that and falls to the administrator's rule, and so does
// group root even with 0660. The last row differs from the first in its closing flag alone, and
// that turns the advice into a plain denial.
INSTANTIATE_TEST_SUITE_P(
    Nodes, Advice,
    ::testing::Values(
        Case{"dialout0660", {0, 20, 0660, "root", "dialout", false}, AccessKind::akJoinGroup,
             "sudo usermod -aG dialout $USER", "udev"},
        Case{"rootOnly0600", {0, 0, 0600, "root", "root", false}, AccessKind::akAdminRule,
             "belongs to root:root with mode 0600", "usermod"},
        Case{"rootGroup0660", {0, 0, 0660, "root", "root", false}, AccessKind::akAdminRule,
             "KERNEL==\"ttyS5\", GROUP=\"dialout\", MODE=\"0660\"", "usermod"},
        Case{"groupReadOnly0640", {0, 20, 0640, "root", "dialout", false},
             AccessKind::akAdminRule, "mode 0640", "usermod"},
        Case{"ttyGroupWriteOnly0620", {1000, 5, 0620, "anna", "tty", false},
             AccessKind::akAdminRule, "belongs to anna:tty", "usermod"},
        Case{"alreadyInTheGroup", {0, 20, 0660, "root", "dialout", true}, AccessKind::akDenied,
             "no permission", "usermod"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The rule's mode is the one to be set, 0660, and does not follow the node's present mode, 0600,
// which ModeText prints in octal with its leading zero.
TEST(AdviceText, UdevRuleAndMode) {
    AccessAdvice a;
    a.kind = AccessKind::akAdminRule;
    a.kernelName = "ttyUSB0";
    a.ruleGroup = "dialout";
    a.mode = 0600;
    EXPECT_EQ(a.UdevRule(), "KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"");
    EXPECT_EQ(a.ModeText(), "0600");
}

// Nodes with chosen owner and mode, judged by a process of an unprivileged user: as root,
// the test makes them and drops to "nobody" in a child process.
TEST(NodeAccess, JudgesRealNodesAsAnOrdinaryUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making nodes of other owners needs root";
    const test::TempDir tree("lx40-access");
    const std::string dir = tree.path().string();
    // The child must pass through this folder as another user. Without search permission for
    // others each lookup would fail here, before the mode of a node could count.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    struct Node {
        const char* name;
        gid_t gid;
        mode_t mode;
        AccessKind expected;
    };
    const gid_t someGroup = 20; // dialout on Debian; any group "nobody" is not in serves
    const Node nodes[] = {{"rootonly", 0, 0600, AccessKind::akAdminRule},
                          {"rootgroup", 0, 0660, AccessKind::akAdminRule},
                          {"grouprw", someGroup, 0660, AccessKind::akJoinGroup},
                          {"open", 0, 0666, AccessKind::akNone}};
    for (const Node& n : nodes) {
        const std::string path = dir + "/" + n.name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::chown(path.c_str(), 0, n.gid), 0);
        // The mode given to open is cut by the umask, so the exact bits are set afterwards.
        ASSERT_EQ(::chmod(path.c_str(), n.mode), 0);
    }
    // The rights are dropped in a child so that this process stays root and can remove the folder.
    // Expectations that fail in a child are not seen by the parent, so the findings travel in the
    // exit code.
    test::ChildProcess child = test::ChildProcess::Fork([&] {
        // "nobody" with no supplementary groups.
        if (!test::BecomeNobody())
            return test::kCannotDropRights;
        int failed = 0;
        for (const Node& n : nodes) {
            const std::string path = dir + "/" + n.name;
            const AccessAdvice a = AdviseNodeAccess(path, path);
            // Row i sets bit i, so the four rows use 1, 2, 4 and 8. A fifth row would collide with
            // the 16 below.
            if (a.kind != n.expected)
                failed |= 1 << (&n - nodes);
            if (a.kind == AccessKind::akAdminRule &&
                (a.owner != "root" || a.kernelName != n.name || a.Describe().find("usermod") !=
                                                                    std::string::npos))
                failed |= 16;
        }
        // A path without a node has its own bit: exit code 40 is 8 + 32, the "open" row and this
        // case.
        const AccessAdvice missing = AdviseNodeAccess(dir + "/none", dir + "/none");
        if (missing.kind != AccessKind::akNoNode)
            failed |= 32;
        return failed;
    });
    ASSERT_TRUE(child.Started());
    const test::ChildResult end = child.Wait();
    // An exit code means something only for a child that exited by itself, so the way it ended is
    // settled first.
    ASSERT_EQ(end.end, test::ChildEnd::Exited) << end.Describe();
    EXPECT_EQ(end.exitCode, 0) << "failed cases bitmask (" << test::kCannotDropRights
                               << ": could not drop to nobody)";
}

} // namespace
} // namespace lx40
