// The vocabulary of a serial line: parity, stop bits, receive mode, line settings, the line-event
// mask and the modem-status bits. Plain values, usable from any thread.
#pragma once

#include <cstdint>

namespace lx40 {

enum TParity : std::uint8_t { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
// The parity a frame's letter names ('N', 'E', 'O', as in "8N1"); ptNONE for any other.
constexpr TParity parityFromLetter(char letter) {
    return letter == 'E' ? ptEVEN : letter == 'O' ? ptODD : ptNONE;
}
enum TStopBit : std::uint8_t { sbONE, sbONE5, sbTWO };
enum TReceiveMode : std::uint8_t { rmRAW, rmTERM };

// What one Open applies to the line.
struct LineSettings {
    std::uint32_t baud = 9600;
    std::uint8_t dataBits = 8;
    TParity parity = ptNONE;
    TStopBit stopBits = sbONE;
    // Linux: line errors kept in the data as the tty layer marks them (INPCK and PARMRK: a byte
    // with a parity or framing error reads as \377 \0 byte, a break as \377 \0 \0, a data
    // \377 as \377 \377), for a program that listens only. Windows: not marked (ignored).
    bool markErrors = false;
};

// Line events a wait reports (bits of LineEvents::mask).
namespace ev {
inline constexpr std::uint32_t RxChar = 0x0001; // bytes are waiting to be read
inline constexpr std::uint32_t Cts = 0x0008;    // CTS changed
inline constexpr std::uint32_t Dsr = 0x0010;    // DSR changed
inline constexpr std::uint32_t Rlsd = 0x0020;   // carrier detect changed
inline constexpr std::uint32_t Err = 0x0080;    // line error (framing, overrun, hang-up)
inline constexpr std::uint32_t Ring = 0x0100;   // ring indicator changed
} // namespace ev

// Modem-status bits, as sampled when a wait starts.
namespace ms {
inline constexpr std::uint32_t CtsOn = 0x10;
inline constexpr std::uint32_t DsrOn = 0x20;
inline constexpr std::uint32_t RingOn = 0x40;
inline constexpr std::uint32_t RlsdOn = 0x80;
} // namespace ms

// The outcome of one wait of the receive thread.
struct LineEvents {
    bool stopped = false;     // the wait was cancelled: the thread ends
    std::uint32_t mask = 0;   // ev:: bits
    std::uint32_t status = 0; // ms:: bits sampled when the wait began (before the change)
};

// Time one character takes on the line with these settings, in microseconds.
inline std::uint64_t CharacterMicros(const LineSettings& s) {
    const unsigned bits =
        1u + s.dataBits + (s.parity == ptNONE ? 0u : 1u) + (s.stopBits == sbONE ? 1u : 2u);
    const std::uint32_t baud = s.baud == 0 ? 1 : s.baud;
    return (static_cast<std::uint64_t>(bits) * 1000000u + baud - 1) / baud;
}

} // namespace lx40
