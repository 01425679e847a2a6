#include "cli/CommandLine.h"

#include "settings/TerminalText.h"

#include <CLI/CLI.hpp>

#include <ostream>

#ifndef LX40_VERSION
#define LX40_VERSION "0.0"
#endif

namespace lx40::cli {

namespace {

const Command* commandNamed(std::string_view name) {
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

void printUsageLine(std::ostream& out, const Command& c) {
    out << "Usage: lx40 " << c.name << " " << c.usage << "\n";
}

// lx40 --help: the command table.
void printHelp(std::ostream& out) {
    out << "Usage: lx40 COMMAND [ARGUMENTS]\n"
           "       lx40 --help | --version\n\n"
           "Commands:\n";
    for (const Command& c : commands()) {
        std::string line = "  " + std::string(c.name) + " " + std::string(c.usage);
        if (line.size() < 28)
            line.resize(28, ' ');
        else
            line += "  ";
        out << line << c.summary << "\n";
    }
    out << "\nSettings files (.lx4) are read and written in code page 1250; output is UTF-8.\n"
           "Exit status: 0 success, 1 failure, 2 wrong command line.\n";
}

// lx40 COMMAND --help: its usage line, summary and details.
void printCommandHelp(std::ostream& out, const Command& c) {
    printUsageLine(out, c);
    out << c.summary << "\n";
    if (!c.details.empty())
        out << "\n" << c.details << "\n";
}

// CLI11 takes the arguments last first.
std::vector<std::string> reversed(const std::vector<std::string>& args) {
    return {args.rbegin(), args.rend()};
}

// Options are written with dashes on every system. CLI11 on Windows also takes "/name" for an
// option, which would turn a file given as /path (Wine, a POSIX shell on Windows) into an
// unknown option.
void noSlashOptions(CLI::App& app) {
    app.allow_windows_style_options(false);
}

} // namespace

const Command* findCommand(std::string_view name) {
    return commandNamed(name);
}

int usageError(CommandIo io, std::string_view command, std::string_view message) {
    io.err << "lx40: " << terminalSafe(message) << "\n";
    if (const Command* c = commandNamed(command))
        printUsageLine(io.err, *c);
    else
        io.err << "Try 'lx40 --help'.\n";
    return kExitUsage;
}

int failure(CommandIo io, std::string_view message) {
    io.err << "lx40: " << terminalSafe(message) << "\n";
    return kExitFailure;
}

std::optional<int> plainNumberArgument(std::string_view text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

int runCommandLine(const std::vector<std::string>& arguments, CommandIo io) {
    // The program's own options come before the command; the first other argument is the
    // command's name, and what follows it is the command's.
    CLI::App app("", "lx40");
    noSlashOptions(app);
    bool version = false;
    app.add_flag("--version", version)->disable_flag_override();
    app.prefix_command();
    std::vector<std::string> args = reversed(arguments);
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        printHelp(io.out);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        return usageError(io, "", e.what());
    }
    if (version) {
        io.out << "lx40 " LX40_VERSION "\n";
        return kExitOk;
    }
    const std::vector<std::string> rest = app.remaining();
    if (rest.empty())
        return usageError(io, "", "no command given");
    if (rest.size() == 1 && rest[0] == "help") {
        printHelp(io.out);
        return kExitOk;
    }
    const Command* cmd = commandNamed(rest[0]);
    if (!cmd)
        return usageError(io, "", "unknown command \"" + rest[0] + "\"");
    return cmd->run({rest.begin() + 1, rest.end()}, io);
}

CommandLine::CommandLine(std::string_view command)
    : m_command(command), m_app(std::make_unique<CLI::App>("", "lx40 " + m_command)) {
    noSlashOptions(*m_app);
    // Unknown options and arguments are kept and refused by name (parse).
    m_app->allow_extras();
}

CommandLine::~CommandLine() = default;

void CommandLine::flag(const std::string& name, bool& given) {
    m_app->add_flag(name, given)
        ->disable_flag_override()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    m_needs.emplace_back(name, name + " takes no value");
}

void CommandLine::text(const std::string& name, std::optional<std::string>& value,
                       std::string needs, std::function<bool(const std::string&)> valid) {
    CLI::Option* o =
        m_app->add_option_function<std::string>(name, [&value](const std::string& v) { value = v; })
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    if (valid)
        o->check(CLI::Validator(
            [valid](std::string& v) { return valid(v) ? std::string() : std::string("refused"); },
            ""));
    m_needs.emplace_back(name, std::move(needs));
}

void CommandLine::number(const std::string& name, int& value, int min, int max,
                         std::string needs) {
    // Read here, not by CLI11's conversion, which also takes signs, blanks and 0x.
    m_app
        ->add_option_function<std::string>(
            name, [&value](const std::string& v) { value = plainNumberArgument(v).value_or(0); })
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(CLI::Validator(
            [min, max](std::string& v) {
                const auto n = plainNumberArgument(v);
                return n && *n >= min && *n <= max ? std::string() : std::string("refused");
            },
            ""));
    m_needs.emplace_back(name, std::move(needs));
}

void CommandLine::positionals(const std::string& name, std::vector<std::string>& values) {
    m_app->add_option(name, values);
}

namespace {

// The message of a parse error: the option's `needs` where the error names an option (CLI11
// names it first: "--port: 1 required TEXT missing").
std::string describe(const CLI::ParseError& e,
                     const std::vector<std::pair<std::string, std::string>>& options) {
    const std::string what = e.what();
    for (const auto& [option, needs] : options) {
        // A flag's refused value names it without its dashes: "json was given ...".
        for (const std::string& name : {option, option.substr(2)})
            if (what.rfind(name + ":", 0) == 0 || what.rfind(name + " ", 0) == 0)
                return needs;
    }
    return what;
}

} // namespace

std::optional<int> CommandLine::parse(const std::vector<std::string>& args, CommandIo io) {
    std::vector<std::string> rest = reversed(args);
    try {
        m_app->parse(rest);
    } catch (const CLI::CallForHelp&) {
        if (const Command* c = commandNamed(m_command))
            printCommandHelp(io.out, *c);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        return usageError(io, m_command, describe(e, m_needs));
    }
    // CLI11 keeps "--", the end of the options, among what it did not take.
    std::vector<std::string> extra = m_app->remaining();
    std::erase(extra, "--");
    if (!extra.empty()) {
        const std::string& a = extra.front();
        const bool option = a.size() > 1 && a[0] == '-';
        return usageError(io, m_command,
                          (option ? "unknown option \"" : "unexpected argument \"") + a + "\"");
    }
    return std::nullopt;
}

} // namespace lx40::cli
