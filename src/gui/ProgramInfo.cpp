/*
 * Builds the help and version texts and writes one of them when the arguments ask for it. The
 * argc/argv overload drops the program name and hands the rest to the vector overload, where the
 * first matching option decides. Standard output is given its console before the text is written.
 */
#include "gui/ProgramInfo.h"

#include "gui/ParentConsole.h"

#include <algorithm>

#ifndef LX40_VERSION
#define LX40_VERSION "unknown"
#endif

namespace lx40 {

std::string UsageText(const ProgramUsage& usage) {
    std::vector<std::pair<std::string, std::string>> options = usage.options;
    options.emplace_back("--help", "show this help and exit");
    options.emplace_back("--version", "show the version and exit");
    // The longest option sets the column. With "--version" (9 characters) as the longest, "--help"
    // (6) is followed by 9 - 6 + 2 = 5 spaces, so the descriptions line up.
    std::size_t width = 0;
    for (const auto& option : options)
        width = std::max(width, option.first.size());
    std::string text = "Usage: " + usage.program +
                       (usage.synopsis.empty() ? std::string() : " " + usage.synopsis) + "\n\n" +
                       usage.summary + "\n\nOptions:\n";
    for (const auto& [option, what] : options)
        text += "  " + option + std::string(width - option.size() + 2, ' ') + what + "\n";
    text += "\nThe window is in Hungarian; --lang en or LX40_LANG=en shows it in English.\n";
    return text;
}

std::string VersionText(const ProgramUsage& usage) {
    return usage.program + " " + LX40_VERSION + "\n";
}

std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           const ProgramUsage& usage, std::FILE* out) {
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        std::string text;
        if (argument == "--help" || argument == "-h")
            text = UsageText(usage);
        else if (argument == "--version")
            text = VersionText(usage);
        else
            continue;
        reachParentConsole(out);
        std::fputs(text.c_str(), out);
        // Pushes the answer out of the stream's buffer before the caller goes on to exit.
        std::fflush(out);
        return 0;
    }
    return std::nullopt;
}

std::optional<int> AnswerInformationOption(int argc, char** argv, const ProgramUsage& usage,
                                           std::FILE* out) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return AnswerInformationOption(arguments, usage, out);
}

} // namespace lx40
