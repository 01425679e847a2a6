/*
 * Makes the pair with openpty, keeps the slave's path, then closes the slave or leaves it open, in
 * raw mode if asked. Both readers poll the master before they read: ReadSome sits through pauses
 * up to its quiet limit, ReadAvailable returns as soon as nothing is waiting.
 */
#include "support/PtyPair.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace lx40::test {

PtyPair::PtyPair(Slave kept) {
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        // The destructor closes only descriptors from 0 up, so -1 in both leaves it nothing to do.
        master = slave = -1;
        return;
    }
    slavePath = name;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    if (kept == Slave::Closed) {
        ::close(slave);
        slave = -1;
        return;
    }
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    if (kept == Slave::KeptOpenRaw) {
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
}

PtyPair::~PtyPair() {
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
}

std::string PtyPair::ReadSome(std::size_t want, int quietMs) const {
    std::string got;
    char buf[4096];
    auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
    while (got.size() < want && std::chrono::steady_clock::now() < quietUntil) {
        pollfd p = {master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<std::size_t>(n));
            // Each chunk moves the deadline, so quietMs limits the silence, not the whole read:
            // with 500, bytes at 400 ms extend the wait to about 900 ms.
            quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
        } else {
            ::usleep(5000); // EIO (no slave yet or any more), EAGAIN, EINTR
        }
    }
    return got;
}

std::string PtyPair::ReadAvailable() const {
    std::string got;
    char buf[4096];
    for (;;) {
        pollfd p = {master, POLLIN, 0};
        // A hang-up without data wakes poll but lacks POLLIN, so it ends the read here.
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            return got;
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            return got;
        got.append(buf, static_cast<std::size_t>(n));
    }
}

} // namespace lx40::test
