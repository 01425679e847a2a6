// The virtual scale's end of a pseudo terminal: the line settings the program at the far end set
// on its side (Linux shows the slave's termios at the master), and writing what that program is
// to read. Linux keeps the baud rate, the stop bits and the input flags a program sets on a
// pseudo terminal but forces 8 data bits without parity, so the receiver it stands for is at
// (its baud, 8 data bits, no parity, its stop bits). Owned by the thread that owns the terminal.
#pragma once

#include "scaleline/UartLine.h"
#include "scaleport/TtyMarks.h"
#include "scaleport/VirtualScale.h"
#include "virtualport/PseudoTerminal.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace lx40 {

struct ListenerLine {
    LineSetting receiver;
    TtyInputFlags input;
    bool operator==(const ListenerLine&) const = default;
};

// Nothing when the settings cannot be read (no pseudo terminals: Windows).
std::optional<ListenerLine> listenerLine(const PseudoTerminal& pty);

// Writes what the far end is to read, without waiting: what finds no room in the terminal's
// buffer (nobody reads) is dropped, as a UART's receiver overruns. Returns the bytes written.
std::size_t writeToListener(PseudoTerminal& pty, std::string_view bytes);

// One turn of a virtual scale on a pseudo terminal: reads the listener's line (`line` keeps the
// last one read when it cannot be read), has the records that left the scale's line by `now`
// received at that line, and writes what the listener's tty would hand it. Returns the number
// of bytes the listener wrote to the line meanwhile (read and dropped; an analyser writes none).
std::size_t serveListener(PseudoTerminal& pty, VirtualScale& scale, double now,
                          ListenerLine& line);

} // namespace lx40
