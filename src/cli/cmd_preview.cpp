#include "cli/DisplayCommands.h"

#include "cli/CommandLine.h"

#include "cli/SettingsInput.h"
#include "display/LedDisplay.h"
#include "display/ScaleRecord.h"
#include "settings/Cp1250.h"
#include "settings/SettingsFile.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"

#include <algorithm>
#include <iostream>

namespace lx40::cli {

namespace {

// The record with its control characters named, as the character list names them: "12<CR>".
std::string printable(std::string_view record) {
    return terminalSafe(cp1250ToUtf8(withControlNames(record)));
}

// "[ 123.4]  "1234"" and, when the record does not count, why.
void printReading(std::ostream& out, std::string_view record, const RecordReading& r, int places) {
    std::string shown = r.valid ? terminalSafe(cp1250ToUtf8(r.shown()))
                                : std::string(static_cast<std::size_t>(places), ' ');
    out << "[" << shown << "]  " << printable(record);
    if (!r.valid)
        out << "  -- not valid: " << terminalSafe(r.fault.Describe());
    else if (r.error)
        out << "  -- error character: the error text is shown";
    out << "\n";
}

} // namespace

int cmdPreview(const std::vector<std::string>& args, CommandIo io) {
    std::vector<std::string> records; // FILE RECORD...
    bool raw = false;
    CommandLine line("preview");
    line.flag("--raw", raw);
    line.positionals("FILE RECORD", records);
    if (const auto status = line.parse(args, io))
        return *status;
    if (records.empty())
        return usageError(io, "preview", "no settings file given");
    const std::string file = records.front();
    records.erase(records.begin());
    if (raw && !records.empty())
        return usageError(io, "preview", "--raw reads standard input only");
    // A file without settings is refused, as show, packet and upload refuse it: a typo must not
    // pass for the defaults.
    DisplaySettings s;
    if (const int status = loadSettingsArgument(file, io, s); status != kExitOk)
        return status;
    if (s.tm < 0)
        return failure(io, "the settings have no terminating character");
    const char tm = static_cast<char>(s.tm);
    const int places = displayPlaces(s);

    // A record given as text: in code page 1250 (as the scale sends it), terminator added.
    auto asRecord = [tm](std::string_view text) {
        const Cp1250Encoded e = utf8ToCp1250(text);
        std::string bytes = e.ok() ? e.bytes : std::string(text);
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
        // The bytes as they come on the line, read as a stream: records end at the terminating
        // character, and like the display a run of kMaxRecordBytes without it is dropped, so
        // that no more than one record is ever held.
        const auto notValid = [&](const std::string& record, const std::string& reason) {
            io.out << "[" << std::string(static_cast<std::size_t>(places), ' ') << "]  "
                   << printable(record) << "  -- not valid: " << reason << "\n";
        };
        std::string record;
        char chunk[65536];
        while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
            const auto n = static_cast<std::size_t>(std::cin.gcount());
            for (std::size_t i = 0; i < n; ++i) {
                record += chunk[i];
                if (chunk[i] == tm) {
                    show(record);
                    record.clear();
                } else if (record.size() >= kMaxRecordBytes) {
                    notValid(record, "no terminating character in " +
                                         std::to_string(kMaxRecordBytes) + " bytes");
                    record.clear();
                }
            }
        }
        if (!record.empty())
            notValid(record, "no terminating character");
    } else {
        // Lines as text, read as a stream too: a line that the display could not take as one
        // record (longer than kMaxRecordBytes bytes once encoded) is not held beyond that.
        const std::size_t maxLine = 4 * kMaxRecordBytes; // UTF-8 takes up to 4 bytes a character
        std::string line;
        bool tooLong = false;
        const auto finishLine = [&] {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string record = asRecord(line);
            if (tooLong || record.size() > kMaxRecordBytes)
                io.out << "[" << std::string(static_cast<std::size_t>(places), ' ') << "]  "
                       << printable(record.substr(0, std::min(record.size(), kMaxRecordBytes)))
                       << "...  -- not valid: no terminating character in "
                       << kMaxRecordBytes << " bytes\n";
            else
                show(record);
            line.clear();
            tooLong = false;
        };
        char chunk[65536];
        bool pending = false;
        while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
            const auto n = static_cast<std::size_t>(std::cin.gcount());
            for (std::size_t i = 0; i < n; ++i) {
                if (chunk[i] == '\n') {
                    finishLine();
                    pending = false;
                    continue;
                }
                pending = true;
                if (line.size() < maxLine)
                    line += chunk[i];
                else
                    tooLong = true;
            }
        }
        if (pending)
            finishLine();
    }
    return kExitOk;
}

} // namespace lx40::cli
