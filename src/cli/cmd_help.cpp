/*
 * Prints the help for one command, taken from the manual's subsection of that name. The name must
 * first be found among the known commands; if the manual has no such subsection, the usage and
 * summary stored with the command are printed instead.
 */
#include "cli/HelpCommand.h"

#include "cli/CommandLine.h"

#include "manual/Manual.h"

namespace lx40::cli {

int cmdHelp(const std::vector<std::string>& arguments, CommandIo io) {
    std::vector<std::string> args;
    CommandLine line("help");
    line.positionals("COMMAND", args);
    if (const auto status = line.parse(arguments, io))
        return *status;
    if (args.size() != 1)
        return usageError(io, "help", "give one command");
    const Command* command = findCommand(args[0]);
    if (!command)
        return usageError(io, "help", "unknown command \"" + args[0] + "\"");
    const manual::Page page = manual::parsePage(manualSource());
    const auto part = manual::subsection(page, command->name);
    if (!part) {
        io.out << "Usage: lx40 " << command->name << " " << command->usage << "\n"
               << command->summary << "\n";
        return kExitOk;
    }
    // "## upload FILE --port P ..." is the usage line; the rest is its text.
    io.out << "Usage: lx40 " << manual::toText({part->front()});
    // Skips the heading block already printed as the usage line; this counts on a subsection
    // having at least that one block.
    const std::vector<manual::Block> body(part->begin() + 1, part->end());
    if (!body.empty())
        io.out << "\n" << manual::toText(body);
    return kExitOk;
}

} // namespace lx40::cli
