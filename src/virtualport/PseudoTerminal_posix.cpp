// Speaks to the tty layer with ioctl and termios2 alone (no <termios.h>), as the serial link
// does, so that the exact baud rate a tool set can be read back.
#include "virtualport/PseudoTerminal.h"

#include <asm/termios.h> // termios2, BOTHER

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Open allocates a master, unlocks and opens its slave, puts the line into its starting state and
// makes the master non-blocking. A step that fails goes through one exit, which records errno and
// closes what was opened. ReadAvailable then reads at the master, while LineBaud queries the slave
// descriptor that Open keeps. A descriptor of -1 means not open, and Close restores that value, so
// Open may be called again.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace lx40 {

namespace {

struct BaudCode {
    unsigned code;
    std::uint32_t baud;
};
// Consulted for rates stored as a fixed code, such as B4800 for 4800. A code without an entry here
// makes LineBaud return nothing.
constexpr BaudCode kBaudCodes[] = {
    {B300, 300},     {B600, 600},       {B1200, 1200},     {B2400, 2400},
    {B4800, 4800},   {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

} // namespace

PseudoTerminal::~PseudoTerminal() {
    Close();
}

bool PseudoTerminal::Open() {
    Close();
    m_error = {};
    // The error is taken from errno before Close runs, because close() may overwrite errno.
    auto fail = [this](const char* call) {
        m_error = CommError::FromErrno(errno, call, m_slavePath);
        Close();
        return false;
    };
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return fail("posix_openpt");
    if (::grantpt(m_master) != 0)
        return fail("grantpt");
    if (::unlockpt(m_master) != 0)
        return fail("unlockpt");
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname_r");
    m_slavePath = name;
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the process.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return fail("open");
    // Raw at both ends from the start, 9600 8N1, until a tool applies its own line.
    termios2 t{};
    if (::ioctl(m_slave, TCGETS2, &t) < 0)
        return fail("TCGETS2");
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CS8 | CREAD | CLOCAL | B9600;
    t.c_ispeed = t.c_ospeed = 9600;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::ioctl(m_slave, TCSETS2, &t) < 0)
        return fail("TCSETS2");
    // The present flags are read first so that setting O_NONBLOCK keeps the others.
    const int flags = ::fcntl(m_master, F_GETFL);
    if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) < 0)
        return fail("fcntl");
    return true;
}

void PseudoTerminal::Close() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

std::string PseudoTerminal::ReadAvailable() {
    if (m_master < 0)
        return {};
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0)
            return std::string(buf, static_cast<std::size_t>(n));
        // A signal that interrupts the read is no sign of an empty line, so the read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        return {}; // EAGAIN: nothing waiting
    }
}

std::optional<std::uint32_t> PseudoTerminal::LineBaud() const {
    if (m_slave < 0)
        return std::nullopt;
    termios2 t{};
    if (::ioctl(m_slave, TCGETS2, &t) < 0)
        return std::nullopt;
    // BOTHER says that the rate is no fixed code but a plain number in c_ospeed, which is returned
    // unchanged.
    const unsigned code = t.c_cflag & CBAUD;
    if (code == BOTHER)
        return t.c_ospeed;
    for (const BaudCode& b : kBaudCodes)
        if (b.code == code)
            return b.baud;
    return std::nullopt;
}

} // namespace lx40
