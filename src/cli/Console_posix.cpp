/*
 * Copies the arguments after the program name unchanged; argc of 0 or 1 gives an empty list.
 */
#include "cli/Console.h"

namespace lx40::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void setUpConsole() {}

} // namespace lx40::cli
