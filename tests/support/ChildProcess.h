// Child processes of a test (Linux): a piece of the test forked, a built program started with
// its standard streams set, or a helper child that reports its steps over a pipe. Every wait is
// answered with a ChildResult; a child still running when its object goes is killed and reaped.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lx40::test {

// How a child ended, or that it had not.
enum class ChildEnd {
    NotStarted, // fork or spawn failed
    Exited,     // it exited; exitCode is its code
    Signalled,  // a signal ended it; signal is its number
    TimedOut,   // it was still running when the wait's bound passed
};

struct ChildResult {
    ChildEnd end = ChildEnd::NotStarted;
    int exitCode = -1; // when Exited
    int signal = 0;    // when Signalled

    static ChildResult FromWaitStatus(int waitStatus);
    bool ExitedWith(int code) const { return end == ChildEnd::Exited && exitCode == code; }
    bool SignalledBy(int sig) const { return end == ChildEnd::Signalled && signal == sig; }
    // The number a shell gives it: the exit code, or 128 + the signal; -1 when it did not end.
    int Status() const;
    std::string Describe() const;
};
void PrintTo(const ChildResult& r, std::ostream* os);

// A started program's standard streams.
struct ChildStreams {
    std::string input = "/dev/null"; // standard input, opened for reading
    std::string output;              // standard output to this file (made or emptied) ...
    bool outputToPipe = false;       // ... or to a pipe the test reads (ReadLine); else the test's
    std::string errors;              // standard error to this file; empty: the test's own
};

class ChildProcess {
public:
    // Runs `body` in a forked child; what it returns is the child's exit code. The child runs
    // only our own component and async-signal-safe calls, and never returns into the test.
    static ChildProcess Fork(const std::function<int()>& body);
    // Starts `program` (also its argv[0]) with `args` and the environment `envp` (null-ended).
    static ChildProcess Spawn(const std::string& program, const std::vector<std::string>& args,
                              char* const envp[], const ChildStreams& streams = {});

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ~ChildProcess();

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    void Signal(int sig) const;

    // Waits for the end (the same answer every time once it ended).
    ChildResult Wait();
    // Waits at most timeoutMs; TimedOut when the child still runs (it is left running).
    ChildResult WaitFor(int timeoutMs);
    // SIGTERM, then SIGKILL when it has not ended within graceMs; how it ended.
    ChildResult Stop(int graceMs = 5000);
    // SIGKILL and the end.
    ChildResult Kill();

    // The next line of the output pipe (without its newline), or "" when none came within
    // timeoutMs or the output ended.
    std::string ReadLine(int timeoutMs = 10000);

private:
    void Release();

    pid_t m_pid = -1;
    bool m_reaped = false;
    ChildResult m_result;
    int m_out = -1;
    std::string m_buffer;
};

// ---- Running a piece of a test as another user.

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;
// The exit code of a child that could not become nobody.
inline constexpr int kCannotDropRights = 99;

// Drops this (child) process to the user nobody with no groups, whom file mode bits bind even
// when the tests run as root; false when the system refused.
bool BecomeNobody();

struct ChildRun {
    int status = -1;  // ChildResult::Status(): the exit code, 128 + signal
    std::string text; // what the child wrote to its pipe
};

// Runs `fn` in a forked child, as nobody when `asNobody` (exit code kCannotDropRights when it
// could not); fn may write to the pipe it is given and returns the child's exit code.
ChildRun inChild(bool asNobody, const std::function<int(int pipeFd)>& fn);

// ---- A helper child that reports its steps.

// What a helper child tells the test, written by value over its pipe.
enum class ChildReport : std::uint8_t {
    Nothing,     // the child ended without a report
    Ready,       // it did what it was asked to (holds the port, opened, claimed)
    Failed,      // it could not, or what it checked did not hold
    Waiting,     // it started and waits to be told to begin
    Kept,        // what it checked was kept as it was (line settings, input, a flag)
    Unsupported, // this system lacks what the test needs (the test skips)
    Done,        // it finished its work
};
const char* ChildReportName(ChildReport r);
void PrintTo(ChildReport r, std::ostream* os);

// A child that does something to a port (holds it, locks it, is killed holding it) and talks
// back over pipes: it reports when ready and once more when told to finish.
class HelperChild {
public:
    // body runs in the child; it calls Ready() when set up, may WaitForRelease(), and returns
    // the report written at its end (its exit code is 0).
    explicit HelperChild(const std::function<ChildReport(HelperChild&)>& body);
    ~HelperChild();
    HelperChild(const HelperChild&) = delete;
    HelperChild& operator=(const HelperChild&) = delete;

    pid_t Pid() const { return m_child.Pid(); }

    // Child side.
    void Ready(ChildReport r);
    void WaitForRelease();

    // Parent side: the first report (Nothing when the child ended without one).
    ChildReport ReadyReport() { return Receive(); }
    // Lets the child finish; what it reported last.
    ChildReport Release();
    // Lets the child go on past one WaitForRelease; its next report (the child keeps running).
    ChildReport Go() {
        LetGo();
        return Receive();
    }
    // Lets the child go on; how it ended.
    ChildResult ReleaseAndWait() {
        LetGo();
        return Wait();
    }
    // How it ended.
    ChildResult Wait() { return m_child.Wait(); }
    // SIGKILL and the end.
    ChildResult Kill() { return m_child.Kill(); }

private:
    ChildReport Receive();
    void LetGo();

    ChildProcess m_child;
    int m_up[2] = {-1, -1};
    int m_down[2] = {-1, -1};
};

} // namespace lx40::test
