// The one exception of the serial link: a malformed Terminator text. Thrown on the thread that
// set the Terminator; the component is left with CR LF as its terminator.
#pragma once

#include <stdexcept>
#include <string>

namespace lx40 {

class EComError : public std::runtime_error {
public:
    explicit EComError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace lx40
