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
bool sameFrame(const LineFrame& a, const LineFrame& b);
std::string describeLine(const LineSetting& s); // "9600 8N1"
int characterBits(const LineFrame& f); // one character's bits: start, data, parity, stop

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
// - A character begins at a falling edge seen while looking for one; the start bit is sampled at
//   its middle and a high sample there is a glitch (no character).
// - Each bit is sampled once, at (n + 1/2) bit times after the edge; a sample that falls exactly
//   on an edge reads the level after it. Time is counted in whole ticks (kTicksPerSecond), so
//   the rates of `bd` put every sample on a tick.
// - Only the first stop bit is sampled, whatever the setting's stop bits: low there is a framing
//   error, or a break when the start bit, every data bit, the parity bit and the stop bit were
//   all low (a break is reported alone, without its framing or parity error).
// - After a character whose stop bit was high it looks for the next falling edge at once; after
//   a framing error or a break it first waits for the line to be high again, as real UARTs do.
// - A new receiver waits for the line to be high before it looks for a start edge.
class UartReceiver {
public:
    static constexpr std::int64_t kTicksPerSecond = 230400LL * 100;

    explicit UartReceiver(LineSetting setting);
    void feed(std::span<const LineRun> runs, std::vector<UartByte>& out);
    const LineSetting& setting() const { return m_setting; }

private:
    enum class State { WaitHigh, Idle, InFrame };
    void sample(bool high, std::vector<UartByte>& out);
    std::int64_t sampleTick(int bit) const;

    LineSetting m_setting;
    double m_lineSeconds = 0;   // the line fed so far
    std::int64_t m_lineTick = 0; // the same in ticks (rounded from the seconds, never summed)
    State m_state = State::WaitHigh;
    std::int64_t m_edgeTick = 0; // the start edge of the character being read
    int m_bit = 0;               // the next bit to sample: 0 start, 1..n data, parity, stop
    unsigned m_bits = 0;         // the levels sampled so far, bit i = sample i
};

// What a receiver at `receiver` gets from `bytes` sent back to back at `sender`, the line idle
// for a character's time before and, after them, for two characters of the slower end.
std::vector<UartByte> receiveAt(const LineSetting& sender, const LineSetting& receiver,
                                std::string_view bytes);

} // namespace lx40
