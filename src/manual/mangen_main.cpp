// lx40-mangen SOURCE.md OUTPUT VERSION: writes the manual page of SOURCE as roff to OUTPUT.
#include "manual/Manual.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Holds the whole source in memory, converts it and writes the result; the output is not touched
// until the source has been read and converted.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lx40-mangen SOURCE.md OUTPUT VERSION\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream source;
    if (in.is_open())
        source << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::cerr << "lx40-mangen: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string roff = lx40::manual::toRoff(lx40::manual::parsePage(source.str()), argv[3]);
    // Binary mode keeps the newlines as toRoff wrote them on every platform; an existing file is
    // replaced.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << roff;
    // Must come before the test, as a full disk may show only when the buffer is flushed.
    out.close();
    if (!out) {
        std::cerr << "lx40-mangen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
