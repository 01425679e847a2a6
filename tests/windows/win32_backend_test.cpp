// TComPort over the Win32 backend (CommBackend_win32.cpp), on a COM port of the Wine prefix
// that is one end of a pseudo-terminal pair; the test holds the other end (LX40_WINE_FAR) as a
// plain file handle. Run by with_pty.sh, which makes the pair and the link.
#include "seriallink/TComPort.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace lx40 {
namespace {

class FarEnd {
public:
    explicit FarEnd(const char* path) {
        m_h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (m_h == INVALID_HANDLE_VALUE)
            return;
        // Reads return what has come within 200 ms.
        COMMTIMEOUTS t{};
        t.ReadIntervalTimeout = MAXDWORD;
        t.ReadTotalTimeoutMultiplier = MAXDWORD;
        t.ReadTotalTimeoutConstant = 200;
        SetCommTimeouts(m_h, &t);
    }
    ~FarEnd() {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    bool Ok() const { return m_h != INVALID_HANDLE_VALUE; }

    // Everything that arrives until n bytes have come or nothing more comes for 5 s.
    std::string Read(std::size_t n) {
        std::string out;
        int idle = 0;
        while (out.size() < n && idle < 25) {
            char buf[256];
            DWORD got = 0;
            if (!ReadFile(m_h, buf, sizeof buf, &got, nullptr) || got == 0) {
                ++idle;
                continue;
            }
            idle = 0;
            out.append(buf, got);
        }
        return out;
    }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

class WineComPort : public ::testing::Test {
protected:
    void SetUp() override {
        const char* com = std::getenv("LX40_WINE_COM");
        const char* farPath = std::getenv("LX40_WINE_FAR");
        if (!com || !farPath)
            GTEST_SKIP() << "run through tests/windows/with_pty.sh";
        m_com = com;
        m_far = std::make_unique<FarEnd>(farPath);
        ASSERT_TRUE(m_far->Ok()) << farPath;
    }

    std::string m_com;
    std::unique_ptr<FarEnd> m_far;
};

TEST_F(WineComPort, WrittenBytesReachTheFarEndBeforeCloseReturns) {
    TComPort port;
    port.Port = m_com;
    port.Baud = 9600;
    int opened = 0, closed = 0, errors = 0;
    port.OnPortOpen = [&](TComPort&) { ++opened; };
    port.OnPortClose = [&](TComPort&) { ++closed; };
    port.OnError = [&](TComPort&) { ++errors; };
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_EQ(opened, 1);
    // Every byte value goes through unchanged: no translation, no parity check, no flow
    // control characters.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_TRUE(port.SendString("<>"));
    EXPECT_TRUE(port.SendString(all));
    EXPECT_TRUE(port.SendString(""));
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(m_far->Read(2 + all.size()), "<>" + all);
}

TEST_F(WineComPort, APortClosedIsFreeToOpenAgain) {
    // Wine does not refuse a second opening of a device that is already open (Windows' serial
    // drivers do), so only the release at Close is shown here.
    // Each byte is read before the next opening: opening purges the line, and a pseudo
    // terminal counts a byte as sent before its far end has read it.
    for (int round = 0; round < 3; ++round) {
        const std::string byte(1, static_cast<char>('a' + round));
        TComPort port;
        port.Port = m_com;
        port.Open();
        ASSERT_TRUE(port.Connected()) << round << ": " << port.LastError().Describe();
        EXPECT_TRUE(port.SendString(byte));
        port.Close();
        EXPECT_EQ(m_far->Read(1), byte) << round;
    }
}

TEST_F(WineComPort, PortsThatAreNoSerialDevicesAreRefused) {
    struct Case {
        const char* port;
        int code;
    };
    const Case cases[] = {
        {"COM200", ENOENT},        // no link in the prefix (opened as \\.\COM200)
        {"", ENOENT},              // no port chosen
        {"C:\\windows\\win.ini", ENOTTY}, // a file opens, but has no line settings
    };
    for (const Case& c : cases) {
        TComPort port;
        port.Port = c.port;
        port.Open();
        EXPECT_FALSE(port.Connected()) << c.port;
        EXPECT_EQ(port.LastError().code, c.code) << c.port << ": " << port.LastError().Describe();
    }
}

} // namespace
} // namespace lx40
