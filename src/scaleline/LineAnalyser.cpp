#include "scaleline/LineAnalyser.h"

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
    double printable = 0; // share of text bytes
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
// Records the proposal is made from: one full cycle of a scale that cycles through 12 states.
constexpr std::size_t kRecordsWanted = 14;

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

bool isText(std::uint8_t c) {
    return (c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n' || c == '\t' || c == 0x02 ||
           c == 0x03;
}

bool hasError(const UartByte& b) {
    return b.parityError || b.framingError || b.isBreak;
}

// The terminators a scale most likely ends its records with come first: LF (also after CR),
// CR, ETX, EOT, then the other controls, then the rest.
int terminatorRank(int c) {
    switch (c) {
    case '\n': return 0;
    case '\r': return 1;
    case 0x03: return 2;
    case 0x04: return 3;
    default: return c < 0x20 ? 4 + c : c < 0x80 ? 64 + c : 512 + c;
    }
}

// The byte that ends the records: of the bytes that split the line into records of one length
// steadily (three in four of the lengths), heard at least half as often as the most frequent of
// them, the likeliest terminator; else the steadiest byte.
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
        if (modal >= 4)
            candidates.push_back({c,
                                  static_cast<double>(modalCount) /
                                      static_cast<double>(lengths.size()),
                                  lengths.size(), modal});
    }
    std::size_t most = 0;
    for (const Candidate& k : candidates)
        if (k.share >= 0.75)
            most = std::max(most, k.count);
    const Candidate* best = nullptr;
    for (const Candidate& k : candidates) {
        const bool steady = k.share >= 0.75 && 2 * k.count >= most;
        const bool better =
            !best ||
            (steady ? terminatorRank(k.c & 0x7F) < terminatorRank(best->c & 0x7F) ||
                          best->share < 0.75 || 2 * best->count < most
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
    double text = 0;      // share of its data that is text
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
        const int span = 1 + f->dataBits + (f->parity != 'N') + f->stopBits;
        if (f->dataBits > bits || span < bits + 2)
            continue;
        if (f->stopBits == 2 && span - 1 >= bits + 2)
            continue; // the second stop bit lies past the receiver's stop sample
        std::size_t fits = 0, text = 0;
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
        }
        const auto n = static_cast<double>(bytes.size());
        out.push_back({*f, static_cast<double>(fits) / n, static_cast<double>(text) / n});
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
    for (const UartByte& b : body) {
        clean += !hasError(b);
        text += isText(b.value);
    }
    const auto n = static_cast<double>(body.size());
    s.clean = static_cast<double>(clean) / n;
    s.printable = static_cast<double>(text) / n;
    if (body.size() < kMinBytes)
        return s;
    // Records end in LF, CR, ETX or EOT; a line read at a wrong rate repeats too, but ends its
    // "records" anywhere. The terminator is judged by the data bits of the frame that explains
    // the bytes (a parity or stop bit above them is not part of it).
    const auto ending = [&](int dataBits) {
        const int rank = terminatorRank(s.structure.terminator & ((1 << dataBits) - 1));
        return rank < 4 ? 1 : rank < 64 ? 0.8 : 0.5;
    };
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

// The listens of one analysis within its bound.
class Session {
public:
    Session(LineListener& l, const AnalysisOptions& o) : m_listener(l), m_options(o) {}

    enum class Stop { None, Cancelled, Failed, OutOfTime };

    // A listen of `seconds`, shortened to the time left; nullopt when the analysis must stop.
    std::optional<Scored> listen(const LineSetting& s, double seconds, const Structure& known = {}) {
        if (m_options.cancelled && m_options.cancelled()) {
            m_stop = Stop::Cancelled;
            return std::nullopt;
        }
        const double left = m_options.maxSeconds - m_used;
        if (left < std::min(seconds, 0.05) || left <= 0) {
            m_stop = Stop::OutOfTime;
            return std::nullopt;
        }
        if (m_options.progress)
            m_options.progress(s, m_used);
        LineListener::Heard h = m_listener.listen(s, std::min(seconds, left));
        m_used += std::max(0.0, h.seconds);
        if (!h.failure.empty()) {
            m_failure = h.failure;
            m_stop = Stop::Failed;
            return std::nullopt;
        }
        return scoreListen(s, std::move(h), known);
    }

    double used() const { return m_used; }
    double left() const { return m_options.maxSeconds - m_used; }
    Stop stop() const { return m_stop; }
    const std::string& failure() const { return m_failure; }

private:
    LineListener& m_listener;
    const AnalysisOptions& m_options;
    double m_used = 0;
    Stop m_stop = Stop::None;
    std::string m_failure;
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

// Long enough for a few records of a scale that sends ten a second, or of 80 characters.
double probeSeconds(std::uint32_t baud, const LineFrame& f) {
    return std::max(0.4, 80 * characterSeconds(baud, f));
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

struct Field {
    std::size_t start = 0, end = 0; // [start, end) in the record without its terminator
    std::string text;
};

// The numbers of a record: digits with at most one point or comma between them, and a sign
// right before.
std::vector<Field> numbersOf(std::string_view r) {
    std::vector<Field> out;
    for (std::size_t i = 0; i < r.size();) {
        if (!isDigit(static_cast<std::uint8_t>(r[i]))) {
            ++i;
            continue;
        }
        std::size_t start = i, end = i;
        bool point = false;
        while (end < r.size()) {
            const auto c = static_cast<std::uint8_t>(r[end]);
            if (isDigit(c)) {
                ++end;
            } else if ((c == '.' || c == ',') && !point && end + 1 < r.size() &&
                       isDigit(static_cast<std::uint8_t>(r[end + 1]))) {
                point = true;
                ++end;
            } else {
                break;
            }
        }
        if (start > 0 && (r[start - 1] == '+' || r[start - 1] == '-'))
            --start;
        out.push_back({start, end, std::string(r.substr(start, end - start))});
        i = end;
    }
    return out;
}

// The proposal's record part: tm, kr, le, lh, tp, nm, hk from records ended by `tm`; false
// when no record held a number.
bool readRecords(LineAnalysis& a, std::span<const UartByte> bytes, int tm, std::size_t length) {
    // From the first record of the usual length on: the bytes before may be out of step.
    std::vector<std::string> records;
    std::string current;
    bool inStep = false;
    for (const UartByte& b : bytes) {
        current += static_cast<char>(b.value);
        if (b.value == tm) {
            inStep = inStep || current.size() == length;
            if (inStep)
                records.push_back(current);
            current.clear();
        }
    }
    a.tm = a.kr = tm;

    // Records holding a digit carry a weight, the others are error states. Of the weight
    // records, those with as many numbers as most have: a record read partly out of step (the
    // first one may be) has its own count.
    std::vector<std::string> normal, failed;
    std::vector<std::vector<Field>> numbers;
    std::array<std::size_t, 8> counts{};
    for (const std::string& r : records) {
        const std::string body = r.substr(0, r.size() - 1);
        const auto n = numbersOf(body);
        counts[std::min<std::size_t>(n.size(), counts.size() - 1)] += !n.empty();
    }
    const auto usual = static_cast<std::size_t>(
        std::max_element(counts.begin(), counts.end()) - counts.begin());
    for (const std::string& r : records) {
        const std::string body = r.substr(0, r.size() - 1);
        auto n = numbersOf(body);
        if (n.empty()) {
            // An error state lasts: a record without a digit that came once only is taken for
            // one read out of step.
            if (std::count(records.begin(), records.end(), r) < 2)
                continue;
            failed.push_back(body);
        } else if (n.size() == usual) {
            normal.push_back(body);
            numbers.push_back(std::move(n));
        } else {
            continue;
        }
        a.records.push_back(r);
    }
    if (normal.empty())
        return false;

    // The weight: the first number that changes over the records, else the first number.
    std::size_t which = 0;
    for (std::size_t k = 0; k < usual; ++k)
        if (std::any_of(numbers.begin(), numbers.end(),
                        [&](const auto& n) { return n[k].text != numbers[0][k].text; })) {
            which = k;
            break;
        }
    std::size_t le = SIZE_MAX, lh = SIZE_MAX;
    int tp = 0;
    bool zeros = false;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        const Field& f = numbers[i][which];
        le = std::min(le, f.start);
        lh = std::min(lh, normal[i].size() - f.end);
        const std::size_t point = f.text.find_first_of(".,");
        if (point != std::string::npos)
            tp = std::max(tp, static_cast<int>(f.text.size() - point - 1));
        const std::size_t first = f.text.find_first_not_of("+-");
        zeros = zeros || (first + 1 < f.text.size() && f.text[first] == '0' &&
                          isDigit(static_cast<std::uint8_t>(f.text[first + 1])));
    }
    // Blanks before the weight belong to it (a right-aligned field grows into them).
    while (le > 0 && std::all_of(normal.begin(), normal.end(), [&](const std::string& r) {
               return le - 1 < r.size() && r[le - 1] == ' ';
           }))
        --le;
    const int maxCut = static_cast<int>(cutCounts().size()) - 1;
    a.le = std::min(static_cast<int>(le), maxCut);
    a.lh = std::min(static_cast<int>(lh), maxCut);
    a.tp = std::min(tp, static_cast<int>(decimalPoints().size()) - 1);
    a.nm = zeros;

    // The error character: in every record without a weight, in no record with one; a letter
    // or a mark, not a part of a number.
    a.hk = -1;
    if (failed.empty())
        return true;
    for (char c : failed[0]) {
        const auto u = static_cast<std::uint8_t>(c);
        if (u <= 0x20 || u >= 0x7F || isDigit(u) || std::string_view("+-.,").find(c) != std::string_view::npos)
            continue;
        const auto holds = [c](const std::string& r) { return r.find(c) != std::string::npos; };
        if (std::all_of(failed.begin(), failed.end(), holds) &&
            std::none_of(normal.begin(), normal.end(), holds)) {
            a.hk = u;
            return true;
        }
    }
    return true;
}

} // namespace

DisplaySettings LineAnalysis::apply(DisplaySettings base) const {
    if (verdict != AnalysisVerdict::Decided)
        return base;
    base.bd = bd;
    base.pr = pr;
    base.tm = tm;
    base.kr = kr;
    base.le = le;
    base.lh = lh;
    base.tp = tp;
    base.nm = nm;
    if (hk >= 0)
        base.hk = hk;
    return base;
}

LineAnalysis analyseLine(LineListener& listener, const AnalysisOptions& options) {
    Session session(listener, options);
    const bool setsFrames = listener.setsDataBitsAndParity();
    static constexpr LineFrame k8N1{8, 'N', 1};

    // 1. The baud rate: each rate at 8N1 (a receiver with one stop bit reads senders with two),
    // then, where no rate reads well, with fewer data bits, which keep in step with short frames.
    std::vector<Scored> bestAt; // the best probe of each rate
    bool anything = false;
    const std::vector<std::uint32_t> bauds = baudOrder();
    const LineFrame probes[] = {k8N1, {7, 'N', 1}, {6, 'N', 1}, {5, 'N', 1}};
    for (const LineFrame& probe : probes) {
        if (!setsFrames && probe.dataBits != 8)
            break;
        bool clear = false;
        for (std::uint32_t baud : bauds) {
            auto s = session.listen({baud, probe}, probeSeconds(baud, probe));
            if (!s)
                return stopped(session);
            if (s->score >= kGood && s->score < kClear && s->structure.records < 2) {
                // Good on too few records (a scale that sends slowly): hear it three times as
                // long before going on.
                auto longer = session.listen({baud, probe}, 3 * probeSeconds(baud, probe));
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
    const std::uint32_t baud = bestAt[0].setting.baud;
    const double runnerUp = bestAt.size() > 1 ? bestAt[1].score : 0;

    // 2. The frame at that rate. The best probe's bytes say which sender frames explain them
    // (parity in the top bits, stop bits read as data, framing errors where a parity bit was 0);
    // where one does, a listen at that frame confirms it, else every frame is tried.
    const Scored& probe = bestAt[0];
    const int probeBits = probe.setting.frame.dataBits;
    const std::vector<Hypothesis> hyps = hypotheses(probe.body(), probeBits);
    const bool explained = !hyps.empty() && hyps[0].explained >= kCleanFrame;
    std::optional<LineFrame> frame;
    std::vector<LineFrame> same;
    double frameSureness = 1;
    // The time of one record, from the probe: a frame's listen holds two.
    const double perRecord =
        probe.structure.records > 0
            ? probe.seconds / static_cast<double>(probe.structure.records + 1)
            : 20 * characterSeconds(baud, k8N1);
    const double frameSeconds = std::max(0.2, 2.5 * perRecord);
    const Structure& known = probe.structure;
    if (!setsFrames) {
        if (!explained)
            return verdict(AnalysisVerdict::Noise, session);
        frame = hyps[0].frame;
        for (std::size_t i = 1; i < hyps.size(); ++i)
            if (hyps[i].explained >= kCleanFrame && hyps[i].frame.dataBits == frame->dataBits) {
                same.push_back(hyps[i].frame);
                frameSureness = 0.7;
            }
    } else {
        if (explained) {
            const LineFrame f = withStopBits(hyps[0].frame, 1);
            std::optional<Scored> check = sameFrame(f, probe.setting.frame)
                                              ? probe
                                              : session.listen({baud, f}, frameSeconds, known);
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
                    auto s = session.listen({baud, {bits, parity, 1}}, frameSeconds, known);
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
    std::vector<LineFrame> sameUnique;
    for (const LineFrame& f : same) {
        for (const LineFrame& g : {withStopBits(f, 1), withStopBits(f, 2)})
            if (!sameFrame(g, *frame) &&
                std::none_of(sameUnique.begin(), sameUnique.end(),
                             [&](const LineFrame& h) { return sameFrame(g, h); }))
                sameUnique.push_back(g);
    }

    // 3. The records at the proposed setting, enough for one full cycle of states. A listener
    // that cannot set the frame hears at 8 data bits without parity; the records are then read
    // through the frame found (its data bits).
    const LineSetting line = setsFrames ? LineSetting{baud, *frame} : probe.setting;
    const double want = std::max(1.0, 1.5 * static_cast<double>(kRecordsWanted + 1) * perRecord);
    if (session.left() < std::min(want, 0.5))
        return verdict(AnalysisVerdict::OutOfTime, session);
    auto records = session.listen(line, std::min(want, session.left()));
    if (!records)
        return stopped(session);
    const double stillClean =
        setsFrames ? records->clean : explainedBy(records->body(), line.frame.dataBits, *frame);
    // The setting read well and no longer does: the line changed.
    if (stillClean < 0.9 || records->structure.regularity < 0.6)
        return verdict(AnalysisVerdict::Changing, session);
    const unsigned mask = (1u << frame->dataBits) - 1;
    for (UartByte& b : records->bytes)
        b.value = static_cast<std::uint8_t>(b.value & mask);
    const int tm = static_cast<int>(records->structure.terminator & mask);
    if (tm >= kCharacterCount) // no terminator the display can be set to: no records of a scale
        return verdict(AnalysisVerdict::Noise, session);

    LineAnalysis a;
    a.verdict = AnalysisVerdict::Decided;
    a.line = {baud, *frame};
    a.bd = baudIndex(baud);
    a.pr = frameIndex(*frame);
    a.sameAtReceiver = sameUnique;
    const bool weightFound = readRecords(a, records->bytes, tm, records->structure.length);
    a.confidence = std::clamp(stillClean * records->structure.regularity *
                                  (1 - 0.5 * runnerUp / bestAt[0].score) * frameSureness *
                                  (weightFound ? 1 : 0.6),
                              0.0, 1.0);
    a.secondsListened = session.used();
    return a;
}

} // namespace lx40
