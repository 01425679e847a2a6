#include "cli/DisplayCommands.h"

#include "display/ScaleRecord.h"
#include "settings/Cp1250.h"
#include "settings/SettingsFile.h"
#include "settings/ValueLists.h"

#include <iostream>
#include <iterator>

namespace lx40::cli {

namespace {

// The record with its control characters named, as the character list names them: "12<CR>".
std::string printable(std::string_view record) {
    std::string out;
    for (char c : record) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32)
            out += "<" + std::string(ControlCharNames[u]) + ">";
        else
            out += cp1250ToUtf8(std::string_view(&c, 1));
    }
    return out;
}

// "[ 123.4]  "1234"" and, when the record does not count, why.
void printReading(std::ostream& out, std::string_view record, const RecordReading& r, int places) {
    std::string shown =
        r.valid ? cp1250ToUtf8(r.shown()) : std::string(static_cast<std::size_t>(places), ' ');
    out << "[" << shown << "]  " << printable(record);
    if (!r.valid)
        out << "  -- not valid: " << r.reason;
    else if (r.error)
        out << "  -- error character: the error text is shown";
    out << "\n";
}

} // namespace

int cmdPreview(const std::vector<std::string>& args, CommandIo io) {
    std::vector<std::string> records;
    std::string file;
    bool raw = false;
    for (const std::string& a : args) {
        if (a == "--raw")
            raw = true;
        else if (a.size() > 1 && a[0] == '-' && file.empty())
            return usageError(io, "preview", "unknown option \"" + a + "\"");
        else if (file.empty())
            file = a;
        else
            records.push_back(a);
    }
    if (file.empty())
        return usageError(io, "preview", "no settings file given");
    if (raw && !records.empty())
        return usageError(io, "preview", "--raw reads standard input only");
    const SettingsLoad l = loadSettingsFile(file, std::nullopt);
    if (!l.status)
        return failure(io, l.status.message);
    if (!l.existed)
        return failure(io, file + ": no such file");
    const DisplaySettings& s = l.settings;
    if (s.tm < 0)
        return failure(io, "the settings have no terminating character");
    const char tm = static_cast<char>(s.tm);
    const int places = displayPlaces(s);

    // A record given as text: in code page 1250 (as the scale sends it), terminator added.
    auto asRecord = [tm](std::string_view text) {
        const Cp1250Encoded e = utf8ToCp1250(text);
        std::string bytes = e ? e.bytes : std::string(text);
        return bytes + tm;
    };
    auto show = [&](const std::string& record) {
        const RecordReading r = readRecord(s, record);
        printReading(io.out, std::string_view(record).substr(0, record.size() - 1), r, places);
    };

    if (!records.empty()) {
        for (const std::string& text : records)
            show(asRecord(text));
    } else if (raw) {
        // The bytes as they come on the line: records end at the terminating character.
        const std::string all((std::istreambuf_iterator<char>(std::cin)),
                              std::istreambuf_iterator<char>());
        std::string record;
        for (char c : all) {
            record += c;
            if (c == tm) {
                show(record);
                record.clear();
            }
        }
        if (!record.empty())
            io.out << "[" << std::string(static_cast<std::size_t>(places), ' ') << "]  "
                   << printable(record) << "  -- not valid: no terminating character\n";
    } else {
        for (std::string line; std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            show(asRecord(line));
        }
    }
    return kExitOk;
}

} // namespace lx40::cli
