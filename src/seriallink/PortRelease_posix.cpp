#include "seriallink/PortRelease.h"

#include <asm/ioctls.h> // TIOCNXCL

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace lx40 {

namespace {

enum SlotState : int { kFree = 0, kWriting = 1, kReady = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    int fd = -1;
    bool clearExclusive = false;
    char lockFile[kReleaseLockPathMax] = {};
};

Slot g_slots[kReleaseSlots];
std::atomic<bool> g_installed{false};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");

void OnSignal(int sig) {
    const int saved = errno;
    ReleaseOpenPorts();
    // The default action of the signal ends the program once this handler returns.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = saved;
}

} // namespace

int RegisterOpenPort(int fd, bool clearExclusive, const char* lockFile) {
    const std::size_t length = lockFile ? std::strlen(lockFile) : 0;
    if (fd < 0 || length >= kReleaseLockPathMax)
        return -1;
    for (int i = 0; i < kReleaseSlots; ++i) {
        Slot& s = g_slots[i];
        int expected = kFree;
        if (!s.state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire))
            continue;
        s.fd = fd;
        s.clearExclusive = clearExclusive;
        std::memcpy(s.lockFile, lockFile ? lockFile : "", length + 1);
        s.state.store(kReady, std::memory_order_release);
        return i;
    }
    return -1;
}

void UnregisterOpenPort(int slot) {
    if (slot < 0 || slot >= kReleaseSlots)
        return;
    g_slots[slot].state.store(kFree, std::memory_order_release);
}

void ReleaseOpenPorts() {
    for (Slot& s : g_slots) {
        int expected = kReady;
        // Taken over here, so a port is released once even when two signals arrive.
        if (!s.state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire))
            continue;
        if (s.clearExclusive)
            ::ioctl(s.fd, TIOCNXCL);
        if (s.lockFile[0] != '\0')
            ::unlink(s.lockFile);
        s.state.store(kFree, std::memory_order_release);
    }
}

void InstallReleaseOnSignals() {
    if (g_installed.exchange(true))
        return;
    // exit() from deep inside a library (a lost display connection) skips the destructors of
    // the windows that own the ports.
    std::atexit(ReleaseOpenPorts);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
            (old.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        for (const int other : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&sa.sa_mask, other); // one release at a time
        sa.sa_flags = 0;
        ::sigaction(sig, &sa, nullptr);
    }
}

} // namespace lx40
