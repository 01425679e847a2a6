// lx40-docgen FORMAT SOURCE.md OUTPUT ARG: the build's document converter. Reads a page of the
// manual's markdown subset and writes it as
//   roff SOURCE OUTPUT VERSION    a manual page, VERSION in its footer;
//   html SOURCE OUTPUT LANGUAGE [PLATFORM]
//                                 a page of the user guide, LANGUAGE ("hu", "en") its lang,
//                                 for PLATFORM ("linux", the default, or "windows"): sections
//                                 marked for the other system are left out.
// Exit 2 for a wrong command line, 1 when SOURCE cannot be read or OUTPUT cannot be written.
#include "manual/Html.h"
#include "manual/Manual.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view format = argc == 5 || argc == 6 ? argv[1] : "";
    const std::string_view platform = argc == 6 ? argv[5] : "linux";
    if ((format != "roff" && format != "html") || (format == "roff" && argc != 5) ||
        (platform != "linux" && platform != "windows")) {
        std::cerr << "usage: lx40-docgen roff SOURCE.md OUTPUT VERSION\n"
                     "       lx40-docgen html SOURCE.md OUTPUT.html LANGUAGE [linux|windows]\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream source;
    if (in.is_open())
        source << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::cerr << "lx40-docgen: cannot read " << argv[2] << "\n";
        return 1;
    }
    const lx40::manual::Page page =
        lx40::manual::forPlatform(lx40::manual::parsePage(source.str()), platform);
    const std::string text = format == "roff" ? lx40::manual::toRoff(page, argv[4])
                                              : lx40::manual::toHtml(page, argv[4]);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "lx40-docgen: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
