// Windows has no pseudo terminals: the virtual display there listens on a port (--port COMn),
// and Open says so in the usual error form.
#include "virtualport/PseudoTerminal.h"

#include <cerrno>

namespace lx40 {

PseudoTerminal::~PseudoTerminal() = default;

bool PseudoTerminal::Open() {
    m_error = CommError::FromErrno(ENOSYS, "open", "");
    m_error.text = "this system has no pseudo terminals";
    m_error.detail = "listen on a port instead (--port COMn)";
    return false;
}

void PseudoTerminal::Close() {}

std::string PseudoTerminal::ReadAvailable() {
    return {};
}

std::optional<std::uint32_t> PseudoTerminal::LineBaud() const {
    return std::nullopt;
}

} // namespace lx40
