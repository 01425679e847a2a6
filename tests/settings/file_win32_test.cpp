// The Windows file access: whole-file reads and locked, replacing saves, in a scratch folder.
#include "settings/AtomicFile.h"
#include "settings/IniFile.h"
#include "support/TempDir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lx40 {
namespace {

using test::readAll;
using test::writeAll;

// The test framework builds a new fixture object for each test, so each one starts with an empty
// folder of its own and the checks on folder contents see only that test's files.
class WinFiles : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return m_dir.file(name); }
    // A directory iterator gives no fixed order, so the result can be compared directly only while
    // the folder holds at most one entry.
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(m_dir.path()))
            out.push_back(e.path().filename().string());
        return out;
    }
    const test::TempDir m_dir;
};

TEST_F(WinFiles, SavesCreateAndReplaceByteForByteLeavingNoOtherFile) {
    const std::string path = File("a.lx4");
    // Mixes a CRLF, a lone LF and bytes above 7F, so a line end translation or a character
    // conversion on the way to disk would show.
    const std::string first = "[LX4]\r\nbd=3\r\n\x8a\xe9\n";
    ASSERT_TRUE(writeFileAtomically(path, first).ok())
        << writeFileAtomically(path, first).Describe();
    EXPECT_EQ(readAll(path), first);
    // The sizes go from a few bytes to 100000 and then to none, so a save that left the tail of a
    // longer earlier file behind would fail.
    const std::string second(100000, 'x');
    ASSERT_TRUE(writeFileAtomically(path, second).ok());
    EXPECT_EQ(readAll(path), second);
    ASSERT_TRUE(writeFileAtomically(path, "").ok());
    EXPECT_EQ(readAll(path), "");
    // A temporary or lock file left over from the saves would appear here as a second entry.
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.lx4"});

    const FileRead r = readWholeFile(path, 1 << 20);
    EXPECT_TRUE(r.status.ok());
    EXPECT_TRUE(r.existed);
    // A missing file is not an error: the status is ok, as it is for the empty file above, and
    // only the existed flag tells the two apart.
    const FileRead missing = readWholeFile(File("none.lx4"), 1 << 20);
    EXPECT_TRUE(missing.status.ok());
    EXPECT_FALSE(missing.existed);
}

TEST_F(WinFiles, RefusalsNameTheStepAndLeaveEverythingAsItWas) {
    const std::string readOnly = File("ro.ini");
    writeAll(readOnly, "old");
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    struct Case {
        std::string path;
        IoError error;
    };
    // Each row fails for a different reason, and the error has to tell which: an existing file
    // that can't be replaced, a parent folder that doesn't exist, or a target that isn't a regular
    // file. The device names count as devices even with a folder in front or an extension behind.
    const Case cases[] = {
        {readOnly, IoError::Write},
        {File("no-folder\\x.ini"), IoError::Create},
        {m_dir.path().string(), IoError::NotRegular},
        {File("COM1"), IoError::NotRegular}, // a device name is never opened
        {File("nul.ini"), IoError::NotRegular},
    };
    for (const Case& c : cases) {
        const IoResult r = writeFileAtomically(c.path, "new");
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path << ": " << r.Describe();
        EXPECT_NE(r.Describe().find(c.path), std::string::npos) << r.Describe();
    }
    EXPECT_EQ(readAll(readOnly), "old");
    // No refused save may leave a file behind, not even a temporary one next to the read-only
    // file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"ro.ini"});
    EXPECT_EQ(readWholeFile("\\\\.\\COM1", 100).status.error, IoError::NotRegular);
}

TEST_F(WinFiles, BoundsAndFailedEditsWriteNothing) {
    const std::string path = File("b.ini");
    writeAll(path, std::string(2000, 'a'));
    EXPECT_EQ(readWholeFile(path, 1000).status.error, IoError::TooLarge);
    // The 2000 bytes on disk pass the limit of 3000, but the edit makes them 4000, so the limit
    // has to hold for the edited content as well as for what was read.
    const IoResult grown = updateFile(path, 3000, [](std::string& b, bool) {
        b.append(2000, 'b');
        return IoResult::success();
    });
    EXPECT_EQ(grown.error, IoError::TooLarge);
    // The callback changes its buffer and then reports a refusal. The buffer must be dropped in
    // that case, which the unchanged file below confirms.
    const IoResult failed = updateFile(path, 3000, [](std::string& b, bool existed) {
        EXPECT_TRUE(existed);
        b = "changed";
        return IoResult::invalid(IoRefusal::KeyName, {}, "refused");
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(readAll(path), std::string(2000, 'a'));
}

// Each update reads the file, adds one byte and writes it back. If two of them overlapped, the
// later save would overwrite the other's byte and the total would fall below 2 * 25 = 50.
TEST_F(WinFiles, ConcurrentUpdatesAllLand) {
    const std::string path = File("count.ini");
    const auto append = [&](char c) {
        for (int i = 0; i < 25; ++i) {
            const IoResult r = updateFile(path, 1 << 20, [c](std::string& b, bool) {
                b.push_back(c);
                return IoResult::success();
            });
            EXPECT_TRUE(r.ok()) << r.Describe();
        }
    };
    std::thread a(append, 'a');
    std::thread b(append, 'b');
    // Both threads use the path and the lambda by reference, so they have to end before these
    // locals do and before the file is read.
    a.join();
    b.join();
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.size(), 50u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'a'), 25);
}

TEST_F(WinFiles, IniEditsKeepWindowsLineEnds) {
    const std::string path = File("lx40led.ini");
    // The last value ends in a backslash right before the line end. It has to be read as part of
    // the value, not as an escape or a line continuation.
    writeAll(path, "[FormPos]\r\nlxform=981;605;157;348\r\n[Opt]\r\nlastopendir=C:\\x\\\r\n");
    IniLoad loaded = IniFile::load(path);
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.Describe();
    EXPECT_EQ(loaded.file.readString("Opt", "lastopendir"), "C:\\x\\");
    const IoResult r = IniFile::update(path, [](IniFile& f, bool existed) {
        EXPECT_TRUE(existed);
        return f.writeString("Opt", "lastsavedir", "D:\\y\\");
    });
    ASSERT_TRUE(r.ok()) << r.Describe();
    // The new key follows the last line of its section with a CRLF of its own, and the earlier
    // lines stay byte for byte the same.
    EXPECT_EQ(readAll(path), "[FormPos]\r\nlxform=981;605;157;348\r\n[Opt]\r\nlastopendir=C:\\x\\\r\n"
                          "lastsavedir=D:\\y\\\r\n");
}

// The names in a folder as the system spells them (UTF-16), sorted.
std::vector<std::wstring> WideEntries(const std::wstring& folder) {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW found;
    // The wide calls bypass the ANSI code page, so a name that was stored wrongly can't be
    // converted back into looking right.
    const HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            out.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    // The order of a folder search depends on the file system, so the names are sorted before they
    // are compared.
    std::sort(out.begin(), out.end());
    return out;
}

// A Hungarian user's folders and names: every path is UTF-8 and reaches the system as the name
// it spells, whatever the ANSI code page (which holds "á" but not "ő" on a Western system).
TEST_F(WinFiles, AccentedPathsAreTheNamesTheySpell) {
    const std::wstring base = std::filesystem::path(m_dir.path()).wstring();
    // The folders are made with the system call, not with the code under test. It creates one
    // level at a time, so the outer folder comes first.
    ASSERT_TRUE(CreateDirectoryW((base + L"\\Kovács").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((base + L"\\Kovács\\Mérlegek").c_str(), nullptr));
    const std::string folder = m_dir.path().string() + "\\Kovács\\Mérlegek"; // UTF-8
    struct Case {
        std::string name;
        std::wstring spelled;
    };
    const Case cases[] = {
        {"Győr-mérleg.lx4", L"Győr-mérleg.lx4"},
        {"mérleg-ő.lx4", L"mérleg-ő.lx4"},
        {"ÁRVÍZTŰRŐ tükörfúrógép.ini", L"ÁRVÍZTŰRŐ tükörfúrógép.ini"},
    };
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        const std::string path = folder + "\\" + c.name;
        // Nothing may exist under the name yet, or the save below would be a replacement instead
        // of a creation.
        EXPECT_FALSE(readWholeFile(path, 1 << 20).existed) << c.name;
        const IoResult created = writeFileAtomically(path, "[LX4]\r\nbd=3\r\n");
        ASSERT_TRUE(created.ok()) << c.name << ": " << created.Describe();
        const IoResult edited = IniFile::update(path, [](IniFile& f, bool existed) {
            EXPECT_TRUE(existed);
            return f.writeString("LX4", "nev", "Pécs");
        });
        ASSERT_TRUE(edited.ok()) << c.name << ": " << edited.Describe();
        const FileRead read = readWholeFile(path, 1 << 20);
        EXPECT_TRUE(read.existed && read.status.ok()) << c.name << ": " << read.status.Describe();
        // Paths are UTF-8, but the value is stored with é as the single byte E9. The literal is
        // split after it because the following c is a hex digit and would be taken into the
        // escape.
        EXPECT_EQ(read.bytes, "[LX4]\r\nbd=3\r\nnev=P\xe9" "cs\r\n") << c.name;
        expected.push_back(c.spelled);
    }
    std::sort(expected.begin(), expected.end());
    // Comparing the whole listing checks the spelling of each name and also that no further file
    // was left in the folder.
    EXPECT_EQ(WideEntries(base + L"\\Kovács\\Mérlegek"), expected);

    // A refusal names the path as it was given.
    const std::string missing = folder + "\\Szeged\\új.lx4";
    // The Szeged folder was never created, so the save fails at the create step.
    const IoResult refused = writeFileAtomically(missing, "x");
    EXPECT_EQ(refused.error, IoError::Create);
    EXPECT_NE(refused.Describe().find("Szeged\\új.lx4"), std::string::npos) << refused.Describe();
}

} // namespace
} // namespace lx40
