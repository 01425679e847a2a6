#include "scaleline/LineAnalyser.h"

#include "scaleline/Terminators.h"

#include "display/LedDisplay.h"

#include "settings/PacketFields.h"
#include "settings/ValueLists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace lx40 {

namespace {

// What a listen gave, scored.
struct Structure {
    int terminator = -1;   // the byte that ends the repeating record; -1 for none
    double regularity = 0; // 0..1: how steadily the records repeat
    std::size_t records = 0;
    std::size_t length = 0; // the usual length of a record, terminator included
};

struct Scored {
    LineSetting setting;
    std::vector<UartByte> bytes;
    double seconds = 0;
    double clean = 0;     // share of bytes without a parity or framing error or a break
    double printable = 0; // share of text bytes (as Hypothesis::text)
    Structure structure;
    double score = 0;     // 0..1
    std::size_t from = 0; // the bytes scored: from here on
    std::span<const UartByte> body() const { return std::span(bytes).subspan(from); }
};

// A listen is worth scoring from this many bytes on.
constexpr std::size_t kMinBytes = 8;
// A probe this good ends the search for the baud rate.
constexpr double kClear = 0.95;
// A baud rate this good is a candidate: no other probes are needed.
constexpr double kGood = 0.6;
// The least score that is a line at all.
constexpr double kLeast = 0.3;
// Clean enough to be the receiver's frame, and the share of bytes a frame must explain.
constexpr double kCleanFrame = 0.97;
// How far text without a digit counts as text: a weight line's text holds digits.
constexpr double kTextWithoutDigits = 0.5;
// Records the proposal is made from: one full cycle of a scale that cycles through 12 states.
constexpr std::size_t kRecordsWanted = 14;

bool isText(std::uint8_t c) {
    return (c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n' || c == '\t' || c == 0x02 ||
           c == 0x03;
}

bool hasError(const UartByte& b) {
    return b.parityError || b.framingError || b.isBreak;
}

// The byte that ends the records: of the bytes that split the line into records of one length
// steadily (three in four of the lengths), heard at least half as often as the most frequent of
// them, the likeliest terminator (a number's own character only where no other is steady);
// else the steadiest byte.
Structure structureOf(std::span<const UartByte> bytes) {
    std::array<std::vector<std::size_t>, 256> at;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!bytes[i].isBreak) // a break is no character
            at[bytes[i].value].push_back(i);
    struct Candidate {
        int c;
        double share;
        std::size_t count, length;
    };
    std::vector<Candidate> candidates;
    for (int c = 0; c < 256; ++c) {
        const auto& p = at[static_cast<std::size_t>(c)];
        if (p.size() < 2)
            continue;
        // The first stretch may be read out of step (a stray byte), so with three or more
        // occurrences its length does not count.
        std::vector<std::size_t> lengths;
        for (std::size_t i = p.size() >= 3 ? 2 : 1; i < p.size(); ++i)
            lengths.push_back(p[i] - p[i - 1]);
        std::sort(lengths.begin(), lengths.end());
        std::size_t modalCount = 0, modal = 0;
        for (std::size_t i = 0; i < lengths.size();) {
            std::size_t j = i;
            while (j < lengths.size() && lengths[j] == lengths[i])
                ++j;
            if (j - i > modalCount) {
                modalCount = j - i;
                modal = lengths[i];
            }
            i = j;
        }
        // Records that carry a number as written (no padding) differ in length by a few
        // characters: for a control character, as records end, lengths near the usual one
        // count with it (a character inside the records recurs at any distance).
        const std::size_t near = terminatorRank(c & 0x7F) < 64 ? modal / 8 + 1 : 0;
        const auto steady = std::count_if(lengths.begin(), lengths.end(), [&](std::size_t n) {
            return n + near >= modal && n <= modal + near;
        });
        if (modal >= 4)
            candidates.push_back({c,
                                  static_cast<double>(steady) /
                                      static_cast<double>(lengths.size()),
                                  lengths.size(), modal});
    }
    std::size_t most = 0;
    for (const Candidate& k : candidates)
        if (k.share >= 0.75)
            most = std::max(most, k.count);
    // Among the steady, a number's own characters come last, then by rank.
    const auto likeliness = [](int c) {
        return std::pair(partOfNumber(c & 0x7F), terminatorRank(c & 0x7F));
    };
    const Candidate* best = nullptr;
    for (const Candidate& k : candidates) {
        const bool steady = k.share >= 0.75 && 2 * k.count >= most;
        const bool better =
            !best ||
            (steady ? likeliness(k.c) < likeliness(best->c) || best->share < 0.75 ||
                          2 * best->count < most
                    : (best->share < 0.75 || 2 * best->count < most) && k.share > best->share);
        if (better)
            best = &k;
    }
    Structure s;
    if (best) {
        s.terminator = best->c;
        s.regularity = best->share * (best->count >= 2 ? 1 : 0.7);
        s.records = best->count;
        s.length = best->length;
    }
    return s;
}

double characterSeconds(std::uint32_t baud, const LineFrame& f) {
    return UartSender(LineSetting{baud, f}).characterSeconds();
}

// A frame a sender may use, as a receiver without parity at `bits` data bits sees it: the
// sender's bits after the start bit land in the receiver's data bits and its stop sample.
// Frames at least as long as the receiver's stay in step with it (its stop sample falls inside
// the sender's character), so each received byte is predicted from its own data bits.
struct Hypothesis {
    LineFrame frame;
    double explained = 0; // share of the bytes, with their error flags, it predicts
    double text = 0;      // share of its data that is text, where no digit is among it
                          // counted as kTextWithoutDigits of it
};

bool parityBit(unsigned data, char parity) {
    const bool odd = (std::popcount(data) & 1) != 0;
    return parity == 'E' ? odd : !odd;
}

// The frames of the list in step with the receiver, those that explain the bytes first; frames
// that predict the same (a second stop bit beyond the receiver's stop sample) are listed once,
// with one stop bit.
std::vector<Hypothesis> hypotheses(std::span<const UartByte> bytes, int bits) {
    std::vector<Hypothesis> out;
    if (bytes.size() < kMinBytes)
        return out;
    for (int pr = 0; const auto f = frameFormat(pr); ++pr) {
        const int span = characterBits(*f);
        if (f->dataBits > bits || span < bits + 2)
            continue;
        if (f->stopBits == 2 && span - 1 >= bits + 2)
            continue; // the second stop bit lies past the receiver's stop sample
        std::size_t fits = 0, text = 0;
        bool digits = false;
        for (const UartByte& b : bytes) {
            const unsigned data = b.value & ((1u << f->dataBits) - 1);
            unsigned line = data; // the sender's bits from its first data bit on
            int n = f->dataBits;
            if (f->parity != 'N')
                line |= static_cast<unsigned>(parityBit(data, f->parity)) << n++;
            for (; n <= bits; ++n)
                line |= 1u << n; // stop bits
            const UartByte expected{static_cast<std::uint8_t>(line & ((1u << bits) - 1)), false,
                                    ((line >> bits) & 1u) == 0, false};
            fits += expected == b;
            text += isText(static_cast<std::uint8_t>(data));
            digits = digits || isDigit(static_cast<int>(data));
        }
        const auto n = static_cast<double>(bytes.size());
        out.push_back({*f, static_cast<double>(fits) / n,
                       static_cast<double>(text) / n * (digits ? 1 : kTextWithoutDigits)});
    }
    // Of the frames that explain the bytes, the one with the fewest data bits takes the top
    // bits for what they are on its line (parity, stop bits), not for data.
    std::stable_sort(out.begin(), out.end(), [](const Hypothesis& a, const Hypothesis& b) {
        const bool aFits = a.explained >= kCleanFrame, bFits = b.explained >= kCleanFrame;
        if (aFits != bFits)
            return aFits;
        if (!aFits)
            return a.explained > b.explained;
        return a.frame.dataBits < b.frame.dataBits;
    });
    return out;
}

// How far a share of explained bytes counts: half explained is nothing.
double weigh(double share) {
    const double x = std::clamp((share - 0.5) / 0.5, 0.0, 1.0);
    return x * x;
}

// Where the receiver is in step: after the first terminator that a whole record follows (the
// next terminator `length` bytes on), else after the first terminator. The low five bits of a
// byte are compared: they are data bits at every frame.
std::size_t inStepFrom(std::span<const UartByte> bytes, int terminator, std::size_t length) {
    const auto ends = [&](std::size_t i) {
        return i < bytes.size() && (bytes[i].value & 0x1F) == (terminator & 0x1F);
    };
    std::size_t first = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (ends(i)) {
            if (length > 0 && ends(i + length))
                return i + 1;
            first = std::min(first, i + 1);
        }
    return first;
}

// Two neighbouring data bits that both change and are always equal: each bit of a slower
// sender sampled twice. A receiver at about 4/3 to 2 times the sender's rate can read a short
// frame clean that way, and the bytes then repeat the line's structure; the sender's own rate
// has no such pair.
bool sampledTwice(std::span<const UartByte> bytes, int bits) {
    for (int i = 0; i + 1 < bits; ++i) {
        bool equal = true, low = false, high = false;
        for (const UartByte& b : bytes) {
            const bool x = (b.value >> i) & 1u, y = (b.value >> (i + 1)) & 1u;
            equal = equal && x == y;
            (x ? high : low) = true;
        }
        if (equal && low && high)
            return true;
    }
    return false;
}

// A listen scored: records that repeat, end in a control character, and bytes that one sender
// frame explains with their error flags (at a receiver without parity) or that arrive clean.
// A receiver set up in the middle of a record may lock on to an edge inside a character and
// stay out of step until the line rests, so the bytes before it is in step again are left out.
// `known`, the record structure found by an earlier listen, marks where this one is in step.
Scored scoreListen(const LineSetting& setting, LineListener::Heard heard,
                   const Structure& known = {}) {
    Scored s;
    s.setting = setting;
    s.seconds = heard.seconds;
    s.bytes = std::move(heard.bytes);
    s.structure = structureOf(s.bytes);
    const Structure& ends = known.terminator >= 0 ? known : s.structure;
    if (ends.terminator >= 0)
        s.from = inStepFrom(s.bytes, ends.terminator, ends.length);
    const std::span<const UartByte> body = s.body();
    if (body.empty())
        return s;
    std::size_t clean = 0, text = 0;
    bool digits = false;
    for (const UartByte& b : body) {
        clean += !hasError(b);
        text += isText(b.value);
        digits = digits || isDigit(b.value);
    }
    const auto n = static_cast<double>(body.size());
    s.clean = static_cast<double>(clean) / n;
    s.printable = static_cast<double>(text) / n * (digits ? 1 : kTextWithoutDigits);
    if (body.size() < kMinBytes)
        return s;
    // Records end in LF, CR, ETX or EOT; a line read at a wrong rate repeats too, but ends its
    // "records" anywhere. The terminator is judged by the data bits of the frame that explains
    // the bytes (a parity or stop bit above them is not part of it).
    const auto ending = [&](int dataBits) {
        const int rank = terminatorRank(s.structure.terminator & ((1 << dataBits) - 1));
        return rank < 4 ? 1 : rank < 64 ? 0.8 : 0.5;
    };
    // Text counts fully where it holds digits, as a weight line does: a receiver much slower
    // than the sender reads a record's first bits and the resting line after them, bytes of high
    // bits that read as letters at 7 data bits, never as digits.
    double bytesScore = weigh(s.clean) * (0.5 + 0.5 * s.printable) * ending(7);
    if (setting.frame.parity == 'N')
        for (const Hypothesis& h : hypotheses(body, setting.frame.dataBits))
            bytesScore = std::max(bytesScore, weigh(h.explained) * (0.5 + 0.5 * h.text) *
                                                  ending(h.frame.dataBits));
    s.score = s.structure.regularity * bytesScore *
              (sampledTwice(body, setting.frame.dataBits) ? 0.5 : 1);
    return s;
}

// The share of bytes heard without parity at `bits` data bits that a sender at `frame` explains.
double explainedBy(std::span<const UartByte> bytes, int bits, const LineFrame& frame) {
    for (const Hypothesis& h : hypotheses(bytes, bits))
        if (h.frame.dataBits == frame.dataBits && h.frame.parity == frame.parity)
            return h.explained;
    return 0;
}

LineFrame withStopBits(LineFrame f, int stopBits) {
    f.stopBits = stopBits;
    return f;
}

int frameIndex(const LineFrame& f) {
    for (int i = 0; const auto g = frameFormat(i); ++i)
        if (sameFrame(*g, f))
            return i;
    return -1;
}

int baudIndex(std::uint32_t baud) {
    for (int i = 0; const auto b = baudRate(i); ++i)
        if (*b == baud)
            return i;
    return -1;
}

// Where the line rests, followed as a listen's bytes come: no byte for two characters' time
// and at least kRest, as between records. A receiver set up inside a record reads it out of
// step until the line rests, at any rate; a sender's record comes whole between two rests.
class Rests {
public:
    explicit Rests(const LineSetting& s)
        : m_rest(std::max(kRest, 2 * characterSeconds(s.baud, s.frame))) {}
    // Asked with every question of a listen: true once for each rest (also one before any byte).
    bool restsNow(std::size_t bytes, double seconds) {
        if (bytes != m_count) {
            m_count = bytes;
            m_lastByte = seconds;
            m_counted = false;
            return false;
        }
        if (m_counted || seconds - m_lastByte < m_rest)
            return false;
        m_counted = true;
        return true;
    }

private:
    static constexpr double kRest = 0.01;
    double m_rest;
    std::size_t m_count = 0;
    double m_lastByte = 0;
    bool m_counted = false;
};

// Ends a trial at a setting (a baud rate, a frame) once the bytes heard at it are plainly not
// a line read at the sender's setting. Only what came after the line first rested is judged.
// Plainly wrong, after that rest:
// - errors: of at least kPlainBytes bytes, neither the share without a parity or framing error
//   or a break nor the share any sender frame explains (at a receiver without parity) reaches
//   kPlainShare. At the sender's rate, in step, a frame the receiver reads (or one that explains
//   its bytes) leaves almost no byte unexplained, and bytes that stay this wrong could not score
//   a line (weigh(0.77) is below kLeast) however their records repeat;
// - no record: the first two stretches between two rests are each a single byte, or (at 7 data
//   bits and more, where text survives) hold no text byte. A sender's record (a digit and its
//   terminator at least, text) comes whole between two rests; a receiver much slower than the
//   sender hears a record as a character or two of what its bits make;
// - no records: kMaxRecordBytes bytes and more in which no byte recurs at a steady distance of 4
//   or more (no record the display could read repeats).
// A line that never rests is heard to the end of the trial.
class PlainlyWrong {
public:
    explicit PlainlyWrong(const LineSetting& s)
        : m_rests(s), m_bits(s.frame.dataBits), m_parity(s.frame.parity != 'N') {}

    bool operator()(std::span<const UartByte> bytes, double seconds) {
        if (!m_rests.restsNow(bytes.size(), seconds))
            return false;
        if (!m_rested) {
            m_rested = true;
            m_from = m_stretchFrom = bytes.size();
            return false;
        }
        const std::span<const UartByte> stretch = bytes.subspan(m_stretchFrom);
        m_stretchFrom = bytes.size();
        if (!stretch.empty() && m_stretches < kShortBursts) {
            const bool text = m_bits >= 7 && std::any_of(stretch.begin(), stretch.end(),
                                                         [](const UartByte& b) {
                                                             return isText(b.value & 0x7F);
                                                         });
            m_noRecord += stretch.size() == 1 || (m_bits >= 7 && !text);
            if (++m_stretches == kShortBursts && m_noRecord == kShortBursts)
                return true;
        }
        return judge(bytes.subspan(m_from));
    }

private:
    bool judge(std::span<const UartByte> judged) {
        if (judged.size() < std::max(kPlainBytes, m_judgeAt))
            return false;
        m_judgeAt = judged.size() + std::max<std::size_t>(2, judged.size() / 4);
        const auto n = static_cast<double>(judged.size());
        double share =
            static_cast<double>(std::count_if(judged.begin(), judged.end(),
                                              [](const UartByte& b) { return !hasError(b); })) /
            n;
        if (!m_parity)
            for (const Hypothesis& h : hypotheses(judged, m_bits))
                share = std::max(share, h.explained);
        if (share < kPlainShare)
            return true;
        return judged.size() >= kMaxRecordBytes && structureOf(judged).terminator < 0;
    }

    static constexpr std::size_t kPlainBytes = 8;
    static constexpr double kPlainShare = 0.77;
    static constexpr std::size_t kShortBursts = 2;
    Rests m_rests;
    int m_bits;
    bool m_parity;
    std::size_t m_from = 0, m_stretchFrom = 0, m_judgeAt = 0;
    std::size_t m_stretches = 0, m_noRecord = 0;
    bool m_rested = false;
};

// The characters that stand last before the line rests, counted over the listens of the
// records: a sender's record ends there, also where its terminator stands first.
class RecordEnds {
public:
    // Follows one listen at `s`; never ends it. `mask`: the frame's data bits.
    LineListener::Enough follow(const LineSetting& s, unsigned mask) {
        return [this, rests = Rests(s), mask](std::span<const UartByte> bytes,
                                              double seconds) mutable {
            if (rests.restsNow(bytes.size(), seconds) && !bytes.empty()) {
                ++m_last[bytes.back().value & mask];
                ++m_rests;
            }
            return false;
        };
    }
    // The character before nine rests in ten (of three at least), else -1.
    int usual() const {
        const auto most = std::max_element(m_last.begin(), m_last.end());
        return m_rests >= 3 && 10 * *most >= 9 * m_rests
                   ? static_cast<int>(most - m_last.begin())
                   : -1;
    }

private:
    std::array<std::size_t, 256> m_last{};
    std::size_t m_rests = 0;
};

// The most printable characters in a row (as read: a top bit set, as a wrong rate's bytes
// often have, is none): none of them ends a record as indicators end theirs (LF, CR, ETX, EOT,
// the other controls).
std::size_t longestUnended(std::span<const UartByte> bytes) {
    std::size_t longest = 0, run = 0;
    for (const UartByte& b : bytes) {
        run = hasError(b) || b.value < 0x20 || b.value >= 0x7F ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// The listens of one analysis within its bound.
class Session {
public:
    Session(LineListener& l, const AnalysisOptions& o)
        : m_listener(l), m_options(o), m_bound(o.maxSeconds) {}

    enum class Stop { None, Cancelled, Failed, OutOfTime };

    // Whether a listen is a trial, ended as soon as its setting is plainly wrong.
    enum class Trial { No, Yes };

    // A listen of `seconds`, shortened to the time left; nullopt when the analysis must stop. A
    // trial ends as soon as its setting is plainly wrong; else `follow`, where given, follows it.
    std::optional<Scored> listen(const LineSetting& s, double seconds, const Structure& known = {},
                                 Trial trial = Trial::No,
                                 const LineListener::Enough& follow = {}) {
        if (m_options.cancelled && m_options.cancelled()) {
            m_stop = Stop::Cancelled;
            return std::nullopt;
        }
        const double left = m_bound - m_used;
        if (left < std::min(seconds, 0.05) || left <= 0) {
            m_stop = Stop::OutOfTime;
            return std::nullopt;
        }
        if (m_options.progress)
            m_options.progress(s, m_used);
        LineListener::Heard h =
            trial == Trial::Yes ? m_listener.listenUntil(s, std::min(seconds, left), PlainlyWrong(s))
            : follow            ? m_listener.listenUntil(s, std::min(seconds, left), follow)
                                : m_listener.listen(s, std::min(seconds, left));
        m_used += std::max(0.0, h.seconds);
        // Only a listen without a line error counts: a wrong rate garbles the line with errors.
        if (std::none_of(h.bytes.begin(), h.bytes.end(), hasError))
            m_unended = std::max(m_unended, longestUnended(h.bytes));
        if (!h.failure.ok()) {
            m_failure = h.failure;
            m_stop = Stop::Failed;
            return std::nullopt;
        }
        return scoreListen(s, std::move(h), known);
    }

    double used() const { return m_used; }
    double left() const { return m_bound - m_used; }
    // The error-state step listens beyond the analysis's bound, within its own.
    void extendBound(double seconds) { m_bound = m_used + seconds; }
    Stop stop() const { return m_stop; }
    std::size_t unended() const { return m_unended; }
    const CommError& failure() const { return m_failure; }

private:
    LineListener& m_listener;
    const AnalysisOptions& m_options;
    double m_bound;
    double m_used = 0;
    Stop m_stop = Stop::None;
    CommError m_failure;
    std::size_t m_unended = 0; // the most bytes in a row that end no record, in a clean listen
};

LineAnalysis stopped(const Session& s) {
    LineAnalysis a;
    a.secondsListened = s.used();
    switch (s.stop()) {
    case Session::Stop::Cancelled: a.verdict = AnalysisVerdict::Cancelled; break;
    case Session::Stop::Failed:
        a.verdict = AnalysisVerdict::ListenFailed;
        a.failure = s.failure();
        break;
    default: a.verdict = AnalysisVerdict::OutOfTime; break;
    }
    return a;
}

LineAnalysis verdict(AnalysisVerdict v, const Session& s) {
    LineAnalysis a;
    a.verdict = v;
    a.secondsListened = s.used();
    return a;
}

// Long enough for five records of a scale that sends ten a second (the first may be cut), or
// of 120 characters.
double probeSeconds(std::uint32_t baud, const LineFrame& f) {
    return std::max(0.6, 120 * characterSeconds(baud, f));
}

// The baud rates in the order they are tried: the common ones first, so that a usual line
// ends the search early.
std::vector<std::uint32_t> baudOrder() {
    static constexpr std::uint32_t kCommon[] = {9600, 19200, 4800, 2400, 1200, 38400,
                                                57600, 14400, 28800, 600, 300};
    std::vector<std::uint32_t> out;
    for (std::uint32_t b : kCommon)
        if (baudIndex(b) >= 0)
            out.push_back(b);
    for (int i = 0; const auto b = baudRate(i); ++i)
        if (std::find(out.begin(), out.end(), *b) == out.end())
            out.push_back(*b);
    return out;
}

constexpr std::string_view kProposedKeys[] = {"bd", "pr", "tm", "kr", "le",
                                              "lh", "nm", "tp", "hk"};

// A line that was heard and stays quiet longer than this while the records are heard has
// changed (or stopped); a shorter pause is listened through.
constexpr double kLongestPause = 8;

// Records the proposal wants before it is made: one full cycle of a scale that cycles through
// 12 states, and two more.
constexpr std::size_t kWeightRecordsWanted = kRecordsWanted;

// A listen's bytes as whole records ended by `tm` (as the frame's data bits): from after its
// first `tm` through its last, so that the records of several listens join whole.
std::string wholeRecords(std::span<const UartByte> bytes, int tm, unsigned mask) {
    std::string out;
    for (const UartByte& b : bytes)
        out += static_cast<char>(b.value & mask);
    const std::size_t first = out.find(static_cast<char>(tm));
    const std::size_t last = out.rfind(static_cast<char>(tm));
    if (first == std::string::npos || first == last)
        return {};
    return out.substr(first + 1, last - first);
}

// Enough records heard to propose: the wanted weight records, or, where no layout reads them as
// weights (a line the display cannot read), records that change; a pause or a lasting error
// state is not. Records of another type between the weights (a tare line) do not count: a
// slow line would be proposed from less than a cycle, its error state unheard.
bool heardEnough(const RecordLayout& r) {
    if (r.weightRecords >= kWeightRecordsWanted)
        return true;
    if (r.fits())
        return false;
    std::vector<std::string> distinct = r.records;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    return r.records.size() >= kWeightRecordsWanted && distinct.size() > 3;
}

// What the first steps found of the line.
struct LineFound {
    LineSetting line;                 // the setting to propose
    LineSetting heardAt;              // the setting the records are heard at
    std::vector<LineFrame> same;      // frames a receiver cannot tell from line.frame
    double perRecord = 0;             // seconds of one record
    Structure structure;              // the records as the probe found them
};

// 1. The baud rate: each rate at 8N1 (a receiver with one stop bit reads senders with two),
// then, where no rate reads well, with fewer data bits, which keep in step with short frames.
// Gives the best probe of each rate, best first, or the analysis's end.
std::optional<LineAnalysis> findBaud(Session& session, bool setsFrames, std::vector<Scored>& bestAt) {
    static constexpr LineFrame k8N1{8, 'N', 1};
    bool anything = false;
    const std::vector<std::uint32_t> bauds = baudOrder();
    const LineFrame probes[] = {k8N1, {7, 'N', 1}, {6, 'N', 1}, {5, 'N', 1}};
    for (const LineFrame& probe : probes) {
        if (!setsFrames && probe.dataBits != 8)
            break;
        bool clear = false;
        for (std::uint32_t baud : bauds) {
            auto s = session.listen({baud, probe}, probeSeconds(baud, probe), {},
                                    Session::Trial::Yes);
            if (!s)
                return stopped(session);
            if (s->score >= kGood && s->score < kClear && s->structure.records < 2) {
                // Good on too few records (a scale that sends slowly): hear it three times as
                // long before going on.
                auto longer = session.listen({baud, probe}, 3 * probeSeconds(baud, probe), {},
                                             Session::Trial::Yes);
                if (!longer)
                    return stopped(session);
                if (longer->score > s->score)
                    s = std::move(longer);
            }
            anything = anything || !s->bytes.empty();
            auto same = std::find_if(bestAt.begin(), bestAt.end(),
                                     [&](const Scored& b) { return b.setting.baud == baud; });
            if (same == bestAt.end())
                bestAt.push_back(*s);
            else if (s->score > same->score)
                *same = *s;
            if (s->score >= kClear) {
                clear = true;
                break;
            }
        }
        if (!anything)
            return verdict(AnalysisVerdict::Silent, session);
        const bool good = std::any_of(bestAt.begin(), bestAt.end(),
                                      [](const Scored& b) { return b.score >= kGood; });
        if (clear || good)
            break;
    }
    std::sort(bestAt.begin(), bestAt.end(),
              [](const Scored& a, const Scored& b) { return a.score > b.score; });
    if (bestAt.empty() || bestAt[0].score < kLeast)
        return verdict(AnalysisVerdict::Noise, session);
    return std::nullopt;
}

// 2. The frame at the probe's rate. The probe's bytes say which sender frames explain them
// (parity in the top bits, stop bits read as data, framing errors where a parity bit was 0);
// where one does, a listen at that frame confirms it, else every frame is tried.
std::optional<LineAnalysis> findFrame(Session& session, bool setsFrames, const Scored& probe,
                                      LineFound& found) {
    static constexpr LineFrame k8N1{8, 'N', 1};
    const std::uint32_t baud = probe.setting.baud;
    const int probeBits = probe.setting.frame.dataBits;
    const std::vector<Hypothesis> hyps = hypotheses(probe.body(), probeBits);
    const bool explained = !hyps.empty() && hyps[0].explained >= kCleanFrame;
    std::optional<LineFrame> frame;
    std::vector<LineFrame> same;
    // The time of one record, from the probe: a frame's listen holds two.
    found.perRecord = probe.structure.records > 0
                          ? probe.seconds / static_cast<double>(probe.structure.records + 1)
                          : 20 * characterSeconds(baud, k8N1);
    const double frameSeconds = std::max(0.2, 2.5 * found.perRecord);
    const Structure& known = probe.structure;
    if (!setsFrames) {
        if (!explained)
            return verdict(AnalysisVerdict::Noise, session);
        frame = hyps[0].frame;
        for (std::size_t i = 1; i < hyps.size(); ++i)
            if (hyps[i].explained >= kCleanFrame && hyps[i].frame.dataBits == frame->dataBits)
                same.push_back(hyps[i].frame);
    } else {
        if (explained) {
            const LineFrame f = withStopBits(hyps[0].frame, 1);
            std::optional<Scored> check = sameFrame(f, probe.setting.frame)
                                              ? probe
                                              : session.listen({baud, f}, frameSeconds, known,
                                                               Session::Trial::Yes);
            if (!check)
                return stopped(session);
            if (check->clean >= kCleanFrame && check->body().size() >= kMinBytes)
                frame = f;
        }
        if (!frame) {
            // Every frame a receiver tells apart: the fewest data bits that read clean.
            std::vector<Scored> tried;
            double bestClean = 0;
            for (int bits = 5; bits <= 8; ++bits)
                for (char parity : {'N', 'E', 'O'}) {
                    auto s = session.listen({baud, {bits, parity, 1}}, frameSeconds, known,
                                            Session::Trial::Yes);
                    if (!s)
                        return stopped(session);
                    if (s->body().size() >= kMinBytes)
                        bestClean = std::max(bestClean, s->clean);
                    tried.push_back(std::move(*s));
                }
            for (const Scored& s : tried)
                if (s.body().size() >= kMinBytes && s.clean >= kCleanFrame &&
                    s.clean >= bestClean - 0.02) {
                    frame = s.setting.frame;
                    break;
                }
            if (!frame) // the rate read well, no frame does now: the line changed
                return verdict(AnalysisVerdict::Changing, session);
        }
    }
    // One stop bit reads senders with one or two (the receiver samples only the first), and a
    // second stop bit is idle line to it: the proposal names one, the list the other.
    frame->stopBits = 1;
    same.insert(same.begin(), withStopBits(*frame, 2));
    for (const LineFrame& f : same)
        for (const LineFrame& g : {withStopBits(f, 1), withStopBits(f, 2)})
            if (!sameFrame(g, *frame) &&
                std::none_of(found.same.begin(), found.same.end(),
                             [&](const LineFrame& h) { return sameFrame(g, h); }))
                found.same.push_back(g);
    found.line = {baud, *frame};
    // A listener that cannot set the frame hears at 8 data bits without parity; the records
    // are then read through the frame found (its data bits).
    found.heardAt = setsFrames ? found.line : probe.setting;
    found.structure = probe.structure;
    return std::nullopt;
}

// 3. The records at the proposed setting, enough for one full cycle of states: heard on while
// too few weight records came (a pause, a lasting error state), within the bound. `data` gets
// them, as the frame's data bits.
std::optional<LineAnalysis> hearRecords(Session& session, bool setsFrames, const LineFound& found,
                                        RecordEnds& ends, std::string& data,
                                        RecordLayout& layout) {
    const double want =
        std::max(1.0, 1.5 * static_cast<double>(kRecordsWanted + 1) * found.perRecord);
    if (session.left() < std::min(want, 0.5))
        return verdict(AnalysisVerdict::OutOfTime, session);
    const unsigned mask = (1u << found.line.frame.dataBits) - 1;
    int tm = found.structure.terminator >= 0 ? static_cast<int>(found.structure.terminator & mask) : -1;
    double quiet = 0; // seconds heard on without a byte since the last bytes
    for (bool first = true;; first = false) {
        auto records = session.listen(found.heardAt, std::min(want, session.left()),
                                      found.structure, Session::Trial::No,
                                      ends.follow(found.heardAt, mask));
        if (!records)
            return stopped(session);
        quiet = records->body().size() < 2 ? quiet + records->seconds : 0;
        if (quiet > kLongestPause) // the setting that read well hears nothing now
            return verdict(AnalysisVerdict::Changing, session);
        const double stillClean = setsFrames ? records->clean
                                             : explainedBy(records->body(),
                                                           found.heardAt.frame.dataBits,
                                                           found.line.frame);
        // The setting read well and no longer does: the line changed. A listen without bytes
        // (a pause) is heard again.
        const bool judged = records->body().size() >= 2;
        if (judged && (stillClean < 0.9 || (first && records->structure.regularity < 0.6)))
            return verdict(AnalysisVerdict::Changing, session);
        if (tm < 0 && records->structure.terminator >= 0)
            tm = static_cast<int>(records->structure.terminator & mask);
        if (tm >= 0)
            data += wholeRecords(records->bytes, tm, mask);
        layout = proposeRecordLayout(data, 5, ends.usual());
        if (heardEnough(layout))
            return std::nullopt;
        if (session.left() < 0.5)
            return layout.weightRecords > 0 || !layout.records.empty()
                       ? std::nullopt
                       : std::optional(verdict(AnalysisVerdict::OutOfTime, session));
    }
}

// The proposal from the line found and the records' layout.
LineAnalysis proposal(const LineFound& found, const RecordLayout& layout, const Session& session) {
    LineAnalysis a;
    a.verdict = layout.fits() ? AnalysisVerdict::Decided : AnalysisVerdict::DoesNotFit;
    a.noFit = layout.noFit;
    a.line = found.line;
    a.bd = baudIndex(found.line.baud);
    a.pr = frameIndex(found.line.frame);
    a.sameAtReceiver = found.same;
    a.tm = layout.tm;
    a.kr = layout.kr;
    a.le = layout.le;
    a.lh = layout.lh;
    a.tp = layout.tp;
    a.nm = layout.nm;
    a.hk = layout.hk;
    a.weightRecords = layout.weightRecords;
    a.readRight = layout.readRight;
    a.errorRecords = layout.errorRecords;
    a.records = layout.records;
    const double share = layout.readShare();
    // A proposal that misreads one weight record in twenty or more is not to be trusted.
    a.confidence = share >= 0.95 ? share : share / 2;
    a.secondsListened = session.used();
    return a;
}

// 4. The error state, where none was heard with the records: the user is asked to cause one and
// the line heard on, its records added to those heard, until an error state shows, the user
// skips or the step's bound ends. Whatever ends the step, the proposal stands.
void hearErrorState(Session& session, const AnalysisOptions& options, const LineFound& found,
                    RecordEnds& ends, std::string& data, LineAnalysis& a) {
    if (options.errorSeconds <= 0 || a.verdict != AnalysisVerdict::Decided || a.hk >= 0)
        return;
    if (options.errorStep)
        options.errorStep();
    session.extendBound(options.errorSeconds);
    const unsigned mask = (1u << found.line.frame.dataBits) - 1;
    const double chunk = std::max(1.0, 10 * found.perRecord);
    while (!(options.skipErrorStep && options.skipErrorStep())) {
        auto heard = session.listen(found.heardAt, std::min(chunk, session.left()),
                                    found.structure, Session::Trial::No,
                                    ends.follow(found.heardAt, mask));
        if (!heard)
            break;
        data += wholeRecords(heard->bytes, a.tm, mask);
        const RecordLayout layout = proposeRecordLayout(data, 5, ends.usual());
        if (layout.fits() && layout.hk >= 0 && layout.tm == a.tm) {
            a.hk = layout.hk;
            a.errorRecords = layout.errorRecords;
            a.records = layout.records;
            a.errorStepHeard = true;
            break;
        }
    }
    a.secondsListened = session.used();
}
} // namespace

std::span<const std::string_view> proposedFieldKeys() {
    return kProposedKeys;
}

bool LineAnalysis::proposes(std::string_view key) const {
    return verdict == AnalysisVerdict::Decided && (key != "hk" || hk >= 0) &&
           std::find(std::begin(kProposedKeys), std::end(kProposedKeys), key) !=
               std::end(kProposedKeys);
}

DisplaySettings LineAnalysis::apply(DisplaySettings base) const {
    const LineAnalysis& a = *this;
    // The proposal's values by key, as its members hold them.
    const auto value = [&a](std::string_view key) {
        return key == "bd" ? a.bd : key == "pr" ? a.pr : key == "tm" ? a.tm : key == "kr" ? a.kr
             : key == "le" ? a.le : key == "lh" ? a.lh : key == "tp" ? a.tp : key == "nm" ? a.nm
                                                                                          : a.hk;
    };
    for (const std::string_view key : kProposedKeys) {
        if (!proposes(key))
            continue;
        const PacketField& field = packetFields()[packetFieldPosition(key)];
        if (field.flag)
            base.*field.flag = value(key) != 0;
        else
            base.*field.index = value(key);
    }
    return base;
}

namespace {

// The steps in turn, until one ends the analysis.
LineAnalysis analyseSteps(Session& session, LineListener& listener, const AnalysisOptions& options) {
    const bool setsFrames = listener.setsDataBitsAndParity();
    std::vector<Scored> bestAt; // the best probe of each rate, best first
    if (auto end = findBaud(session, setsFrames, bestAt))
        return *end;
    LineFound found;
    if (auto end = findFrame(session, setsFrames, bestAt[0], found))
        return *end;
    std::string data;
    RecordLayout layout;
    RecordEnds ends;
    if (auto end = hearRecords(session, setsFrames, found, ends, data, layout))
        return *end;
    LineAnalysis a = proposal(found, layout, session);
    hearErrorState(session, options, found, ends, data, a);
    return a;
}

} // namespace

LineAnalysis analyseLine(LineListener& listener, const AnalysisOptions& options) {
    Session session(listener, options);
    LineAnalysis a = analyseSteps(session, listener, options);
    // A line without records at all: bytes that no character ends for longer than the display
    // takes a record (kMaxRecordBytes) read as noise, a change or records it cannot split.
    const bool noRecords = a.verdict == AnalysisVerdict::Noise ||
                           a.verdict == AnalysisVerdict::Changing ||
                           (a.verdict == AnalysisVerdict::DoesNotFit &&
                            a.noFit == NoFitReason::NoRecords);
    if (noRecords && session.unended() > kMaxRecordBytes) {
        LineAnalysis overlong;
        overlong.verdict = AnalysisVerdict::Overlong;
        overlong.unendedBytes = session.unended();
        overlong.secondsListened = a.secondsListened;
        return overlong;
    }
    return a;
}

} // namespace lx40
