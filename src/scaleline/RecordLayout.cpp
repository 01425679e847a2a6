#include "scaleline/RecordLayout.h"

#include "display/ScaleRecord.h"
#include "scaleline/Terminators.h"
#include "settings/ValueLists.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace lx40 {

namespace {

// A terminator needs this many weight records to be judged.
constexpr std::size_t kLeastRecords = 3;
// Error-state records are told from a weight by a run of this many 9s.
constexpr std::size_t kNines = 4;

bool hasDigit(std::string_view r) {
    return std::any_of(r.begin(), r.end(), [](char c) { return isDigit(c); });
}

// Characters that open a record (start of heading, start of text): a record ended by one shows
// its weight only when the next record begins.
bool opensRecord(int c) {
    return c == 0x01 || c == 0x02;
}

struct Number {
    std::size_t start = 0, end = 0; // [start, end) in the record without its terminator
    std::string text;
};

// The numbers of a record: digits with at most one point or comma between them, a sign right
// before. With `glued`, a run of 8 or more digits of even length without a point is read as two
// numbers of half its length (a weight with a tare written right after it).
std::vector<Number> numbersOf(std::string_view r, bool glued) {
    std::vector<Number> out;
    for (std::size_t i = 0; i < r.size();) {
        if (!isDigit(r[i])) {
            ++i;
            continue;
        }
        std::size_t start = i, end = i;
        bool point = false;
        while (end < r.size()) {
            if (isDigit(r[end])) {
                ++end;
            } else if ((r[end] == '.' || r[end] == ',') && !point && end + 1 < r.size() &&
                       isDigit(r[end + 1])) {
                point = true;
                ++end;
            } else {
                break;
            }
        }
        i = end;
        const std::size_t digitsStart = start;
        if (start > 0 && (r[start - 1] == '+' || r[start - 1] == '-'))
            --start;
        const std::size_t run = end - digitsStart;
        if (glued && !point && run >= 8 && run % 2 == 0) {
            const std::size_t half = digitsStart + run / 2;
            out.push_back({start, half, std::string(r.substr(start, half - start))});
            out.push_back({half, end, std::string(r.substr(half, end - half))});
        } else {
            out.push_back({start, end, std::string(r.substr(start, end - start))});
        }
    }
    return out;
}

bool allNines(const Number& n) {
    std::size_t nines = 0;
    for (char c : n.text) {
        if (isDigit(c) && c != '9')
            return false;
        nines += c == '9';
    }
    return nines >= kNines;
}

std::string trimmed(std::string s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The records of the line split at `tm`, each ending in it; the stretch before the first `tm`
// (a record cut by the start of the listen) and after the last are left out.
std::vector<std::string> splitAt(std::string_view bytes, char tm) {
    std::vector<std::string> out;
    const std::size_t first = bytes.find(tm);
    if (first == std::string_view::npos)
        return out;
    for (std::size_t from = first + 1; from < bytes.size();) {
        const std::size_t at = bytes.find(tm, from);
        if (at == std::string_view::npos)
            break;
        out.emplace_back(bytes.substr(from, at - from + 1));
        from = at + 1;
    }
    return out;
}

// A record without its terminator.
std::string_view bodyOf(const std::string& r) {
    return std::string_view(r).substr(0, r.size() - 1);
}

// How one layout reads the records.
struct Judged {
    DisplaySettings s;
    bool glued = false;
    std::size_t weight = 0, right = 0, tooWide = 0;
    std::vector<std::size_t> weights, errors; // indices into the records
    std::vector<std::string> shown;           // per weight record, what the display shows
    double share() const {
        return weight == 0 ? 0 : static_cast<double>(right) / static_cast<double>(weight);
    }
};

struct Records {
    std::vector<std::string> all;
    std::map<std::string, std::size_t> repeats;
};

// The display shows a record as its weight: a valid reading, not the error text, and what it
// shows is one of the record's numbers as a person writes it.
bool readsRight(const RecordReading& reading, std::string_view body, bool glued) {
    if (!reading.valid || reading.error)
        return false;
    const std::string shown = trimmed(reading.shown());
    for (const Number& n : numbersOf(body, glued))
        if (weightAsShown(n.text) == shown)
            return true;
    return false;
}

Judged judge(const Records& records, const DisplaySettings& s, bool glued, std::size_t usual) {
    Judged j;
    j.s = s;
    j.glued = glued;
    for (std::size_t i = 0; i < records.all.size(); ++i) {
        const std::string& r = records.all[i];
        if (r.find(static_cast<char>(s.kr)) == std::string::npos)
            continue; // another record type: the display passes it by
        const std::string_view body = bodyOf(r);
        const auto numbers = numbersOf(body, glued);
        const RecordReading reading = readRecord(s, r);
        const bool right = readsRight(reading, body, glued);
        const bool nines = std::any_of(numbers.begin(), numbers.end(), allNines);
        // An error state lasts, so its record repeats; its shape is not a weight's.
        const bool repeated = records.repeats.at(r) >= 2;
        const auto front = static_cast<std::size_t>(s.le), back = static_cast<std::size_t>(s.lh);
        const bool digitShown =
            front + back < body.size() && hasDigit(body.substr(front, body.size() - front - back));
        if (repeated &&
            (numbers.empty() || nines || (!right && (numbers.size() != usual || !digitShown)))) {
            j.errors.push_back(i);
            continue;
        }
        if (numbers.empty())
            continue; // a record read out of step
        ++j.weight;
        j.right += right;
        j.tooWide += reading.fault.kind == RecordFaultKind::TooWide;
        j.weights.push_back(i);
        j.shown.push_back(trimmed(reading.shown()));
    }
    return j;
}

// The weight's readings change where the line does; a tare or a count stays.
bool changes(const Judged& j) {
    return std::adjacent_find(j.shown.begin(), j.shown.end(), std::not_equal_to<>()) !=
           j.shown.end();
}

// Of two layouts, the one that reads a changing weight in at least half its records beats one
// whose readings stay; else the one that reads more records right; zeros masked only where it
// reads more.
bool better(const Judged& a, const Judged& b) {
    const bool aSeries = changes(a) && 2 * a.right >= a.weight;
    const bool bSeries = changes(b) && 2 * b.right >= b.weight;
    if (aSeries != bSeries)
        return aSeries;
    if (a.right != b.right)
        return a.right > b.right;
    return a.s.nm < b.s.nm;
}

// The layouts of the weight field of records ended by `tm`: each number of the usual records as
// the field, cut to it from both ends, its decimals for tp, zeros masked or not.
std::optional<Judged> bestLayout(const Records& records, char tm, int places) {
    std::optional<Judged> best;
    const int maxCut = listSize(ValueList::CutCount) - 1;
    const int maxPoint = listSize(ValueList::DecimalPoint) - 1;
    for (const bool glued : {false, true}) {
        std::array<std::size_t, 8> counts{};
        for (const std::string& r : records.all)
            if (const auto n = numbersOf(bodyOf(r), glued).size(); n > 0)
                ++counts[std::min(n, counts.size() - 1)];
        const auto usual =
            static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        if (counts[usual] == 0)
            continue;
        std::vector<std::string_view> main;
        std::vector<std::vector<Number>> numbers;
        for (const std::string& r : records.all)
            if (auto n = numbersOf(bodyOf(r), glued); n.size() == usual) {
                main.push_back(bodyOf(r));
                numbers.push_back(std::move(n));
            }
        if (main.empty())
            continue; // the most records hold more numbers than are told apart
        for (std::size_t k = 0; k < usual; ++k) {
            // Where the field most often starts and ends (a record read out of step, or with a
            // check byte that is a digit, has its own); widened over what every record holds
            // there as blanks or as its own field's (a right-aligned field grows into blanks).
            std::map<std::size_t, std::size_t> starts, ends;
            int tp = 0;
            for (std::size_t i = 0; i < main.size(); ++i) {
                const Number& f = numbers[i][k];
                ++starts[f.start];
                ++ends[main[i].size() - f.end];
                if (const std::size_t point = f.text.find_first_of(".,"); point != std::string::npos)
                    tp = std::max(tp, static_cast<int>(f.text.size() - point - 1));
            }
            const auto mode = [](const std::map<std::size_t, std::size_t>& m) {
                return std::max_element(m.begin(), m.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                       })->first;
            };
            std::size_t le = mode(starts), lh = mode(ends);
            const auto widens = [&](auto holds) {
                std::size_t n = 0;
                for (std::size_t i = 0; i < main.size(); ++i)
                    n += holds(main[i], numbers[i][k]);
                return 10 * n >= 9 * main.size(); // nine in ten: a stray record does not stop it
            };
            while (le > 0 && widens([&](std::string_view r, const Number& f) {
                       return le - 1 < r.size() && (r[le - 1] == ' ' || f.start <= le - 1);
                   }))
                --le;
            while (lh > 0 && widens([&](std::string_view r, const Number& f) {
                       return lh <= r.size() && f.end > r.size() - lh;
                   }))
                --lh;
            DisplaySettings s;
            s.bt = places == 6 ? 2 : 0;
            s.tm = s.kr = static_cast<unsigned char>(tm);
            s.le = std::min(static_cast<int>(le), maxCut);
            s.lh = std::min(static_cast<int>(lh), maxCut);
            s.tp = std::min(tp, maxPoint);
            s.hk = -1;
            for (const bool nm : {false, true}) {
                s.nm = nm;
                Judged j = judge(records, s, glued, usual);
                if (!best || better(j, *best))
                    best = std::move(j);
            }
        }
    }
    return best;
}

// Two record types taking turns (a gross and a tare line): the type whose weight changes, where
// the other's stays, is the one to show, chosen by a character only its records hold.
void chooseRecordType(const Records& records, Judged& j, std::size_t usual) {
    if (j.weights.size() < 2 * kLeastRecords)
        return;
    std::optional<std::pair<char, std::size_t>> pick;
    for (int c = 0x21; c < 0x7F; ++c) {
        if (partOfNumber(c))
            continue;
        std::vector<bool> holds;
        std::vector<std::string> inA, inB;
        for (std::size_t w = 0; w < j.weights.size(); ++w) {
            const bool h = records.all[j.weights[w]].find(static_cast<char>(c)) != std::string::npos;
            holds.push_back(h);
            (h ? inA : inB).push_back(j.shown[w]);
        }
        if (inA.size() < kLeastRecords || inB.size() < kLeastRecords)
            continue;
        // In turn, but for a few records of an error state between them.
        std::size_t same = 0;
        for (std::size_t w = 1; w < holds.size(); ++w)
            same += holds[w] == holds[w - 1];
        const bool alternate = 5 * same <= holds.size();
        const bool bStays = std::adjacent_find(inB.begin(), inB.end(), std::not_equal_to<>()) == inB.end();
        const bool aChanges = std::adjacent_find(inA.begin(), inA.end(), std::not_equal_to<>()) != inA.end();
        if (alternate && bStays && aChanges && (!pick || inA.size() > pick->second))
            pick = {static_cast<char>(c), inA.size()};
    }
    if (!pick)
        return;
    DisplaySettings s = j.s;
    s.kr = static_cast<unsigned char>(pick->first);
    j = judge(records, s, j.glued, usual);
}

// The error character: the first character of the first error record that every error record
// holds and no weight record does; a letter or a mark, not part of a number (a sign only where
// no weight record holds one and it stands alone in each error record).
int errorCharacter(const Records& records, const Judged& j) {
    if (j.errors.empty())
        return -1;
    const auto holds = [](const std::string& r, char c) { return r.find(c) != std::string::npos; };
    const bool signs = std::any_of(j.weights.begin(), j.weights.end(), [&](std::size_t w) {
        return holds(records.all[w], '+') || holds(records.all[w], '-');
    });
    for (const char c : records.all[j.errors.front()]) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || isDigit(c) || c == '.' || c == ',')
            continue;
        if ((c == '+' || c == '-') &&
            (signs || std::any_of(j.errors.begin(), j.errors.end(), [&](std::size_t e) {
                 return std::count(records.all[e].begin(), records.all[e].end(), c) != 1;
             })))
            continue;
        if (std::all_of(j.errors.begin(), j.errors.end(),
                        [&](std::size_t e) { return holds(records.all[e], c); }) &&
            std::none_of(j.weights.begin(), j.weights.end(),
                         [&](std::size_t w) { return holds(records.all[w], c); }))
            return u;
    }
    return -1;
}

// Zero padding at the end of the numbers and never at their front: digits sent last first.
bool reversedDigits(const Records& records, const Judged& j) {
    std::size_t nonZero = 0, endsInZero = 0, startsWithZero = 0;
    for (const std::size_t w : j.weights) {
        const auto numbers = numbersOf(bodyOf(records.all[w]), false);
        if (numbers.empty())
            continue;
        const std::string digits = [&] {
            std::string d;
            for (char c : numbers.front().text)
                if (isDigit(c))
                    d += c;
            return d;
        }();
        if (digits.size() < 2 || digits.find_first_not_of('0') == std::string::npos)
            continue;
        ++nonZero;
        endsInZero += digits.back() == '0';
        startsWithZero += digits.front() == '0';
    }
    return nonZero >= kLeastRecords && startsWithZero == 0 && 5 * endsInZero >= 4 * nonZero;
}

} // namespace

double RecordLayout::readShare() const {
    return weightRecords == 0 ? 0
                              : static_cast<double>(readRight) / static_cast<double>(weightRecords);
}

std::string weightAsShown(std::string_view number) {
    bool negative = false;
    std::size_t i = 0;
    while (i < number.size() && (number[i] == '+' || number[i] == '-'))
        negative = number[i++] == '-';
    std::string whole, frac;
    bool point = false;
    for (; i < number.size(); ++i) {
        if (number[i] == '.' || number[i] == ',')
            point = true;
        else
            (point ? frac : whole) += number[i];
    }
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    const bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    return (negative && !zero ? "-" : "") + whole + (point ? "." + frac : "");
}

namespace {

// The characters that may end the records, the likeliest first: every character the display
// can end a record with that comes often enough; a number's own characters, and those that open
// a record, only where nothing else splits the line. The character that stands last before the
// line rests, where known, leads: the sender's record ends there.
std::vector<int> terminatorCandidates(std::string_view bytes, int lastBeforeRest) {
    std::array<std::size_t, kCharacterCount> seen{};
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < kCharacterCount)
            ++seen[static_cast<unsigned char>(c)];
    std::vector<int> candidates;
    for (int c = 0; c < kCharacterCount; ++c)
        if (seen[static_cast<std::size_t>(c)] > kLeastRecords)
            candidates.push_back(c);
    for (const auto unlikely : {partOfNumber, opensRecord})
        if (std::any_of(candidates.begin(), candidates.end(),
                        [&](int c) { return !unlikely(c); }))
            std::erase_if(candidates, [&](int c) { return unlikely(c); });
    std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return std::pair(a != lastBeforeRest, terminatorRank(a)) <
               std::pair(b != lastBeforeRest, terminatorRank(b));
    });
    return candidates;
}

} // namespace

RecordLayout proposeRecordLayout(std::string_view bytes, int places, int lastBeforeRest) {
    const std::vector<int> candidates = terminatorCandidates(bytes, lastBeforeRest);
    RecordLayout out;
    if (candidates.empty()) {
        out.noFit = NoFitReason::NoRecords;
        return out;
    }
    // Every terminator's best layout; a terminator must end as many weight records as the line
    // holds (half as many as the most any gives): a character of a few records is none.
    std::vector<std::pair<Judged, Records>> judged;
    bool digits = false;
    for (const int tm : candidates) {
        Records records;
        records.all = splitAt(bytes, static_cast<char>(tm));
        if (records.all.size() < kLeastRecords)
            continue;
        for (const std::string& r : records.all)
            ++records.repeats[r];
        digits = digits || std::any_of(records.all.begin(), records.all.end(),
                                       [](const std::string& r) { return hasDigit(bodyOf(r)); });
        std::optional<Judged> j = bestLayout(records, static_cast<char>(tm), places);
        if (!j || j->weight < kLeastRecords)
            continue;
        std::array<std::size_t, 8> counts{};
        for (const std::string& r : records.all)
            if (const auto n = numbersOf(bodyOf(r), j->glued).size(); n > 0)
                ++counts[std::min(n, counts.size() - 1)];
        chooseRecordType(records, *j,
                         static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) -
                                                  counts.begin()));
        judged.emplace_back(std::move(*j), std::move(records));
    }
    std::size_t most = 0;
    for (const auto& [j, records] : judged)
        most = std::max(most, j.weight);
    // The likeliest terminator stands unless another reads clearly more records right.
    const auto level = [](const Judged& x) { return x.share() >= 0.95 ? 2 : x.share() >= 0.5; };
    const std::pair<Judged, Records>* best = nullptr;
    for (const auto& candidate : judged) {
        const Judged& j = candidate.first;
        if (2 * j.weight < most)
            continue;
        if (!best || level(j) > level(best->first) ||
            (level(j) == level(best->first) && level(j) < 2 && j.share() > best->first.share()))
            best = &candidate;
    }
    if (!best) {
        out.noFit = digits ? NoFitReason::NotRead : NoFitReason::NoDigits;
        if (const auto r = splitAt(bytes, static_cast<char>(candidates.front())); !r.empty())
            out.records = r;
        out.tm = candidates.front();
        return out;
    }
    const auto& [j, records] = *best;
    out.tm = j.s.tm;
    out.kr = j.s.kr;
    out.le = j.s.le;
    out.lh = j.s.lh;
    out.tp = j.s.tp;
    out.nm = j.s.nm;
    out.weightRecords = j.weight;
    out.readRight = j.right;
    out.errorRecords = j.errors.size();
    out.records = records.all;
    out.hk = errorCharacter(records, j);
    if (j.share() < 0.5) {
        out.noFit = reversedDigits(records, j)  ? NoFitReason::ReversedDigits
                    : 2 * j.tooWide > j.weight ? NoFitReason::TooWide
                                               : NoFitReason::NotRead;
        out.hk = -1;
    }
    return out;
}

} // namespace lx40
