// termios2 through ioctl alone, as the serial link and the virtual display's terminal do.
#include "scaleport/ScaleTerminal.h"

#include <asm/termios.h>

#include <cerrno>
#include <unistd.h>

// Declared by hand because <sys/ioctl.h> defines struct winsize and termio again, which clashes
// with <asm/termios.h>.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace lx40 {

std::optional<ListenerLine> listenerLine(const PseudoTerminal& pty) {
    const std::optional<std::uint32_t> baud = pty.LineBaud();
    termios2 t{};
    // A missing baud rate or a refused ioctl gives nothing at all, never a half-filled line.
    if (!baud || ::ioctl(pty.MasterFd(), TCGETS2, &t) < 0)
        return std::nullopt;
    ListenerLine line;
    line.receiver.baud = *baud;
    // Only the stop bits come from the terminal: CSTOPB set gives 8N2, clear gives 8N1.
    line.receiver.frame = LineFrame{8, 'N', (t.c_cflag & CSTOPB) ? 2 : 1};
    line.input.inpck = (t.c_iflag & INPCK) != 0;
    line.input.parmrk = (t.c_iflag & PARMRK) != 0;
    line.input.ignpar = (t.c_iflag & IGNPAR) != 0;
    line.input.ignbrk = (t.c_iflag & IGNBRK) != 0;
    line.input.brkint = (t.c_iflag & BRKINT) != 0;
    return line;
}

std::size_t writeToListener(PseudoTerminal& pty, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The terminal may take only part: of 10 bytes with room for 6, the next pass offers the
        // remaining 4 from offset 6.
        const ssize_t n = ::write(pty.MasterFd(), bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: the buffer is full
    }
    return done;
}

} // namespace lx40
