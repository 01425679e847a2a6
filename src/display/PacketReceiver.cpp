/*
 * Cuts an incoming byte stream into frames and checks each against the packet forms, giving a
 * parsed packet or a malformed one with its fault. Feed passes single bytes to Byte, which builds
 * the frame in m_buf and tracks the current field; EndFrame has a finished frame parsed and stores
 * the result. The hard part is the error text, where '<' and '>' are ordinary characters: if the
 * frame around it turns out malformed, Recut ends it earlier and returns the remaining bytes to
 * m_again. ReadPending reads those before the next new byte, so the split of the stream does not
 * matter.
 */
#include "display/PacketReceiver.h"

#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/SettingsPacket.h"

#include <algorithm>
#include <optional>

namespace lx40 {

namespace {

// The position of the error text, which the stream cutter watches: it may hold '<' and '>'.
int errorTextField() {
    // Looked up once, since Byte asks for it at each comma that ends a field. The position counts
    // from zero, as it is compared with the number of fields already completed.
    static const int position = static_cast<int>(packetFieldPosition("ht"));
    return position;
}

ReceivedPacket malformed(std::string_view raw, PacketFault fault) {
    ReceivedPacket p;
    p.kind = PacketKind::Malformed;
    p.raw = std::string(raw);
    p.fault = std::move(fault);
    return p;
}

ReceivedPacket malformed(std::string_view raw, PacketFaultKind kind) {
    PacketFault fault;
    fault.kind = kind;
    return malformed(raw, std::move(fault));
}

// A decimal number as the builders write it: no sign, no leading zero, at most 9 digits.
std::optional<int> plainNumber(std::string_view text) {
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below cannot
    // overflow. "0" passes, while "07" and an empty text do not.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string quoted(const std::string& utf8) {
    return "\"" + utf8 + "\"";
}

// The fields of a settings packet in the order of packetFields(), each checked by its form.
std::optional<PacketFault> readSettings(const std::vector<std::string_view>& f,
                                        DisplaySettings& s) {
    // f must hold a text for each entry of packetFields(), because f[pos] is not checked;
    // parsePacket compares the count first. On a fault s may be partly filled, and parsePacket
    // then drops it.
    const auto& fields = packetFields();
    for (std::size_t pos = 0; pos < fields.size(); ++pos) {
        const PacketField& field = fields[pos];
        const std::string_view text = f[pos];
        const auto fault = [&](PacketFaultKind kind, int count = 0, int limit = 0) {
            PacketFault e;
            e.kind = kind;
            e.field = pos + 1;
            e.key = std::string(field.key);
            e.text = cp1250ToUtf8(text);
            e.count = count;
            e.limit = limit;
            return e;
        };
        switch (field.form) {
        case FieldForm::Baud: {
            const std::vector<std::string>& rates = baudRates();
            // The rate must match a list entry character for character; the setting stores its
            // position in the list, not the rate.
            const auto hit = std::find(rates.begin(), rates.end(), text);
            if (hit == rates.end())
                return fault(PacketFaultKind::NotABaud);
            s.*field.index = static_cast<int>(hit - rates.begin());
            break;
        }
        case FieldForm::Index: {
            const int last = listSize(field.list) - 1;
            const auto v = plainNumber(text);
            // plainNumber takes no sign, so only the upper end needs a check: a list of 3 items
            // allows 0, 1 and 2.
            if (!v)
                return fault(PacketFaultKind::NotANumber);
            if (*v > last)
                return fault(PacketFaultKind::OutsideList, *v, last);
            s.*field.index = *v;
            break;
        }
        case FieldForm::Text:
            // Counted before the conversion, while each character is one byte; in UTF-8 an
            // accented letter takes two.
            if (text.size() > static_cast<std::size_t>(kHtMaxChars))
                return fault(PacketFaultKind::TextTooLong, 0, kHtMaxChars);
            // Without the unsigned cast, characters from 0x80 up would be negative where char is
            // signed and be refused as control characters.
            for (char c : text)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    return fault(PacketFaultKind::ControlCharacter);
            s.*field.text = cp1250ToUtf8(text);
            break;
        case FieldForm::Flag:
            if (text != "0" && text != "1")
                return fault(PacketFaultKind::NotAFlag);
            s.*field.flag = text == "1";
            break;
        }
    }
    return std::nullopt;
}

// The hour comes without a leading zero and the minute with one: "H", "9", "05" gives 9 and 5,
// while "09" as the hour or "5" as the minute is a fault. The count of 3 includes the "H".
ReceivedPacket readClock(std::string_view frame, const std::vector<std::string_view>& f) {
    PacketFault fault;
    if (f.size() != 3) {
        fault.kind = PacketFaultKind::ClockFieldCount;
        fault.count = static_cast<int>(f.size());
        fault.limit = 3;
        return malformed(frame, std::move(fault));
    }
    const auto hour = plainNumber(f[1]);
    if (!hour || f[1].size() > 2 || *hour > 23) {
        fault.kind = PacketFaultKind::ClockHour;
        fault.text = cp1250ToUtf8(f[1]);
        return malformed(frame, std::move(fault));
    }
    const bool twoDigits =
        f[2].size() == 2 && f[2][0] >= '0' && f[2][0] <= '5' && f[2][1] >= '0' && f[2][1] <= '9';
    if (!twoDigits) {
        fault.kind = PacketFaultKind::ClockMinute;
        fault.text = cp1250ToUtf8(f[2]);
        return malformed(frame, std::move(fault));
    }
    ReceivedPacket p;
    p.kind = PacketKind::Clock;
    p.raw = std::string(frame);
    p.hour = *hour;
    p.minute = (f[2][0] - '0') * 10 + (f[2][1] - '0');
    return p;
}

} // namespace

std::string PacketFault::Describe() const {
    // Used only by the kinds that concern one settings field; frame and clock faults leave field
    // at 0 and key empty.
    const std::string where = "field " + std::to_string(field) + " (" + key + ") ";
    switch (kind) {
    case PacketFaultKind::None:
        return {};
    case PacketFaultKind::OutsidePacket:
        return "bytes outside a packet";
    case PacketFaultKind::TooLong:
        return "longer than any packet";
    case PacketFaultKind::Unfinished:
        return "unfinished packet (no closing '>')";
    case PacketFaultKind::BadOpening:
        return "'<' is followed neither by ',' nor by '>'";
    case PacketFaultKind::LastFieldOpen:
        return "the last field is not followed by ','";
    case PacketFaultKind::NoFields:
        return "a packet without fields";
    case PacketFaultKind::FieldCount:
        return "settings packet with " + std::to_string(count) + " fields, " +
               std::to_string(limit) + " expected";
    case PacketFaultKind::ClockFieldCount:
        return "clock packet with " + std::to_string(count) +
               " fields, 3 expected (H, hour, minute)";
    case PacketFaultKind::ClockHour:
        return "hour " + quoted(text) + " is not 0..23 without a leading zero";
    case PacketFaultKind::ClockMinute:
        return "minute " + quoted(text) + " is not 00..59";
    case PacketFaultKind::CutShort:
        return "cut short by the next packet";
    case PacketFaultKind::NotABaud:
        return where + quoted(text) + " is not a baud rate of the list";
    case PacketFaultKind::NotANumber:
        return where + quoted(text) + " is not a number";
    case PacketFaultKind::OutsideList:
        return where + std::to_string(count) + " is outside 0.." + std::to_string(limit);
    case PacketFaultKind::TextTooLong:
        return where + quoted(text) + " is longer than " + std::to_string(limit) + " characters";
    case PacketFaultKind::ControlCharacter:
        return where + "holds a control character";
    case PacketFaultKind::NotAFlag:
        return where + quoted(text) + " is neither 0 nor 1";
    }
    return {};
}

std::string_view packetKindName(PacketKind kind) {
    switch (kind) {
    case PacketKind::Empty:
        return "empty";
    case PacketKind::Settings:
        return "settings";
    case PacketKind::DisplayTest:
        return "test";
    case PacketKind::Clock:
        return "clock";
    case PacketKind::Malformed:
        break;
    }
    return "malformed";
}

ReceivedPacket parsePacket(std::string_view frame) {
    // The two fixed packets are compared whole, before the rules for fields, which they need not
    // meet.
    if (frame == kEmptyPacket) {
        ReceivedPacket p;
        p.kind = PacketKind::Empty;
        p.raw = std::string(frame);
        return p;
    }
    if (frame == kDisplayTestPacket) {
        ReceivedPacket p;
        p.kind = PacketKind::DisplayTest;
        p.raw = std::string(frame);
        return p;
    }
    if (frame.empty() || frame[0] != '<')
        return malformed(frame, PacketFaultKind::OutsidePacket);
    if (frame.size() > kMaxFrameBytes)
        return malformed(frame, PacketFaultKind::TooLong);
    if (frame.back() != '>')
        return malformed(frame, PacketFaultKind::Unfinished);
    // With at least three bytes, the index size - 2 below cannot reach the '<'. "<,>" passes both
    // checks and ends as NoFields.
    if (frame.size() < 3 || frame[1] != ',')
        return malformed(frame, PacketFaultKind::BadOpening);
    if (frame[frame.size() - 2] != ',')
        return malformed(frame, PacketFaultKind::LastFieldOpen);

    // "<," field "," field "," ... ">"
    std::vector<std::string_view> fields;
    // Drops "<," and ">", so "<,1,2,>" leaves "1,2,". The body is either empty or ends in a comma,
    // so find succeeds for each field and no empty field appears after the last one.
    const std::string_view body = frame.substr(2, frame.size() - 3);
    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma - start));
        start = comma + 1;
    }
    if (fields.empty())
        return malformed(frame, PacketFaultKind::NoFields);
    if (fields[0] == "H")
        return readClock(frame, fields);
    if (fields.size() != kPacketFieldCount) {
        PacketFault fault;
        fault.kind = PacketFaultKind::FieldCount;
        fault.count = static_cast<int>(fields.size());
        fault.limit = static_cast<int>(kPacketFieldCount);
        return malformed(frame, std::move(fault));
    }
    ReceivedPacket p;
    p.raw = std::string(frame);
    if (auto fault = readSettings(fields, p.settings))
        return malformed(frame, std::move(*fault));
    p.kind = PacketKind::Settings;
    return p;
}

// True from the comma before the error text until the comma after it sets m_htEnd.
bool PacketReceiver::InErrorText() const {
    return m_htStart != std::string::npos && m_htEnd == std::string::npos;
}

// Forgets the frame but leaves m_again, whose bytes still wait to be read.
void PacketReceiver::Reset() {
    m_buf.clear();
    m_field.clear();
    m_fields = 0;
    m_clock = false;
    m_htStart = m_htEnd = std::string::npos;
}

// With a cut given, the frame is refused without being parsed; None lets parsePacket judge it.
// Recut gets to see either sort of malformed frame and, when it cuts, stores its own result in
// place of p and resets.
void PacketReceiver::EndFrame(std::vector<ReceivedPacket>& out, PacketFaultKind cut) {
    ReceivedPacket p = cut != PacketFaultKind::None ? malformed(m_buf, cut) : parsePacket(m_buf);
    if (p.kind == PacketKind::Malformed && Recut(out))
        return;
    out.push_back(std::move(p));
    Reset();
}

// The error text may hold '<' and '>' but never a comma. When a frame with such an error text
// turns out malformed, it was a packet cut short inside the text: it ended at the first '>' there
// (or just before the first '<'), and the bytes after that are to be read afresh (m_again).
// True when it cut.
bool PacketReceiver::Recut(std::vector<ReceivedPacket>& out) {
    if (m_htStart == std::string::npos)
        return false;
    const std::size_t end = m_htEnd == std::string::npos ? m_buf.size() : m_htEnd;
    const std::string_view text = std::string_view(m_buf).substr(m_htStart, end - m_htStart);
    const std::size_t gt = text.find('>');
    const std::size_t lt = text.find('<');
    std::size_t cut = 0;
    // Whichever sign comes first decides. Say a packet broke off after AB in its error text and a
    // clock packet followed: the text reads "AB<", closed by the clock packet's own comma. The cut
    // then falls after AB, the first part comes out as CutShort, and "<,H,12,30,>" is read again
    // as a packet.
    if (gt != std::string_view::npos && (lt == std::string_view::npos || gt < lt))
        cut = m_htStart + gt + 1;
    else if (lt != std::string_view::npos)
        cut = m_htStart + lt;
    else
        return false;
    // The tail arrived before whatever waits in m_again, so it goes in front, and it must be
    // copied before resize drops it. The cut is never before m_htStart, so each one uses up the
    // start of a frame and rereading comes to an end.
    m_again.insert(0, m_buf, cut);
    m_buf.resize(cut);
    // Calls parsePacket directly, not through EndFrame, so a frame that has been cut is not cut
    // again.
    out.push_back(m_buf.back() == '>' ? parsePacket(m_buf)
                                      : malformed(m_buf, PacketFaultKind::CutShort));
    Reset();
    return true;
}

bool PacketReceiver::Byte(char c, std::vector<ReceivedPacket>& out) {
    if (m_buf.empty() || m_buf[0] != '<') { // between packets
        if (c == '<') {
            if (!m_buf.empty())
                EndFrame(out, PacketFaultKind::None); // stray bytes
            m_buf = "<";
            return true;
        }
        m_buf += c;
        // Stray bytes go out in pieces of at most kMaxFrameBytes, so noise without a '<' cannot
        // grow the buffer.
        if (m_buf.size() >= kMaxFrameBytes)
            EndFrame(out, PacketFaultKind::None);
        return true;
    }

    // After "<," commas end fields; after any other second character the bytes are just gathered
    // until '>', '<' or the length limit.
    const bool fieldMode = m_buf.size() >= 2 && m_buf[1] == ',';
    if (InErrorText() && c != ',') {
        m_buf += c;
        m_field += c;
        // A text over the limit cannot belong to a good packet, so it is cut at once, without
        // waiting for a comma. With no '<' or '>' in it there is nowhere to cut, and the frame
        // goes on.
        if (m_field.size() > static_cast<std::size_t>(kHtMaxChars) && Recut(out))
            return true;
    } else if (c == '>') {
        m_buf += c;
        EndFrame(out, PacketFaultKind::None);
        return true;
    } else if (c == '<') {
        // Up to two '<' may open the first field, as in "<,<<"; a third, or one elsewhere outside
        // the error text, means that a new packet begins.
        const bool testPrefix = fieldMode && m_fields == 0 && (m_field.empty() || m_field == "<");
        if (!testPrefix) {
            EndFrame(out, PacketFaultKind::CutShort);
            return false; // '<' opens the next packet
        }
        m_buf += c;
        m_field += c;
    } else if (c == ',' && fieldMode) {
        if (m_fields == 0 && m_field == "H")
            m_clock = true;
        // Runs before the comma is added, so that m_htEnd is the comma's own index and the text
        // excludes it.
        if (InErrorText())
            m_htEnd = m_buf.size();
        ++m_fields;
        m_field.clear();
        m_buf += c;
        // A packet that opens with "H" has no error text, so '<' and '>' keep their framing role
        // all through it.
        if (m_fields == errorTextField() && !m_clock)
            m_htStart = m_buf.size();
    } else {
        m_buf += c;
        if (fieldMode)
            m_field += c;
    }
    // A frame of exactly 64 bytes is let through; the 65th byte ends it.
    if (m_buf.size() > kMaxFrameBytes)
        EndFrame(out, PacketFaultKind::TooLong);
    return true;
}

void PacketReceiver::ReadPending(std::vector<ReceivedPacket>& out) {
    while (!m_again.empty()) {
        const char next = m_again.front();
        m_again.erase(0, 1);
        const std::size_t rest = m_again.size(); // what a re-cut gives back goes before these
        // A refused byte belongs after the bytes a cut gave back and before those already waiting:
        // with 3 waiting and 5 given back, the size is 8 and it goes in at 5.
        if (!Byte(next, out))
            m_again.insert(m_again.size() - rest, 1, next);
    }
}

void PacketReceiver::Feed(std::string_view bytes, std::vector<ReceivedPacket>& out) {
    for (char c : bytes) {
        // m_again was drained after the previous byte, so it holds just what a cut returned now,
        // and c follows that.
        if (!Byte(c, out))
            m_again.push_back(c); // after the bytes a re-cut gave back
        ReadPending(out);
    }
}

std::vector<ReceivedPacket> PacketReceiver::Feed(std::string_view bytes) {
    std::vector<ReceivedPacket> out;
    Feed(bytes, out);
    return out;
}

void PacketReceiver::Flush(std::vector<ReceivedPacket>& out) {
    // A frame finished here may give bytes back, which may start another.
    while (!m_buf.empty()) {
        // None lets parsePacket name the fault: Unfinished for a frame lacking its '>',
        // OutsidePacket for stray bytes.
        EndFrame(out, PacketFaultKind::None);
        ReadPending(out);
    }
}

std::vector<ReceivedPacket> PacketReceiver::Flush() {
    std::vector<ReceivedPacket> out;
    Flush(out);
    return out;
}

} // namespace lx40
