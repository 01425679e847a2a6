#include "seriallink/Win32DevicePath.h"

#include "seriallink/PortNames.h"

namespace lx40 {

std::string Win32DevicePath(std::string_view port) {
    // A bare "COM100" would name a file in the working folder, and "COM03" no device at all:
    // port names go out in their plain form, in the device namespace from 10 up.
    const auto n = ComNumberOf(port);
    if (!n)
        return std::string(port);
    return *n < 10 ? ComName(*n) : "\\\\.\\" + ComName(*n);
}

} // namespace lx40
