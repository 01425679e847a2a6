// Runs the built lx40 as a separate process and catches what it printed and how it ended.
#pragma once

#include "settings/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lx40::test {

struct ProgramRun {
    int status = -1; // the exit status, 128 + the signal number when a signal ended it
    std::string out, err;
};

// Starts lx40 with `args` and the environment `envp` (null-terminated), standard input from
// /dev/null; standard output and error go to files in `io`. The process id, or -1.
inline pid_t startLx40In(const TempDir& io, const std::vector<std::string>& args,
                         char* const envp[]) {
    const std::string outPath = io.file("out"), errPath = io.file("err");
    std::vector<std::string> all{LX40_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, LX40_CLI_PATH, &fa, nullptr, argv.data(), envp) == 0;
    posix_spawn_file_actions_destroy(&fa);
    return started ? pid : -1;
}

// Waits for a started lx40 and reads back what it printed.
inline ProgramRun finishLx40In(const TempDir& io, pid_t pid) {
    ProgramRun r;
    if (pid > 0) {
        int ws = 0;
        while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
        }
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    r.out = readAll(io.file("out"));
    r.err = readAll(io.file("err"));
    return r;
}

// Runs lx40 to its end.
inline ProgramRun runLx40In(const TempDir& io, const std::vector<std::string>& args,
                            char* const envp[]) {
    return finishLx40In(io, startLx40In(io, args, envp));
}

} // namespace lx40::test
