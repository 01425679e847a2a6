#include "gui/ProgramInfo.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef LX40_VERSION
#define LX40_VERSION "unknown"
#endif

namespace lx40 {

namespace {

// A Windows window program has no console of its own: when standard output leads nowhere, the
// answer goes to the console of the program that started it (cmd.exe, PowerShell), if any.
void reachParentConsole(std::FILE* out) {
#ifdef _WIN32
    if (out != stdout)
        return;
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stdout);
#else
    (void)out;
#endif
}

} // namespace

std::string UsageText(const ProgramUsage& usage) {
    std::vector<std::pair<std::string, std::string>> options = usage.options;
    options.emplace_back("--help", "show this help and exit");
    options.emplace_back("--version", "show the version and exit");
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
