// The answers a window program gives on the terminal, before Qt starts and before it asks for a
// display: `--help` (how to call it) and `--version`. Plain C++, so that they work where no
// window can be shown at all. Any thread.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace lx40 {

struct ProgramUsage {
    std::string program;  // "LX40LED"
    std::string synopsis; // "[--lang en] [FILE.lx4]"
    std::string summary;  // one paragraph: what the window does
    // Options besides --help and --version: the option as typed, and what it does.
    std::vector<std::pair<std::string, std::string>> options;
};

// The text `--help` prints: usage line, summary, options (--help and --version included).
std::string UsageText(const ProgramUsage& usage);
// The text `--version` prints: "<program> <version>".
std::string VersionText(const ProgramUsage& usage);

// When the arguments (program name excluded) ask for help ("--help", "-h") or the version
// ("--version"), writes that answer to `out` and returns the exit status (0); otherwise
// nullopt and nothing is written. Arguments after "--" are file names, never options.
std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           const ProgramUsage& usage, std::FILE* out);
// The same for main's argc and argv.
std::optional<int> AnswerInformationOption(int argc, char** argv, const ProgramUsage& usage,
                                           std::FILE* out = stdout);

} // namespace lx40
