// What the Linux tty layer hands a program of the characters its UART received, line errors
// included, by the input flags the program set (INPCK, PARMRK, IGNPAR, IGNBRK, BRKINT); what a
// virtual scale writes into a pseudo terminal to come closest to that; and the reading of the
// marks back into characters with their errors. Pure values, any thread.
#pragma once

#include "scaleline/UartLine.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

// The input flags of a listening program that decide how line errors reach it.
struct TtyInputFlags {
    bool inpck = false;  // check: a byte with a parity or framing error is marked or replaced
    bool parmrk = false; // mark: \377 \0 byte; a data \377 as \377 \377; a break as \377 \0 \0
    bool ignpar = false; // bytes with a parity or framing error are dropped
    bool ignbrk = false; // breaks are dropped
    bool brkint = false; // a break flushes and signals the program: no byte
    bool operator==(const TtyInputFlags&) const = default;
};

// What a reader of a real UART set to these flags gets from `received` (the line discipline's
// rules for flagged characters; the flags that change ordinary characters, ISTRIP, ICRNL and
// the like, are left to the line discipline, which applies them to any byte).
std::string ttyDelivery(std::span<const UartByte> received, const TtyInputFlags& flags);

// What to write into a pseudo terminal's master so that the program at its slave reads what
// ttyDelivery says, as far as a pseudo terminal allows. Its line discipline takes every written
// byte as received without error and, with PARMRK set, doubles every \377: a data \377 is
// written once (and read as \377 \377, as from a UART), and a mark cannot be written at all: a
// byte with an error or a break is written as \0, as a UART gives it with INPCK without PARMRK.
std::string ptyWriteFor(std::span<const UartByte> received, const TtyInputFlags& flags);

// Reads a marked stream (INPCK and PARMRK set, IGNPAR, IGNBRK and BRKINT not) back into
// characters. A mark split between two reads is completed by the next. A marked error is a
// parity error where the listened frame has parity, else a framing error (the tty layer marks
// both alike); \377 \0 \0 is a break. Without marking, every byte is an ordinary character.
// `nulIsError`: a lone \0 is taken for a character with an error, as on a pseudo terminal, which
// cannot be given a mark (ptyWriteFor writes such a character as \0).
class MarkDecoder {
public:
    MarkDecoder(bool marked, bool frameHasParity, bool nulIsError = false);
    void feed(std::string_view bytes, std::vector<UartByte>& out);

private:
    UartByte plain(std::uint8_t value) const;

    bool m_marked;
    bool m_parity;
    bool m_nulIsError;
    int m_pending = 0; // bytes of a mark read so far: 0, 1 (\377) or 2 (\377 \0)
};

} // namespace lx40
