// A child process of the test that does something to a port (holds it, locks it, is killed
// holding it) and talks back over pipes: it reports one character when ready and one more when
// told to finish. Only async-signal-safe work and our own component run in the child.
#pragma once

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace lx40::test {

class ChildProcess {
public:
    // body runs in the child; it calls Ready(c) once, may WaitForRelease(), and returns the
    // character reported at the end (its exit status is 0).
    explicit ChildProcess(const std::function<char(ChildProcess&)>& body) {
        if (::pipe(m_up) != 0 || ::pipe(m_down) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_up[0]);
            ::close(m_down[1]);
            const char last = body(*this);
            (void)!::write(m_up[1], &last, 1);
            ::_exit(0);
        }
        ::close(m_up[1]);
        ::close(m_down[0]);
        m_up[1] = m_down[0] = -1;
    }
    ~ChildProcess() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        for (int fd : {m_up[0], m_up[1], m_down[0], m_down[1]})
            if (fd >= 0)
                ::close(fd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // Child side.
    void Ready(char c) { (void)!::write(m_up[1], &c, 1); }
    void WaitForRelease() {
        char c = 0;
        (void)!::read(m_down[0], &c, 1);
    }

    // Parent side: the character of Ready (0 when the child ended without one).
    char ReadyReport() { return Receive(); }
    // Lets the child finish and returns what it reported last.
    char Release() {
        (void)!::write(m_down[1], "x", 1);
        const char c = Receive();
        Wait();
        return c;
    }
    // Lets the child go on past one WaitForRelease and returns the next character it reports
    // (the child keeps running).
    char Go() {
        (void)!::write(m_down[1], "x", 1);
        return Receive();
    }
    // Lets the child go on and returns its raw wait status.
    int ReleaseAndWait() {
        (void)!::write(m_down[1], "x", 1);
        return Wait();
    }
    // Waits for the child's end; the raw wait status.
    int Wait() {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
        return status;
    }

private:
    char Receive() {
        char c = 0;
        return ::read(m_up[0], &c, 1) == 1 ? c : 0;
    }

    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_up[2] = {-1, -1};
    int m_down[2] = {-1, -1};
};

} // namespace lx40::test
