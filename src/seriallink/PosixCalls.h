// The system calls the termios backend makes, behind one seam so that tests can make them fail
// (EINTR, EIO) or report a slow line, and can run the clock. SystemPosixCalls() is the real
// thing; every member is safe to call from any thread and returns like the call it wraps.
#pragma once

#include "seriallink/CommBackend.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace lx40 {

class PosixCalls {
public:
    virtual ~PosixCalls() = default;
    virtual int Open(const char* path, int flags);
    virtual int Close(int fd);
    virtual int Stat(const char* path, struct stat* st);
    virtual int Ioctl(int fd, unsigned long request, void* arg);
    virtual ssize_t Read(int fd, void* buf, std::size_t n);
    virtual ssize_t Write(int fd, const void* buf, std::size_t n);
    virtual int Poll(struct pollfd* fds, nfds_t n, int timeoutMs);
    virtual int Flock(int fd, int op);
    virtual int EventFd();
    virtual std::chrono::steady_clock::time_point Now();
    virtual void SleepFor(std::chrono::microseconds d);
};

PosixCalls& SystemPosixCalls();

// The termios backend over the given calls (which must outlive it).
std::unique_ptr<CommBackend> MakePosixCommBackend(PosixCalls& calls);

} // namespace lx40
