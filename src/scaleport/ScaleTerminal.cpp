/*
 * Runs one turn of the scale's side of a pseudo terminal, in the order settings, delivery, drain.
 */
#include "scaleport/ScaleTerminal.h"

namespace lx40 {

std::size_t serveListener(PseudoTerminal& pty, VirtualScale& scale, double now,
                          ListenerLine& line) {
    // Read first, so that this turn's records are received at the newest settings.
    if (const auto set = listenerLine(pty))
        line = *set;
    const std::vector<UartByte> bytes = scale.receivedBy(now, line.receiver);
    writeToListener(pty, ptyWriteFor(bytes, line.input));
    std::size_t heard = 0;
    for (std::string got = pty.ReadAvailable(); !got.empty(); got = pty.ReadAvailable())
        heard += got.size();
    return heard;
}

} // namespace lx40
