// A pseudo terminal that stands in for the display's serial input: the tools open its slave
// path (through a COMn alias) and write; the display reads at the master. The pair is raw and
// this object keeps a slave descriptor open, so the master never reports a hang-up between the
// tools' openings and the line settings the last opener chose can be read back. Owned by one
// thread; descriptors are close-on-exec. A failed Open keeps errno and its text.
#pragma once

#include "seriallink/CommError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lx40 {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair (raw, 9600 baud 8N1 until a tool sets its own line). False on failure.
    bool Open();
    void Close();
    bool IsOpen() const { return m_master >= 0; }
    const CommError& LastError() const { return m_error; }

    // The path the tools open ("/dev/pts/N").
    const std::string& SlavePath() const { return m_slavePath; }
    // Non-blocking; readable when a tool has written.
    int MasterFd() const { return m_master; }
    // Reads what is there now (up to 4096 bytes); "" when nothing is waiting.
    std::string ReadAvailable();

    // The baud rate the last opener set on the line, when it can be read.
    std::optional<std::uint32_t> LineBaud() const;

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    CommError m_error;
};

} // namespace lx40
