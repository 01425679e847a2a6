/*
 * Starts children by fork or posix_spawn and turns what waitpid says into one stored ChildResult.
 * Once m_reaped is set, signals are dropped and waits give the stored result, so a pid is not used
 * after the kernel may have given it to another process. Release, shared by destruction and move
 * assignment, kills and reaps before it forgets the pid. inChild and HelperChild add pipes made
 * before Fork; each side closes the ends it does not use, since a read sees the end of a pipe only
 * when its last writer is gone.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace lx40::test {

// ---- ChildResult

ChildResult ChildResult::FromWaitStatus(int ws) {
    ChildResult r;
    if (WIFEXITED(ws)) {
        r.end = ChildEnd::Exited;
        r.exitCode = WEXITSTATUS(ws);
    } else if (WIFSIGNALED(ws)) {
        r.end = ChildEnd::Signalled;
        r.signal = WTERMSIG(ws);
    }
    return r;
}

int ChildResult::Status() const {
    switch (end) {
    case ChildEnd::Exited:
        return exitCode;
    case ChildEnd::Signalled:
        // SIGKILL, which is 9 on Linux, gives 137.
        return 128 + signal;
    case ChildEnd::NotStarted:
    case ChildEnd::TimedOut:
        break;
    }
    return -1;
}

std::string ChildResult::Describe() const {
    switch (end) {
    case ChildEnd::NotStarted:
        return "not started";
    case ChildEnd::Exited:
        return "exited with " + std::to_string(exitCode);
    case ChildEnd::Signalled:
        return "ended by signal " + std::to_string(signal);
    case ChildEnd::TimedOut:
        return "still running";
    }
    return "?";
}

void PrintTo(const ChildResult& r, std::ostream* os) {
    *os << r.Describe();
}

// ---- ChildProcess

ChildProcess ChildProcess::Fork(const std::function<int()>& body) {
    ChildProcess c;
    // A failed fork leaves -1 here, so Started() is false and waits return at once. The child
    // leaves through _exit, which skips the destructors, atexit handlers and stdio flushes
    // inherited from the test.
    c.m_pid = ::fork();
    if (c.m_pid == 0)
        ::_exit(body());
    return c;
}

ChildProcess ChildProcess::Spawn(const std::string& program, const std::vector<std::string>& args,
                                 char* const envp[], const ChildStreams& streams) {
    ChildProcess c;
    int fds[2] = {-1, -1};
    // Close-on-exec keeps both ends out of the program; the copy that dup2 makes on descriptor 1
    // does not carry the flag and stays open.
    if (streams.outputToPipe && ::pipe2(fds, O_CLOEXEC) != 0)
        return c;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, streams.input.c_str(), O_RDONLY, 0);
    if (streams.outputToPipe)
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    else if (!streams.output.empty())
        posix_spawn_file_actions_addopen(&fa, 1, streams.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!streams.errors.empty())
        posix_spawn_file_actions_addopen(&fa, 2, streams.errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // argv points into these strings, so the vector is complete before the first pointer is taken
    // and outlives the spawn.
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp) == 0)
        c.m_pid = pid;
    posix_spawn_file_actions_destroy(&fa);
    // If the test kept this writer open, ReadLine would not see the output end.
    if (streams.outputToPipe) {
        ::close(fds[1]);
        c.m_out = fds[0];
    }
    return c;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept {
    *this = std::move(other);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is killed and reaped first; the source is then emptied, so its
        // destructor neither signals nor closes anything.
        Release();
        m_pid = std::exchange(other.m_pid, -1);
        m_reaped = std::exchange(other.m_reaped, false);
        m_result = std::exchange(other.m_result, ChildResult{});
        m_out = std::exchange(other.m_out, -1);
        m_buffer = std::move(other.m_buffer);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    Release();
}

void ChildProcess::Release() {
    Kill();
    if (m_out >= 0)
        ::close(m_out);
    m_out = -1;
    m_pid = -1;
}

void ChildProcess::Signal(int sig) const {
    if (m_pid > 0 && !m_reaped)
        ::kill(m_pid, sig);
}

ChildResult ChildProcess::Wait() {
    if (m_pid <= 0 || m_reaped)
        return m_result;
    int ws = 0;
    pid_t r;
    while ((r = ::waitpid(m_pid, &ws, 0)) < 0 && errno == EINTR) {
    }
    // Set even when waitpid failed: later calls then return the stored result, still NotStarted,
    // instead of asking again.
    m_reaped = true;
    if (r == m_pid)
        m_result = ChildResult::FromWaitStatus(ws);
    return m_result;
}

ChildResult ChildProcess::WaitFor(int timeoutMs) {
    if (m_pid <= 0 || m_reaped)
        return m_result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int ws = 0;
        const pid_t r = ::waitpid(m_pid, &ws, WNOHANG);
        if (r == m_pid) {
            m_reaped = true;
            m_result = ChildResult::FromWaitStatus(ws);
            return m_result;
        }
        if (r < 0 && errno != EINTR) {
            m_reaped = true; // not our child any more
            return m_result;
        }
        // Checked after waitpid, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return ChildResult{ChildEnd::TimedOut};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ChildResult ChildProcess::Stop(int graceMs) {
    Signal(SIGTERM);
    const ChildResult r = WaitFor(graceMs);
    return r.end == ChildEnd::TimedOut ? Kill() : r;
}

ChildResult ChildProcess::Kill() {
    Signal(SIGKILL);
    return Wait();
}

std::string ChildProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // One read may bring several lines: the first is returned, and the rest stay in m_buffer
        // and serve the next calls without a read.
        const std::size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || m_out < 0)
            return "";
        pollfd p{m_out, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the time left is worked out
        // anew and ends the call once used up.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(m_out, buf, sizeof buf);
        if (n <= 0)
            return ""; // the output ended
        m_buffer.append(buf, static_cast<std::size_t>(n));
    }
}

// ---- Another user

bool BecomeNobody() {
    // The user goes last: once it is nobody, the process may no longer change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0;
}

ChildRun inChild(bool asNobody, const std::function<int(int pipeFd)>& fn) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    ChildProcess child = ChildProcess::Fork([&] {
        ::close(fds[0]);
        if (asNobody && !BecomeNobody())
            return kCannotDropRights;
        return fn(fds[1]);
    });
    ::close(fds[1]);
    // The text is read to its end before the wait: a child writing more than the pipe holds would
    // block, and the test would wait for its exit forever.
    ChildRun r;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        r.text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    r.status = child.Wait().Status();
    return r;
}

// ---- HelperChild

const char* ChildReportName(ChildReport r) {
    // In the order of the enum.
    static constexpr const char* kNames[] = {"Nothing", "Ready",       "Failed", "Waiting",
                                             "Kept",    "Unsupported", "Done"};
    const auto i = static_cast<std::size_t>(r);
    return i < std::size(kNames) ? kNames[i] : "?";
}

void PrintTo(ChildReport r, std::ostream* os) {
    *os << ChildReportName(r);
}

namespace {
// What the test writes to let a helper child go on.
constexpr char kGoOn = 1;
} // namespace

HelperChild::HelperChild(const std::function<ChildReport(HelperChild&)>& body) {
    // m_up carries reports to the test, m_down the bytes that let the child go on.
    if (::pipe(m_up) != 0 || ::pipe(m_down) != 0)
        return;
    m_child = ChildProcess::Fork([&] {
        ::close(m_up[0]);
        ::close(m_down[1]);
        const ChildReport last = body(*this);
        (void)!::write(m_up[1], &last, sizeof last);
        return 0;
    });
    ::close(m_up[1]);
    ::close(m_down[0]);
    // Closed ends are marked so that the destructor does not close a number that may by then
    // belong to another file.
    m_up[1] = m_down[0] = -1;
}

HelperChild::~HelperChild() {
    m_child.Kill();
    for (int fd : {m_up[0], m_up[1], m_down[0], m_down[1]})
        if (fd >= 0)
            ::close(fd);
}

void HelperChild::Ready(ChildReport r) {
    (void)!::write(m_up[1], &r, sizeof r);
}

void HelperChild::WaitForRelease() {
    char c = 0;
    (void)!::read(m_down[0], &c, 1);
}

// Takes just one report, so the ready report must have been read before; otherwise that one comes
// back instead of the last.
ChildReport HelperChild::Release() {
    LetGo();
    const ChildReport r = Receive();
    Wait();
    return r;
}

ChildReport HelperChild::Receive() {
    ChildReport r = ChildReport::Nothing;
    // A report is one byte, so a read never gives part of one; the end of the pipe gives 0 and so
    // Nothing.
    return ::read(m_up[0], &r, sizeof r) == sizeof r ? r : ChildReport::Nothing;
}

// The byte waits in the pipe, so the child need not have reached WaitForRelease yet.
void HelperChild::LetGo() {
    (void)!::write(m_down[1], &kGoOn, 1);
}

} // namespace lx40::test
