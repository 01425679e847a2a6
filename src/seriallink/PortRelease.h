// Leaving a port as we found it when a signal ends the program: every open port registers its
// descriptor (and whether we made it exclusive) and its lock file here; a SIGINT, SIGTERM or
// SIGHUP then clears the exclusive flag and removes the lock file before the signal's default
// action ends the program. The handler does only async-signal-safe work (ioctl, unlink) over
// a fixed table of atomically published slots. Register/Unregister: any thread.
#pragma once

namespace lx40 {

inline constexpr int kReleaseSlots = 16;
inline constexpr int kReleaseLockPathMax = 512;

// A slot for an open port, or -1 when the table is full or the lock path too long (the port
// then works as before, only a signal leaves its lock file behind, stale by its process id).
int RegisterOpenPort(int fd, bool clearExclusive, const char* lockFile);
void UnregisterOpenPort(int slot);

// Installs the handler for SIGINT, SIGTERM and SIGHUP, each only where the program has left the
// default action (a signal that is ignored stays ignored), and the same release at exit(). Once
// per program; later calls do nothing.
void InstallReleaseOnSignals();

// What the handler does: every registered port is released (exclusive flag cleared, lock file
// removed) and unregistered. Async-signal-safe.
void ReleaseOpenPorts();

} // namespace lx40
