/*
 * DisplaySettings values travel to and from one section of an INI file by way of a single table,
 * fileKeys(), whose rows say which member a key fills and by what kind of rule. On reading,
 * applyValue() takes each stored text and puts defaults in place of missing or unparsable numbers
 * instead of failing. On writing, settingsKeyValues() produces the texts, which are converted to
 * code page 1250 before they enter the IniFile. Functions that change a file do so inside
 * IniFile::update(), so read, change and write share one lock, and a failure returned by the
 * callback leaves the file alone.
 */
#include "settings/SettingsFile.h"

#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/SettingsPacket.h"
#include "settings/ValueLists.h"

#include <cstdint>

namespace lx40 {

namespace {

// The line break of the description inside a value: "ˇ^", the bytes 0xA1 0x5E in the
// file; the reader works on UTF-8, where the pair is U+02C7 U+005E.
constexpr std::string_view kBreakUtf8 = "\xCB\x87^";
// The longest text read for "ht" and "nev", in characters (= cp1250 bytes).
constexpr std::size_t kMaxTextChars = 2047;

// Comment and Port rows carry no member pointer: applyValue() and settingsKeyValues() name their
// members, `leiras` and `Comport_up`, directly.
enum class Kind { Int, Bool, Text, Comment, Port };

// The pointer that belongs to `kind` must be set, because the switches below follow it without a
// null check.
struct KeyDef {
    std::string_view key; // as the file spells it
    Kind kind;
    int DisplaySettings::*index = nullptr; // Int
    ValueList list{};                      // Int: the list the index selects in
    bool radio = false; // Int: read by a radio group's rule, else by a drop-down list's
    bool DisplaySettings::*flag = nullptr;        // Bool
    std::string DisplaySettings::*text = nullptr; // Text
};

// A field of the packet under the file's name for it (its packet key unless `fileKey` is
// given); `radio` when the window shows it as a radio group.
KeyDef fieldKey(std::string_view packetKey, std::string_view fileKey = {}, bool radio = false) {
    // `packetKey` must be in the packet table: for an unknown key the position is one past the end
    // of the array.
    const PacketField& f = packetFields()[packetFieldPosition(packetKey)];
    const std::string_view key = fileKey.empty() ? f.key : fileKey;
    switch (f.form) {
    // Both forms become Int, since the file stores the index even for the baud rate, where the
    // packet carries the rate's text.
    case FieldForm::Baud:
    case FieldForm::Index:
        return {key, Kind::Int, f.index, f.list, radio};
    case FieldForm::Text:
        return {key, Kind::Text, nullptr, ValueList{}, false, nullptr, f.text};
    case FieldForm::Flag:
        break;
    }
    return {key, Kind::Bool, nullptr, ValueList{}, false, f.flag};
}

// In the order savefile writes them.
const std::vector<KeyDef>& fileKeys() {
    // The row order is also the order of settingsFileKeys() and of the lines in a newly written
    // section. In an existing section a key already there is replaced where it stands.
    static const std::vector<KeyDef> keys = {
        fieldKey("bd"),
        fieldKey("pr"),
        fieldKey("tm"),
        fieldKey("kr"),
        fieldKey("le"),
        fieldKey("lh"),
        fieldKey("fe"),
        fieldKey("tp"),
        fieldKey("bt"),
        fieldKey("hk"),
        fieldKey("ora", "or", true),
        fieldKey("ht"),
        {"nev", Kind::Text, nullptr, ValueList{}, false, nullptr, &DisplaySettings::merlegnev},
        fieldKey("au"),
        {"ve", Kind::Int, &DisplaySettings::verziogroup, ValueList::DisplayVersion, true},
        {"comment", Kind::Comment},
        {"port", Kind::Port},
        fieldKey("nm"),
    };
    return keys;
}

int listSize(const KeyDef& d) {
    return listSize(d.list);
}

// Ignores ASCII case, so callers use the returned `key` for the file's spelling. The pointer leads
// into the static table and stays valid; it is null for an unknown key.
const KeyDef* findKey(std::string_view key) {
    for (const KeyDef& d : fileKeys())
        if (equalsNoCaseAscii(d.key, key))
            return &d;
    return nullptr;
}

// `from` must not be empty: find() would then hit at `pos` again and again and the loop would not
// end. Inserted text is not searched again.
std::string replaceAll(std::string_view in, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = in.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(in.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(in.substr(pos));
    return out;
}

// The description as stored: every line break becomes "ˇ^". A lone CR or LF (text pasted
// from elsewhere) is a line break too, so that it can neither break the file's line
// structure nor be lost.
std::string encodeComment(std::string_view text, std::string_view mark) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.append(mark);
            // CR LF counts as one break, so "a\r\nb" gets one mark, while "a\n\nb" gets two and
            // keeps its blank line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Without a list the stored name is kept as it is. With one, the list's spelling wins, so "com3"
// becomes "COM3" when the list holds that, and a port not in the list gives an empty string.
std::string matchPort(const std::string& stored, const PortList& portList) {
    if (!portList)
        return stored;
    for (const std::string& p : *portList)
        if (equalsNoCaseAscii(p, stored))
            return p;
    return {};
}

// Applies one stored value (UTF-8; nullopt = key missing) by the reader's rules.
KeyApply applyValue(DisplaySettings& s, const KeyDef& d, const std::optional<std::string>& v,
                    const PortList& portList) {
    DisplaySettings d0; // the defaults
    KeyApply result = KeyApply::Ok;
    switch (d.kind) {
    case Kind::Int: {
        auto parsed = v ? parseProfileInt(*v) : std::nullopt;
        if (!parsed)
            result = KeyApply::DefaultTaken;
        const int value = parsed ? *parsed : d0.*d.index;
        // The default passes through the same rule as a stored number. The result reports only a
        // missing or unparsable value: a number outside the list still counts as Ok, whatever the
        // rule makes of it.
        s.*d.index = d.radio ? radioIndex(value, listSize(d)) : dropDownIndex(value, listSize(d));
        break;
    }
    case Kind::Bool: {
        auto parsed = v ? parseProfileInt(*v) : std::nullopt;
        if (!parsed)
            result = KeyApply::DefaultTaken;
        // Any nonzero number reads as true, so a stored "2" is accepted here although
        // checkSettingsValue() refuses it.
        s.*d.flag = parsed ? *parsed != 0 : d0.*d.flag;
        break;
    }
    case Kind::Text: {
        if (!v) {
            s.*d.text = d0.*d.text;
            result = KeyApply::DefaultTaken;
            break;
        }
        // At most kMaxTextChars characters.
        std::size_t pos = 0, chars = 0;
        while (pos < v->size() && chars < kMaxTextChars) {
            // A byte that is not valid UTF-8 is stepped over and counted as one character, so the
            // loop still moves on and the limit holds.
            if (!utf8Next(*v, pos))
                ++pos;
            ++chars;
        }
        // `pos` stands between two characters here, so the cut does not split a multi-byte one.
        s.*d.text = v->substr(0, pos);
        break;
    }
    case Kind::Comment:
        // A missing description is simply empty and still counts as Ok. Each stored mark turns
        // into CR LF, even where the text first had a lone CR or LF.
        s.leiras = v ? replaceAll(*v, kBreakUtf8, "\r\n") : std::string();
        break;
    case Kind::Port:
        // A missing key stands for "COM1", which must pass the list as well: if the list lacks it,
        // the port ends up empty.
        s.Comport_up = matchPort(v ? *v : std::string("COM1"), portList);
        break;
    }
    return result;
}

} // namespace

const std::vector<std::string>& settingsFileKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const KeyDef& d : fileKeys())
            k.emplace_back(d.key);
        return k;
    }();
    return keys;
}

DisplaySettings settingsFromIni(const IniFile& ini, const PortList& portList) {
    DisplaySettings s;
    // Reading order: as written, but "nm" before "comment" and "port".
    static constexpr std::string_view kOrder[] = {"bd",  "pr", "tm", "kr", "le",      "lh",
                                                  "fe",  "tp", "bt", "hk", "or",      "ht",
                                                  "nev", "au", "ve", "nm", "comment", "port"};
    // The result of findKey() is dereferenced unchecked, so every name in kOrder must also be a
    // key in fileKeys(). Missing keys get their defaults, and the KeyApply results are dropped.
    for (std::string_view key : kOrder)
        applyValue(s, *findKey(key), ini.readString(kSettingsSection, key), portList);
    return s;
}

// The load status is dropped: bytes that parse() refuses come as an empty file and so give the
// settings of a file without keys.
DisplaySettings loadfileFromBytes(std::string_view bytes, const PortList& portList) {
    const IniLoad l = IniFile::parse(bytes);
    return settingsFromIni(l.file, portList);
}

SettingsLoad loadSettingsFile(const std::string& path, const PortList& portList) {
    SettingsLoad r;
    IniLoad l = IniFile::load(path);
    r.status = l.status;
    r.existed = l.existed;
    r.hasSection = l.status.ok() && l.file.hasSection(kSettingsSection);
    r.isText = !l.holdsNul;
    r.settings = settingsFromIni(l.file, portList); // an unreadable file is empty here
    // Tells a stored port that the list lacks from a key that is missing or empty. Only the first
    // sets missingPort, so the caller can name the port that was not found.
    if (portList && r.settings.Comport_up.empty())
        if (auto stored = l.file.readString(kSettingsSection, "port"); stored && !stored->empty())
            r.missingPort = std::move(*stored);
    return r;
}

// The order of the checks matters: a file that could not be read also has hasSection false, and so
// does a missing one, so those causes must be ruled out before the section is asked about.
SettingsAbsence SettingsLoad::absence() const {
    if (!status.ok())
        return SettingsAbsence::Unreadable;
    if (!existed)
        return SettingsAbsence::Missing;
    // A section makes a settings file, also one with a NUL in a value (shown escaped).
    if (!hasSection)
        return isText ? SettingsAbsence::NoSection : SettingsAbsence::NotText;
    return SettingsAbsence::None;
}

DisplaySettings loadfile(const std::string& path, const PortList& portList) {
    return loadSettingsFile(path, portList).settings;
}

// The reverse of applyValue(), still in UTF-8. Indexes are written as they stand, so a selection
// of -1 becomes "-1".
std::vector<std::pair<std::string, std::string>> settingsKeyValues(const DisplaySettings& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const KeyDef& d : fileKeys()) {
        std::string value;
        switch (d.kind) {
        case Kind::Int:
            value = std::to_string(s.*d.index);
            break;
        case Kind::Bool:
            value.assign(1, s.*d.flag ? '1' : '0');
            break;
        case Kind::Text:
            value = s.*d.text;
            break;
        case Kind::Comment:
            value = encodeComment(s.leiras, kBreakUtf8);
            break;
        case Kind::Port:
            value = s.Comport_up;
            break;
        }
        out.emplace_back(std::string(d.key), std::move(value));
    }
    return out;
}

IoResult settingsToIni(IniFile& ini, const DisplaySettings& s) {
    // Convert everything first, so that a refusal leaves `ini` untouched.
    std::vector<std::pair<std::string, std::string>> bytes;
    for (auto& [key, value] : settingsKeyValues(s)) {
        auto enc = utf8ToCp1250(value);
        if (!enc.ok())
            return IoResult::unencodable(key, enc);
        // The description cannot get here with a break, since encodeComment() has replaced them
        // all; the other texts and the port name can, and a break would split their line in the
        // file.
        if (enc.bytes.find_first_of("\r\n") != std::string::npos)
            return IoResult::invalid(IoRefusal::LineBreak, key);
        bytes.emplace_back(key, std::move(enc.bytes));
    }
    for (auto& [key, value] : bytes)
        if (auto r = ini.writeBytes(kSettingsSection, key, value); !r.ok())
            return r;
    return IoResult::success();
}

IoResult savefile(const std::string& path, const DisplaySettings& s) {
    // savingTo() adds the path and the "cannot save" wording to a refusal, which names only the
    // key; a success passes through unchanged.
    return IniFile::update(
        path, [&](IniFile& ini, bool) { return settingsToIni(ini, s).savingTo(path); });
}

IoResult updateSettingsFile(const std::string& path,
                            const std::function<IoResult(DisplaySettings&)>& change) {
    return IniFile::update(path, [&](IniFile& ini, bool) {
        // No port list is given, so the stored port survives the rewrite even when this machine
        // does not have it.
        DisplaySettings s = settingsFromIni(ini, std::nullopt);
        // Returns before anything is written to `ini`; the failure also makes update() leave the
        // file alone.
        if (IoResult r = change(s); !r.ok())
            return r;
        return settingsToIni(ini, s).savingTo(path);
    });
}

IoResult setSettingsKeys(const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& changes) {
    return IniFile::update(path, [&](IniFile& ini, bool) {
        // Without the section, a single key would leave the rest unwritten, so the changes are
        // laid over the defaults and the whole set of keys is stored.
        if (!ini.hasSection(kSettingsSection)) {
            DisplaySettings s = settingsFromIni(ini, std::nullopt);
            for (const auto& [key, value] : changes)
                applySettingsKey(s, key, value, std::nullopt);
            return settingsToIni(ini, s).savingTo(path);
        }
        // Each value in its stored form (the description's line breaks as "ˇ^"), as savefile
        // would write it, and only that key's line.
        for (const auto& [key, value] : changes) {
            const KeyDef* d = findKey(key);
            if (!d)
                return IoResult::invalid(IoRefusal::UnknownKey, key);
            DisplaySettings s;
            // Running the value through the reader's rules first stores what a later load would
            // yield: "0x2" for a flag is written as "1".
            applyValue(s, *d, value, std::nullopt);
            std::string stored;
            // settingsKeyValues() words all keys, but `s` holds defaults except for this one, so
            // only its text is taken.
            for (auto& [k, v] : settingsKeyValues(s))
                if (k == d->key)
                    stored = std::move(v);
            const auto enc = utf8ToCp1250(stored);
            if (!enc.ok())
                return IoResult::unencodable(std::string(d->key), enc).savingTo(path);
            if (enc.bytes.find_first_of("\r\n") != std::string::npos)
                return IoResult::invalid(IoRefusal::LineBreak, std::string(d->key)).savingTo(path);
            // Keys handled earlier in the loop are already in `ini` when a later one is refused;
            // the returned failure keeps them out of the file.
            if (IoResult r = ini.writeBytes(kSettingsSection, d->key, enc.bytes); !r.ok())
                return r.savingTo(path);
        }
        return IoResult::success();
    });
}

// Stricter than applyValue(): it refuses what the reader would replace or adjust, so a caller can
// report a bad value before storing it.
IoResult checkSettingsValue(std::string_view key, std::string_view value) {
    const KeyDef* d = findKey(key);
    if (!d)
        return IoResult::invalid(IoRefusal::UnknownKey, std::string(key));
    const std::string k(d->key);
    auto outside = [&](IoRefusal refusal, std::size_t highest) {
        return IoResult::invalid(refusal, k, std::string(value), highest);
    };
    switch (d->kind) {
    case Kind::Int: {
        const auto n = parseProfileInt(value);
        // The bound in the message is the last valid index: for a list of 5 entries, 0 to 4 pass
        // and 5 is refused with "allowed: 0 to 4".
        if (!n || *n < 0 || *n >= listSize(*d))
            return outside(IoRefusal::NotAValue, static_cast<std::size_t>(listSize(*d) - 1));
        break;
    }
    case Kind::Bool: {
        const auto n = parseProfileInt(value);
        if (!n || (*n != 0 && *n != 1))
            return outside(IoRefusal::NotAFlag, 1);
        break;
    }
    case Kind::Text:
        // Only "ht" has a length limit here, counted in characters and not in UTF-8 bytes, so
        // accented letters count once.
        if (d->key == "ht" && utf8Length(value) > static_cast<std::size_t>(kHtMaxChars))
            return IoResult::invalid(IoRefusal::TextLength, k, std::string(value),
                                     static_cast<std::size_t>(kHtMaxChars));
        break;
    case Kind::Comment:
    case Kind::Port:
        break;
    }
    return IoResult::success();
}

KeyApply applySettingsKey(DisplaySettings& s, std::string_view key, std::string_view value,
                          const PortList& portList) {
    const KeyDef* d = findKey(key);
    if (!d)
        return KeyApply::UnknownKey;
    // The value is always present here, so an empty text is handled as an empty value, not as a
    // missing key: for a number it is unparsable and gives DefaultTaken, for a text it is stored
    // empty.
    return applyValue(s, *d, std::string(value), portList);
}

} // namespace lx40
