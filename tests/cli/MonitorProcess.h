// `lx40 monitor` (or another command that runs until ended, `lx40 scale`) as a child process for
// end-to-end tests: started with its standard output on a
// pipe, read line by line with bounded waits, and always ended (SIGTERM, then SIGKILL) and
// reaped when the object goes.
#pragma once

#include "Spawn.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lx40::test {

class MonitorProcess {
public:
    // Runs `program <command> <args>` with the environment `envp`, standard input from /dev/null.
    MonitorProcess(const std::string& program, const std::vector<std::string>& args,
                   char* const envp[], const std::string& command = "monitor") {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> all{command};
        all.insert(all.end(), args.begin(), args.end());
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        m_pid = spawnProgram(program, all, fa, envp);
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~MonitorProcess() {
        Stop();
        if (m_out >= 0)
            ::close(m_out);
    }
    MonitorProcess(const MonitorProcess&) = delete;
    MonitorProcess& operator=(const MonitorProcess&) = delete;

    bool Running() const { return m_pid > 0; }
    void Signal(int sig) const {
        if (m_pid > 0)
            ::kill(m_pid, sig);
    }

    // The next line of output (without its newline), or "" when none came within timeoutMs.
    std::string ReadLine(int timeoutMs = 10000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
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
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_out, buf, sizeof buf);
            if (n <= 0)
                return ""; // the monitor ended
            m_buffer.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Ends the monitor and returns its exit status (128 + signal when a signal ended it).
    int Stop() {
        if (m_pid <= 0)
            return m_status;
        ::kill(m_pid, SIGTERM);
        int ws = 0;
        for (int i = 0; i < 500; ++i) { // up to 5 s, then no more patience
            const pid_t r = ::waitpid(m_pid, &ws, WNOHANG);
            if (r == m_pid)
                break;
            if (r < 0 && errno != EINTR)
                break;
            if (i == 499) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &ws, 0);
            }
            ::usleep(10000);
        }
        m_status = exitStatusOf(ws);
        m_pid = -1;
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = -1;
    std::string m_buffer;
};

// The value text of "key": in one JSON line of the monitor ("" when the key is missing):
// a string without its quotes, or a number or literal as written.
inline std::string jsonField(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\": ";
    const std::size_t at = line.find(k);
    if (at == std::string::npos)
        return "";
    std::size_t v = at + k.size();
    if (v < line.size() && line[v] == '"') {
        std::string out;
        for (++v; v < line.size() && line[v] != '"'; ++v) {
            if (line[v] == '\\' && v + 1 < line.size())
                ++v;
            out += line[v];
        }
        return out;
    }
    const std::size_t end = line.find_first_of(",}", v);
    return line.substr(v, end - v);
}

} // namespace lx40::test
