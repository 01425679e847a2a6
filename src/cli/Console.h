// What lx40 takes from and gives to the system around it: its arguments as UTF-8, and a
// terminal that shows the UTF-8 it writes. On Linux both already are; on Windows the arguments
// are read as UTF-16 from the command line, and a console window is written as UTF-16, while
// output led to a file or a pipe stays UTF-8. Called once, at the start, on the main thread.
#pragma once

#include <string>
#include <vector>

namespace lx40::cli {

// The program's arguments after its own name, as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Makes std::cout and std::cerr show UTF-8 text as it is on a console; anywhere else they
// write their bytes unchanged.
void setUpConsole();

} // namespace lx40::cli
