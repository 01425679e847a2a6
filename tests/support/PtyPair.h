// A pseudo terminal for tests: the component (or the window) opens the slave by its path, the
// test reads and writes at the master, which is non-blocking. Both ends are closed with the
// object. No real serial device is ever involved.
#pragma once

#include <cstddef>
#include <string>

namespace lx40::test {

struct PtyPair {
    // What becomes of the slave once made: closed (the component opens it by path; while no one
    // has it open the master reports a hang-up), or kept open by the test (the line stays up
    // and its settings can be read at `slave`), raw (bytes pass unchanged) or as made.
    enum class Slave { Closed, KeptOpen, KeptOpenRaw };

    explicit PtyPair(Slave slave = Slave::Closed);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Reads from the master until `want` bytes came or nothing more arrived for quietMs.
    std::string ReadSome(std::size_t want, int quietMs = 500) const;
    // Whatever has arrived at the master by now, without waiting.
    std::string ReadAvailable() const;

    int master = -1; // -1 when no pseudo terminal could be made
    int slave = -1;  // -1 unless kept open
    std::string slavePath;
};

} // namespace lx40::test
