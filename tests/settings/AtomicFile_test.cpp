// Saving keeps the file system's promises: rights, identity, long names, no stray files
// whenever a save is killed, and no lost change when two saves meet.
#include "DefaultsFile.h"
#include "settings/AtomicFile.h"
#include "settings/IniFile.h"
#include "settings/InPlaceSaveSteps.h"
#include "settings/SettingsFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {
namespace {

using test::ChildRun;
using test::inChild;
using test::kCannotDropRights;
using test::kNineteenLines;
using test::kNobody;
using test::kNoGroup;
using test::readAll;
using test::TempDir;
using test::writeAll;

std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Rights: run as an ordinary user, whom the mode bits bind.

struct RightsCase {
    const char* name;
    // Prepares the folder `sub` and the file in it; returns the file.
    std::function<std::string(const std::string& sub)> setup;
    bool saves;
};

void PrintTo(const RightsCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(SaveRights, FollowTheSystemsAnswer) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to prepare files of two users";
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    const std::string path = GetParam().setup(dir.file("sub"));
    const std::string before = readAll(path);
    struct stat was {};
    ASSERT_EQ(::stat(path.c_str(), &was), 0);

    const ChildRun r = inChild(true, [&](int out) {
        const IoResult saved = savefile(path, DisplaySettings{});
        const std::string text = saved.ok() ? std::string("ok") : saved.Describe();
        (void)!::write(out, text.data(), text.size());
        return saved.ok() ? 0 : 1;
    });
    if (r.status == kCannotDropRights)
        GTEST_SKIP() << "cannot become the user nobody here";
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, was.st_uid);
    EXPECT_EQ(now.st_mode, was.st_mode);
    if (GetParam().saves) {
        EXPECT_EQ(r.status, 0) << r.text;
        EXPECT_EQ(readAll(path), before + kNineteenLines);
    } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.text.find(path + ": Permission denied"), std::string::npos) << r.text;
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(now.st_ino, was.st_ino);
    }
    EXPECT_EQ(entries(dir.file("sub")), std::vector<std::string>{"f.lx4"});
}

std::string makeFile(const std::string& sub, mode_t folderMode, uid_t owner, mode_t fileMode) {
    std::filesystem::create_directory(sub);
    ::chmod(sub.c_str(), folderMode);
    const std::string path = sub + "/f.lx4";
    writeAll(path, "[Keep]\r\nk=1\r\n");
    (void)!::chown(path.c_str(), owner, owner == 0 ? 0 : kNoGroup);
    ::chmod(path.c_str(), fileMode);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRights,
    ::testing::Values(
        // another user's file in a folder everyone may write: not taken over
        RightsCase{"OthersFileInASharedFolder",
                   [](const std::string& sub) { return makeFile(sub, 0777, 0, 0644); }, false},
        RightsCase{"ReadOnlyOwnFile",
                   [](const std::string& sub) { return makeFile(sub, 0777, kNobody, 0444); },
                   false},
        // a file the user may write in a folder they may not write
        RightsCase{"WritableFileInALockedFolder",
                   [](const std::string& sub) { return makeFile(sub, 0755, 0, 0666); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A writable file in a folder the user may not write, whose new bytes are more than the file
// system keeps in an attribute (ext4: about 4 KiB): no journal can be kept, and the refusal says
// why in both places, never that the disk is full. The file stays as it was.
TEST(SaveInPlace, NoJournalIsRefusedWithTheTrueReason) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to prepare files of two users";
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    const std::string path = makeFile(dir.file("sub"), 0755, 0, 0666);
    writeAll(path, "[Pad]\r\nx=" + std::string(6000, 'o') + "\r\n");
    const std::string before = readAll(path);
    const ChildRun r = inChild(true, [&](int out) {
        const IoResult saved = savefile(path, DisplaySettings{});
        const std::string text = saved.ok() ? std::string("ok") : saved.Describe();
        (void)!::write(out, text.data(), text.size());
        if (saved.ok())
            return 0;
        return saved.refusal == IoRefusal::NoJournal && AttributeTooSmall(saved.err2) ? 2 : 1;
    });
    if (r.status == kCannotDropRights)
        GTEST_SKIP() << "cannot become the user nobody here";
    if (r.status == 0)
        GTEST_SKIP() << "this file system keeps the journal in an attribute";
    EXPECT_EQ(readAll(path), before);
    EXPECT_NE(r.text.find("no journal file can be made in its folder: Permission denied"),
              std::string::npos)
        << r.text;
    if (r.status == 2) { // the attribute's bound, as on ext4
        EXPECT_NE(r.text.find("though the disk is not full"), std::string::npos) << r.text;
    }
    EXPECT_EQ(r.text.find("No space left on device"), std::string::npos) << r.text;
}

// ---- Identity: what a save keeps of the file it replaces.

struct IdentityCase {
    const char* name;
    // Prepares the folder; returns the path to save to.
    std::function<std::string(const TempDir&)> setup;
    // Checks the folder after the save of `bytes`.
    std::function<void(const TempDir&, const std::string& bytes)> check;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SaveIdentity, IsKept) {
    TempDir dir;
    const std::string path = GetParam().setup(dir);
    const std::string bytes = "[LX4]\r\nbd=7\r\n";
    const IoResult r = writeFileAtomically(path, bytes);
    ASSERT_TRUE(r.ok()) << r.Describe();
    GetParam().check(dir, bytes);
    for (const std::string& name : entries(dir.path()))
        EXPECT_EQ(name.find(".lx40-"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveIdentity,
    ::testing::Values(
        IdentityCase{"SecondHardLink",
                     [](const TempDir& d) {
                         writeAll(d.file("a.lx4"), "old");
                         std::filesystem::create_hard_link(d.file("a.lx4"), d.file("b.lx4"));
                         return d.file("a.lx4");
                     },
                     [](const TempDir& d, const std::string& bytes) {
                         EXPECT_EQ(readAll(d.file("b.lx4")), bytes);
                         EXPECT_EQ(std::filesystem::hard_link_count(d.file("a.lx4")), 2u);
                     }},
        IdentityCase{"OwnerGroupAndMode",
                     [](const TempDir& d) {
                         writeAll(d.file("a.lx4"), "old");
                         if (::geteuid() == 0) {
                             EXPECT_EQ(::chown(d.file("a.lx4").c_str(), kNobody, kNoGroup), 0);
                         }
                         ::chmod(d.file("a.lx4").c_str(), 0640);
                         return d.file("a.lx4");
                     },
                     [](const TempDir& d, const std::string& bytes) {
                         EXPECT_EQ(readAll(d.file("a.lx4")), bytes);
                         struct stat st {};
                         ASSERT_EQ(::stat(d.file("a.lx4").c_str(), &st), 0);
                         EXPECT_EQ(st.st_mode & 07777, 0640u);
                         if (::geteuid() == 0) {
                             EXPECT_EQ(st.st_uid, kNobody);
                             EXPECT_EQ(st.st_gid, kNoGroup);
                         }
                     }},
        IdentityCase{"DanglingSymbolicLink",
                     [](const TempDir& d) {
                         std::filesystem::create_directory(d.file("real"));
                         std::filesystem::create_symlink("real/new.lx4", d.file("link.lx4"));
                         return d.file("link.lx4");
                     },
                     [](const TempDir& d, const std::string& bytes) {
                         EXPECT_TRUE(std::filesystem::is_symlink(d.file("link.lx4")));
                         EXPECT_EQ(readAll(d.file("real/new.lx4")), bytes);
                     }},
        IdentityCase{"ChainOfLinks",
                     [](const TempDir& d) {
                         writeAll(d.file("real.lx4"), "old");
                         std::filesystem::create_symlink(d.file("real.lx4"), d.file("one"));
                         std::filesystem::create_symlink("one", d.file("two"));
                         return d.file("two");
                     },
                     [](const TempDir& d, const std::string& bytes) {
                         EXPECT_TRUE(std::filesystem::is_symlink(d.file("one")));
                         EXPECT_TRUE(std::filesystem::is_symlink(d.file("two")));
                         EXPECT_EQ(readAll(d.file("real.lx4")), bytes);
                     }},
        IdentityCase{"NameOf255Bytes",
                     [](const TempDir& d) { return d.file(std::string(251, 'n') + ".lx4"); },
                     [](const TempDir& d, const std::string& bytes) {
                         EXPECT_EQ(readAll(d.file(std::string(251, 'n') + ".lx4")), bytes);
                     }},
        IdentityCase{"ExistingNameOf249Bytes",
                     [](const TempDir& d) {
                         writeAll(d.file(std::string(249, 'm')), "old");
                         return d.file(std::string(249, 'm'));
                     },
                     [](const TempDir& d, const std::string& bytes) {
                         EXPECT_EQ(readAll(d.file(std::string(249, 'm'))), bytes);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, AKilledSaveLeavesAWholeFileAndNoStrayFile) {
    TempDir dir;
    const std::string path = dir.file("big.lx4");
    const std::string a(1u << 20, 'a'), b(1u << 20, 'b');
    writeAll(path, a);
    std::mt19937 random(20261215);
    for (int round = 0; round < 40; ++round) {
        test::ChildProcess saver = test::ChildProcess::Fork([&] {
            for (unsigned n = 0;; ++n)
                (void)writeFileAtomically(path, n % 2 ? b : a);
            return 0;
        });
        ASSERT_TRUE(saver.Started());
        ::usleep(static_cast<useconds_t>(random() % 20000));
        saver.Kill();
        const std::string now = readAll(path);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    // The next save removes whatever a killed one may have left.
    ASSERT_TRUE(writeFileAtomically(path, "done").ok());
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"big.lx4"});
}

// The body of a writer child: the keys <prefix>0 .. <prefix>(rounds - 1) of [S] in `path`, one
// update each; 0 when every update landed.
int WriteKeys(const std::string& path, char prefix, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        const IoResult r = IniFile::update(path, [&](IniFile& f, bool) {
            return f.writeString("S", prefix + std::to_string(i), "1");
        });
        if (!r.ok())
            return 1;
    }
    return 0;
}

// Every key both writers (a and b) wrote is in the file.
void ExpectEveryKey(const std::string& path, int rounds) {
    const IniLoad l = IniFile::load(path);
    ASSERT_TRUE(l.status.ok());
    for (char prefix : {'a', 'b'})
        for (int i = 0; i < rounds; ++i)
            EXPECT_TRUE(l.file.readString("S", prefix + std::to_string(i)))
                << prefix << i << " was lost";
}

TEST(AtomicFile, ConcurrentUpdatesOfOneFileAllLand) {
    TempDir dir;
    const std::string path = dir.file("shared.ini");
    constexpr int kRounds = 40;
    // Both children start together and race through their rounds.
    test::ChildProcess first =
        test::ChildProcess::Fork([&] { return WriteKeys(path, 'a', kRounds); });
    const ChildRun second = inChild(false, [&](int) { return WriteKeys(path, 'b', kRounds); });
    ASSERT_TRUE(first.Wait().ExitedWith(0));
    ASSERT_EQ(second.status, 0);
    ExpectEveryKey(path, kRounds);
}

// ---- A save in place (hard links, another owner, ACLs) ended at each of its steps.

inplace::SaveStep g_killAt = inplace::SaveStep::JournalKept;

void killAtStep(inplace::SaveStep step) {
    if (step == g_killAt)
        ::raise(SIGKILL);
}

const char* const kStepNames[] = {"JournalKept", "HalfWritten", "Written",
                                  "Truncated",   "Synced",      "JournalRemoved"};

// The step, and whether the new bytes are too many for an attribute (ext4 keeps about 4 KiB):
// then the journal is a file beside the path saved.
class KilledInPlace : public ::testing::TestWithParam<std::tuple<inplace::SaveStep, bool>> {};

// A reader sees the old or the new settings and nothing else, through either link, and the next
// save goes on from the new ones.
TEST_P(KilledInPlace, LeavesTheOldOrTheNewSettingsNeverAMix) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    const std::string path = dir.file("a/f.lx4"), link = dir.file("b/f.lx4");
    const bool large = std::get<1>(GetParam());
    const std::string before = "[Pad]\r\nx=" + std::string(large ? 90000 : 3000, 'o') +
                               "\r\n" + kNineteenLines;
    // Shorter: a mix would end in the old tail.
    const std::string after =
        large ? "[Pad]\r\nx=" + std::string(60000, 'n') + "\r\n" + kNineteenLines : kNineteenLines;
    writeAll(path, before);
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);

    g_killAt = std::get<0>(GetParam());
    const ChildRun killed = inChild(false, [&](int) {
        inplace::setSaveStepHook(killAtStep);
        return writeFileAtomically(path, after).ok() ? 0 : 1;
    });
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    // An attribute is seen through every link; a journal file through the folder it lies in.
    const std::vector<std::string> readers =
        large ? std::vector<std::string>{path} : std::vector<std::string>{path, link};
    for (const std::string& p : readers) {
        const FileRead r = readWholeFile(p, 1u << 20);
        ASSERT_TRUE(r.status.ok()) << r.status.Describe();
        EXPECT_EQ(r.bytes, after) << p;
        EXPECT_EQ(loadfile(p, std::nullopt).bd, 5);
    }
    // The next save goes on from the new settings (through the other link where it can).
    const IoResult next = IniFile::update(
        readers.back(), [](IniFile& f, bool) { return f.writeString("S", "k", "1"); });
    ASSERT_TRUE(next.ok()) << next.Describe();
    EXPECT_EQ(readAll(path), after + "[S]\r\nk=1\r\n");
    EXPECT_EQ(entries(dir.file("a")), std::vector<std::string>{"f.lx4"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledInPlace,
    ::testing::Combine(::testing::Values(inplace::SaveStep::JournalKept,
                                         inplace::SaveStep::HalfWritten, inplace::SaveStep::Written,
                                         inplace::SaveStep::Truncated, inplace::SaveStep::Synced,
                                         inplace::SaveStep::JournalRemoved),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(kStepNames[static_cast<int>(std::get<0>(info.param))]) +
               (std::get<1>(info.param) ? "_JournalFile" : "_JournalAttribute");
    });

TEST(AtomicFile, ASaveKilledBeforeItsJournalLeavesTheOldSettings) {
    TempDir dir;
    const std::string path = dir.file("f.lx4"), link = dir.file("g.lx4");
    writeAll(path, kNineteenLines);
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    // Killed while it reads (its lock held), before anything is written.
    const ChildRun killed = inChild(false, [&](int) {
        (void)updateFile(path, 1u << 20, [](std::string&, bool) -> IoResult {
            ::raise(SIGKILL);
            return IoResult::success();
        });
        return 0;
    });
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    EXPECT_EQ(readWholeFile(link, 1u << 20).bytes, kNineteenLines);
}

// ---- Every path to one file shares its lock.

struct SharedLockCase {
    const char* name;
    // Makes the file; returns the paths the two writers use and whether the second runs as
    // nobody.
    std::function<std::pair<std::string, std::string>(const TempDir&)> make;
    bool secondAsNobody;
};

void PrintTo(const SharedLockCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedLock : public ::testing::TestWithParam<SharedLockCase> {};

TEST_P(SharedLock, ConcurrentUpdatesThroughEveryPathAllLand) {
    TempDir dir;
    const auto [firstPath, secondPath] = GetParam().make(dir);
    constexpr int kRounds = 30;
    test::ChildProcess first =
        test::ChildProcess::Fork([&] { return WriteKeys(firstPath, 'a', kRounds); });
    const ChildRun second = inChild(GetParam().secondAsNobody,
                                    [&](int) { return WriteKeys(secondPath, 'b', kRounds); });
    ASSERT_TRUE(first.Wait().ExitedWith(0));
    if (second.status == kCannotDropRights)
        GTEST_SKIP() << "cannot become nobody";
    ASSERT_EQ(second.status, 0);
    ExpectEveryKey(firstPath, kRounds);
}

// A large foreign section makes each read and write take a while.
const std::string kPadded = "[Pad]\r\n" + std::string(1u << 20, ';') + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedLock,
    ::testing::Values(
        SharedLockCase{"HardLinksInTwoFolders",
                       [](const TempDir& d) {
                           std::filesystem::create_directories(d.file("a"));
                           std::filesystem::create_directories(d.file("b"));
                           writeAll(d.file("a/f.ini"), kPadded);
                           ::link(d.file("a/f.ini").c_str(), d.file("b/f.ini").c_str());
                           return std::make_pair(d.file("a/f.ini"), d.file("b/f.ini"));
                       },
                       false},
        SharedLockCase{"TwoUsersInAFolderOnlyOneMayRead",
                       [](const TempDir& d) {
                           ::chmod(d.path().c_str(), 0711);
                           std::filesystem::create_directories(d.file("s"));
                           writeAll(d.file("s/f.ini"), kPadded);
                           ::chmod(d.file("s").c_str(), 0733); // others: write and enter
                           ::chmod(d.file("s/f.ini").c_str(), 0666);
                           return std::make_pair(d.file("s/f.ini"), d.file("s/f.ini"));
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, FoldersAndDevicesAreNotReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    for (const std::string& path : {dir.file("folder"), std::string("/dev/null")}) {
        const IoResult r = writeFileAtomically(path, "x");
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.error, IoError::NotRegular) << path;
        EXPECT_EQ(r.path, path);
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

} // namespace
} // namespace lx40
