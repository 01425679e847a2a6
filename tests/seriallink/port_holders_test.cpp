// Holders of a device read from a small /proc tree: a bridge owning the master of /dev/pts/4
// (and keeping its slave open), a terminal program on that slave, a program on /dev/ttyUSB0,
// and the owner of another pseudo terminal's master. Links are stored as files holding their
// target, the form RootedFs reads in fixture trees.
#include "seriallink/PortHolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lx40 {
namespace {

namespace fs = std::filesystem;

class ProcTree : public ::testing::Test {
protected:
    void SetUp() override {
        Process(100, "socat", {{"3", "/dev/ptmx", "tty-index:\t4"}, {"5", "/dev/pts/4", ""}});
        Process(200, "picocom", {{"3", "/dev/ttyUSB0", ""}});
        Process(300, "minicom", {{"4", "/dev/pts/4", ""}, {"6", "/dev/pts/4", ""}});
        Process(400, "screen", {{"7", "/dev/ptmx", "tty-index:\t9"}});
    }

    struct Fd {
        std::string number, target, fdinfo;
    };
    void Process(int pid, const std::string& comm, const std::vector<Fd>& fds) {
        const fs::path dir = m_root / "proc" / std::to_string(pid);
        fs::create_directories(dir / "fd");
        fs::create_directories(dir / "fdinfo");
        std::ofstream(dir / "comm") << comm << "\n";
        for (const Fd& fd : fds) {
            std::ofstream(dir / "fd" / fd.number) << fd.target; // a link: no new line
            std::ofstream(dir / "fdinfo" / fd.number) << "pos:\t0\nflags:\t02\n"
                                                      << fd.fdinfo << "\n";
        }
    }
    static std::vector<pid_t> Pids(const std::vector<PortHolder>& holders) {
        std::vector<pid_t> pids;
        for (const auto& h : holders)
            pids.push_back(h.pid);
        return pids;
    }

    const test::TempDir m_tree{"lx40-proc"};
    const fs::path& m_root = m_tree.path();
};

TEST_F(ProcTree, TheMasterOwnerIsTheFarEndNotAHolder) {
    const RootedFs root(m_root.string());
    const PortHolders scan = PortHolders::Scan(root, 0);
    EXPECT_EQ(Pids(scan.Holders("/dev/pts/4")), (std::vector<pid_t>{300}));
    EXPECT_EQ(Pids(scan.Openers("/dev/pts/4")), (std::vector<pid_t>{100, 300}));
    EXPECT_EQ(Pids(scan.Holders("/dev/ttyUSB0")), (std::vector<pid_t>{200}));
    EXPECT_EQ(scan.Holders("/dev/ttyUSB0").front().program, "picocom");
    EXPECT_TRUE(scan.Holders("/dev/pts/9").empty());
    const std::string pts4 = "/dev/pts/4";
    const PortHolders one = PortHolders::Scan(root, 0, &pts4);
    EXPECT_EQ(Pids(one.Holders(pts4)), (std::vector<pid_t>{300}));
    EXPECT_TRUE(one.Holders("/dev/ttyUSB0").empty()); // not asked for
    EXPECT_EQ(Pids(PortHolders::Scan(root, 300, &pts4).Holders(pts4)), std::vector<pid_t>{});
}

} // namespace
} // namespace lx40
