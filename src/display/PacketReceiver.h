// The display's side of the line: turns the byte stream the tools write into packets, the exact
// inverse of the packet builders. Bytes may come split across reads or several packets in one
// read; the result never depends on how the stream was split. Anything that is not one of the
// four packets comes out as a malformed packet with its reason, never dropped silently.
// Memory is bounded (a frame longer than any packet is cut off). One thread at a time.
#pragma once

#include "settings/DisplaySettings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

enum class PacketKind { Empty, Settings, DisplayTest, Clock, Malformed };

// "empty", "settings", "test", "clock", "malformed".
std::string_view packetKindName(PacketKind kind);

// Why a frame is no packet, as a kind and its arguments; Describe words it in English, the
// display window in its language.
enum class PacketFaultKind {
    None,
    OutsidePacket,    // bytes outside a packet
    TooLong,          // longer than any packet
    Unfinished,       // no closing '>'
    BadOpening,       // '<' is followed neither by ',' nor by '>'
    LastFieldOpen,    // the last field is not followed by ','
    NoFields,         // a packet without fields
    FieldCount,       // a settings packet with `count` fields, `limit` expected
    ClockFieldCount,  // a clock packet with `count` fields, 3 expected
    ClockHour,        // the hour `text` is not 0..23 without a leading zero
    ClockMinute,      // the minute `text` is not 00..59
    CutShort,         // cut short by the next packet
    NotABaud,         // field `field` (`key`): `text` is not a baud rate of the list
    NotANumber,       // field: `text` is not a number
    OutsideList,      // field: `count` is outside 0..`limit`
    TextTooLong,      // field: `text` is longer than `limit` characters
    ControlCharacter, // field: it holds a control character
    NotAFlag,         // field: `text` is neither 0 nor 1
};

struct PacketFault {
    PacketFaultKind kind = PacketFaultKind::None;
    std::size_t field = 0; // the field's position in the packet, from 1
    std::string key;       // its key
    std::string text;      // the refused bytes, in UTF-8
    int count = 0;         // the fields found, or the index found
    int limit = 0;         // the fields expected, the last index, or the characters allowed

    // "field 3 (tm) \"x\" is not a number", ...; empty for None.
    std::string Describe() const;
};

struct ReceivedPacket {
    PacketKind kind = PacketKind::Malformed;
    std::string raw;          // the bytes as they came (code page 1250)
    DisplaySettings settings; // Settings: the fourteen fields (ht in UTF-8); the rest default
    int hour = -1;            // Clock
    int minute = -1;          // Clock
    PacketFault fault;        // Malformed: why
};

// Classifies and checks one complete frame ("<" ... ">", or stray bytes).
ReceivedPacket parsePacket(std::string_view frame);

// Longer than the longest packet the tools send (49 bytes), shorter than anything worrying.
inline constexpr std::size_t kMaxFrameBytes = 64;

class PacketReceiver {
public:
    // Appends every packet completed by `bytes` to `out`.
    void Feed(std::string_view bytes, std::vector<ReceivedPacket>& out);
    std::vector<ReceivedPacket> Feed(std::string_view bytes);
    // The line went quiet or closed: whatever is held is finished (an unfinished packet or stray
    // bytes come out malformed).
    void Flush(std::vector<ReceivedPacket>& out);
    std::vector<ReceivedPacket> Flush();
    // Nothing held.
    bool Idle() const { return m_buf.empty(); }

private:
    // The state is the frame so far plus the bytes waiting to be read (m_again); no step calls
    // another that reads bytes. Byte takes one byte; false when the byte ended the frame
    // without joining it and is to be read again. EndFrame finishes the frame; Recut cuts a
    // frame short inside its error text and puts the bytes after the cut in front of m_again.
    bool Byte(char c, std::vector<ReceivedPacket>& out);
    void ReadPending(std::vector<ReceivedPacket>& out);
    void EndFrame(std::vector<ReceivedPacket>& out, PacketFaultKind cut);
    bool Recut(std::vector<ReceivedPacket>& out);
    void Reset();
    bool InErrorText() const;

    std::string m_again; // bytes to read, in order: those a re-cut gave back first
    std::string m_buf;                         // the frame so far ("<..."), or stray bytes
    std::string m_field;                       // the current field of a "<," frame
    int m_fields = 0;                          // fields completed by a comma
    bool m_clock = false;                      // the first field was "H"
    std::size_t m_htStart = std::string::npos; // where the error text begins in m_buf
    std::size_t m_htEnd = std::string::npos;   // the comma after it
};

} // namespace lx40
