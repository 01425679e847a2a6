/*
 * Turns bytes into timed high and low runs and samples such runs back into characters, so that two
 * ends with different settings can be compared. The sender builds its runs through append();
 * feed() turns run lengths into ticks and drives sample() through a small state machine, one call
 * per bit. receiveAt() joins both ends. Run boundaries are the only edges the receiver sees, so
 * runs must be fed in line order.
 */
#include "scaleline/UartLine.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lx40 {

namespace {

int parityBits(const LineFrame& f) {
    return f.parity == 'N' ? 0 : 1;
}

// The parity bit that makes the count of ones even ('E') or odd ('O') over data and parity.
bool parityBit(unsigned data, char parity) {
    const bool odd = (std::popcount(data) & 1) != 0;
    return parity == 'E' ? odd : !odd;
}

void append(std::vector<LineRun>& out, bool high, double seconds) {
    if (seconds <= 0)
        return;
    // Merging keeps each boundary a real level change: a stop bit followed by idle becomes one
    // high run.
    if (!out.empty() && out.back().high == high)
        out.back().seconds += seconds;
    else
        out.push_back({high, seconds});
}

} // namespace

bool sameFrame(const LineFrame& a, const LineFrame& b) {
    return a.dataBits == b.dataBits && a.parity == b.parity && a.stopBits == b.stopBits;
}

bool operator==(const LineSetting& a, const LineSetting& b) {
    return a.baud == b.baud && sameFrame(a.frame, b.frame);
}

std::string describeLine(const LineSetting& s) {
    return std::to_string(s.baud) + " " + frameName(s.frame);
}

int characterBits(const LineFrame& f) {
    return 1 + f.dataBits + parityBits(f) + f.stopBits;
}

bool operator==(const UartByte& a, const UartByte& b) {
    return a.value == b.value && a.parityError == b.parityError &&
           a.framingError == b.framingError && a.isBreak == b.isBreak;
}

UartSender::UartSender(LineSetting setting) : m_setting(setting) {}

double UartSender::characterSeconds() const {
    return characterBits(m_setting.frame) / static_cast<double>(m_setting.baud);
}

void UartSender::send(std::string_view bytes, std::vector<LineRun>& out) const {
    const LineFrame& f = m_setting.frame;
    const double bit = 1.0 / m_setting.baud;
    // Parity is computed over the masked bits: with 7 data bits 0xC1 goes out as 0x41, whose two
    // ones give an even parity bit of 0.
    const unsigned mask = (1u << f.dataBits) - 1;
    for (char c : bytes) {
        const unsigned data = static_cast<unsigned char>(c) & mask;
        append(out, false, bit);
        for (int i = 0; i < f.dataBits; ++i)
            append(out, ((data >> i) & 1u) != 0, bit);
        if (f.parity != 'N')
            append(out, parityBit(data, f.parity), bit);
        append(out, true, bit * f.stopBits);
    }
}

void UartSender::idle(double seconds, std::vector<LineRun>& out) {
    append(out, true, seconds);
}

UartReceiver::UartReceiver(LineSetting setting) : m_setting(setting) {}

std::int64_t UartReceiver::sampleTick(int bit) const {
    // At 9600 baud a bit is 2400 ticks, so the start bit is sampled 1200 ticks after the edge and
    // the 8N1 stop bit (bit 9) at 22800. Working from the edge each time keeps rounding from
    // adding up.
    return m_edgeTick + std::llround((bit + 0.5) * static_cast<double>(kTicksPerSecond) /
                                     static_cast<double>(m_setting.baud));
}

void UartReceiver::sample(bool high, std::vector<UartByte>& out) {
    const LineFrame& f = m_setting.frame;
    // Sample numbers, with the start bit as 0: for 7E1 the data is 1 to 7, parity 8 and stop 9.
    const int parityAt = f.parity == 'N' ? -1 : f.dataBits + 1;
    const int stopAt = f.dataBits + 1 + parityBits(f);
    if (m_bit == 0 && high) { // a glitch, not a start bit
        m_state = State::Idle;
        return;
    }
    if (high)
        m_bits |= 1u << m_bit;
    if (m_bit < stopAt) {
        ++m_bit;
        return;
    }
    UartByte b;
    b.value = static_cast<std::uint8_t>((m_bits >> 1) & ((1u << f.dataBits) - 1));
    if (parityAt > 0)
        b.parityError = (((m_bits >> parityAt) & 1u) != 0) != parityBit(b.value, f.parity);
    if (!high) {
        // Odd parity over zero data expects a 1, so an all-low character has a parity error from
        // above, which is cleared here.
        if (m_bits == 0) {
            b.isBreak = true;
            b.parityError = false;
        } else {
            b.framingError = true;
        }
    }
    out.push_back(b);
    m_state = high ? State::Idle : State::WaitHigh;
}

void UartReceiver::feed(std::span<const LineRun> runs, std::vector<UartByte>& out) {
    for (const LineRun& run : runs) {
        if (run.seconds <= 0)
            continue;
        const std::int64_t from = m_lineTick;
        m_lineSeconds += run.seconds;
        m_lineTick = std::llround(m_lineSeconds * static_cast<double>(kTicksPerSecond));
        const std::int64_t to = m_lineTick;
        if (to <= from)
            continue;
        if (m_state == State::WaitHigh && run.high)
            m_state = State::Idle;
        // Idle is entered only while the line is high, so a low run here begins with the falling
        // edge, at its first tick.
        if (m_state == State::Idle && !run.high) {
            m_state = State::InFrame;
            m_edgeTick = from;
            m_bit = 0;
            m_bits = 0;
        }
        // Every sample this run holds; a character ending here leaves the rest of the run at
        // the level just sampled, so no further edge lies in it.
        while (m_state == State::InFrame && sampleTick(m_bit) < to)
            sample(run.high, out);
    }
}

std::vector<UartByte> receiveAt(const LineSetting& sender, const LineSetting& receiver,
                                std::string_view bytes) {
    const UartSender tx(sender);
    std::vector<LineRun> runs;
    UartSender::idle(tx.characterSeconds(), runs);
    tx.send(bytes, runs);
    // The tail must outlast the receiver's last character: from 115200 to 9600 baud an 8N1
    // character lasts 87 µs at the sender but 1.04 ms at the receiver, whose stop sample would
    // otherwise never come.
    UartSender::idle(2 * std::max(tx.characterSeconds(), UartSender(receiver).characterSeconds()),
                     runs);
    UartReceiver rx(receiver);
    std::vector<UartByte> out;
    rx.feed(runs, out);
    return out;
}

} // namespace lx40
