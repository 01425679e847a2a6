/*
 * Turns received characters into the bytes a tty would hand a program, and turns such bytes back
 * into characters. Both writing functions run their characters through deliver and differ only in
 * whether a mark may be written. MarkDecoder goes the other way as a small state machine whose
 * state outlasts a call, so one decoder has to see one stream in order.
 */
#include "scaleport/TtyMarks.h"

namespace lx40 {

namespace {

// A char rather than a number, so that it compares equal to stream bytes whether or not char is
// signed.
constexpr char kMarkLead = '\377';

bool hasError(const UartByte& b) {
    return b.parityError || b.framingError;
}

// One character as the line discipline hands it over; `markable` false where a mark cannot be
// written (a pseudo terminal), which leaves the error as \0 and data \377 single.
void deliver(const UartByte& b, const TtyInputFlags& f, bool markable, std::string& out) {
    const char value = static_cast<char>(b.value);
    if (b.isBreak) {
        if (f.ignbrk || f.brkint)
            return;
        // The length is given because the literal holds a NUL; with the \0 added below, a break
        // becomes \377 \0 \0.
        if (f.parmrk && markable)
            out += std::string_view("\377\0", 2);
        out += '\0';
        return;
    }
    // With neither flag set the error goes unnoticed and the byte falls through as ordinary data.
    if (hasError(b) && (f.inpck || f.ignpar)) {
        if (f.ignpar)
            return;
        if (f.parmrk && markable) {
            out += std::string_view("\377\0", 2);
            out += value;
        } else {
            out += '\0';
        }
        return;
    }
    out += value;
    if (value == kMarkLead && f.parmrk && markable)
        out += kMarkLead;
}

} // namespace

std::string ttyDelivery(std::span<const UartByte> received, const TtyInputFlags& flags) {
    std::string out;
    for (const UartByte& b : received)
        deliver(b, flags, true, out);
    return out;
}

std::string ptyWriteFor(std::span<const UartByte> received, const TtyInputFlags& flags) {
    std::string out;
    for (const UartByte& b : received)
        deliver(b, flags, false, out);
    return out;
}

MarkDecoder::MarkDecoder(bool marked, bool frameHasParity, bool nulIsError)
    : m_marked(marked), m_parity(frameHasParity), m_nulIsError(nulIsError) {}

UartByte MarkDecoder::plain(std::uint8_t value) const {
    UartByte b{value};
    // A genuine data \0 is flagged too, since the stream does not tell the two apart.
    if (value == 0 && m_nulIsError)
        (m_parity ? b.parityError : b.framingError) = true;
    return b;
}

void MarkDecoder::feed(std::string_view bytes, std::vector<UartByte>& out) {
    for (const char c : bytes) {
        const auto value = static_cast<std::uint8_t>(c);
        if (!m_marked) {
            out.push_back(plain(value));
            continue;
        }
        // Traced with parity: \377 \0 A takes the state through 1 and 2 back to 0 and gives A with
        // a parity error; \377 \377 goes through 1 back to 0 and gives one data \377.
        switch (m_pending) {
        case 0:
            if (c == kMarkLead)
                m_pending = 1;
            else
                out.push_back(plain(value));
            break;
        case 1:
            if (c == kMarkLead) {
                out.push_back(UartByte{value}); // a data \377
                m_pending = 0;
            } else if (c == '\0') {
                m_pending = 2;
            } else {
                // Not a mark the tty layer writes: both bytes as they came, nothing dropped.
                out.push_back(UartByte{static_cast<std::uint8_t>(kMarkLead)});
                out.push_back(plain(value));
                m_pending = 0;
            }
            break;
        default: {
            UartByte b{value};
            if (value == 0)
                b.isBreak = true;
            else if (m_parity)
                b.parityError = true;
            else
                b.framingError = true;
            out.push_back(b);
            m_pending = 0;
            break;
        }
        }
    }
}

} // namespace lx40
