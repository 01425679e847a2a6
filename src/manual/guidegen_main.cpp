// lx40-guidegen SOURCE.md OUTPUT.html LANGUAGE: writes the user guide's page SOURCE as HTML.
#include "manual/Html.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Returns 2 for a wrong argument count and 1 when reading or writing fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lx40-guidegen SOURCE.md OUTPUT.html LANGUAGE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream source;
    if (in.is_open())
        source << in.rdbuf();
    // An empty source is no error: copying nothing marks the string stream as failed, not `in`,
    // and the page simply has no blocks.
    if (!in.is_open() || in.bad()) {
        std::cerr << "lx40-guidegen: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string html = lx40::manual::toHtml(lx40::manual::parsePage(source.str()), argv[3]);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << html;
    // Closing writes out what is still buffered, so the test below sees those failures too.
    out.close();
    if (!out) {
        std::cerr << "lx40-guidegen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
