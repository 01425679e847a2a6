// A UART line modelled from its bit timing: what a receiver set to one baud rate and frame gets
// from a sender at another, byte by byte, with parity errors, framing errors and breaks. The line
// idles high; a character is a start bit (low), the data bits least significant first, the
// parity bit when the frame has one, and the stop bits (high). Pure values, any thread.
#pragma once

#include "settings/PacketFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

// A baud rate and a frame, as one end of the line is set.
struct LineSetting {
    std::uint32_t baud = 9600;
    LineFrame frame{8, 'N', 1};
};
bool operator==(const LineSetting& a, const LineSetting& b);
std::string describeLine(const LineSetting& s); // "9600 8N1"

// One character as a receiver hands it over.
struct UartByte {
    std::uint8_t value = 0;    // the data bits as sampled; bits above the frame's data bits are 0
    bool parityError = false;  // the parity bit did not match (frames with parity only)
    bool framingError = false; // the (first) stop bit was sampled low
    bool isBreak = false;      // the line stayed low from the start bit through the stop bit
};
bool operator==(const UartByte& a, const UartByte& b);

// A stretch of the line at one level.
struct LineRun {
    bool high = true;
    double seconds = 0;
};

// What a sender at one setting puts on the line: runs appended to `out`.
class UartSender {
public:
    explicit UartSender(LineSetting setting);
    // `bytes` back to back; only the frame's data bits of each byte are sent.
    void send(std::string_view bytes, std::vector<LineRun>& out) const;
    static void idle(double seconds, std::vector<LineRun>& out);
    double characterSeconds() const; // one character with its start, parity and stop bits
    const LineSetting& setting() const { return m_setting; }

private:
    LineSetting m_setting;
};

// A receiver at one setting, sampling the line in the middle of each bit as the runs come. It
// keeps its state between calls, so a line can be fed in pieces of any size.
class UartReceiver {
public:
    explicit UartReceiver(LineSetting setting);
    void feed(std::span<const LineRun> runs, std::vector<UartByte>& out);
    const LineSetting& setting() const { return m_setting; }

private:
    LineSetting m_setting;
    // state of the sampling, private to the implementation
};

// What a receiver at `receiver` gets from `bytes` sent back to back at `sender`, the line idle
// for a character's time before and for two after.
std::vector<UartByte> receiveAt(const LineSetting& sender, const LineSetting& receiver,
                                std::string_view bytes);

} // namespace lx40
